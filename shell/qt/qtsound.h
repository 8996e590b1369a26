#pragma once

#include "shell/model/host.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QThread;

namespace zuvka {

// Wave sounds through the sound module beside the executable, loaded when a
// sound is first wanted so that start-up maps no audio library. The module
// loads on a thread of its own while the feedback window shows; a sound
// asked for meanwhile starts, from its beginning, as soon as it is there.
// No module, no file, no device, or a file that cannot be played: silence,
// no message.
class QtSound final : public QObject, public SoundDevice {
    Q_OBJECT

public:
    // Sound files above this size are not played. A feedback window lives at
    // most 1.2 s: that long even at 192 kHz, 32-bit stereo is 1.8 MB, and
    // the shipped sounds are under 100 KB. The module holds a sound whole in
    // memory, so a huge or endless file must never reach it.
    static constexpr qint64 maxFileSize = 2 * 1024 * 1024;

    // The sound module is looked for in `moduleDir`, by default the
    // executable's directory.
    explicit QtSound(const QString& moduleDir = QCoreApplication::applicationDirPath());
    ~QtSound() override;

    bool load(const QString& fileName) override;
    void play(const QString& fileName) override;
    void stop() override;

    enum class State { NotLoaded, Loading, Ready, Failed };
    State state() const { return state_; }

signals:
    void ready(); // the module has loaded, or has failed to

private:
    void startLoading();
    void finishLoading();

    QString module_;
    State state_ = State::NotLoaded;
    QThread* loader_ = nullptr;
    std::unique_ptr<SoundDevice> device_;
    std::map<QString, QString> files_; // bare name -> absolute path, once looked up
    QString pending_;                  // asked to play before the module was there
};

} // namespace zuvka
