#pragma once

#include "shell/model/host.h"
#include "shell/qt/wave.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QThread;

namespace zuvka {

class SoundPlayer;

// Wave sounds through the sound module beside the executable, loaded when
// sound is first wanted so that start-up maps no audio library. Each file
// is opened once, read whole and checked here; the module only plays what
// passed, from memory. The module loads on a thread of its own; a sound
// asked for meanwhile starts, from its beginning, as soon as it is there.
// No module, no file, no device, or a file that cannot be played: silence,
// no message.
class QtSound final : public QObject, public SoundDevice {
    Q_OBJECT

public:
    // Sound files above this size are not played. A feedback window lives at
    // most 1.2 s: that long at 96 kHz, 16-bit stereo is 461 KB, and the
    // shipped sounds are under 100 KB.
    static constexpr qint64 maxFileSize = 2 * 1024 * 1024;

    // The sound module is looked for in `moduleDir`, by default the
    // executable's directory.
    explicit QtSound(const QString& moduleDir = QCoreApplication::applicationDirPath());
    ~QtSound() override;

    void prepare() override;
    bool load(const QString& fileName) override;
    void play(const QString& fileName) override;
    void stop() override;

    enum class State { NotLoaded, Loading, Ready, Failed };
    State state() const { return state_; }

signals:
    void ready(); // the module has loaded, or has failed to

private:
    void finishLoading();

    QString module_;
    State state_ = State::NotLoaded;
    QThread* loader_ = nullptr;
    std::unique_ptr<SoundPlayer> player_;
    std::map<QString, Wave> sounds_; // bare name -> the sound, as last loaded
    QString pending_;                // asked to play before the module was there
};

} // namespace zuvka
