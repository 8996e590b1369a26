// The sound module on Windows: wave files played from memory through winmm.
// Qt Multimedia would bring its whole stack (and Qt Network) for two short
// sounds; PlaySound does them with what every Windows has.

#include "shell/qt/soundbackend.h"

#include <QByteArray>
#include <QFile>
#include <QObject>

#include <map>

// windows.h first: mmsystem.h needs its types.
#include <windows.h>

#include <mmsystem.h>

namespace zuvka {
namespace {

// Each file is read whole on load. PlaySound reads the buffer while the sound
// plays, so the one playing is kept until the next sound or stop().
class WinmmSound final : public SoundDevice {
public:
    ~WinmmSound() override { stop(); }

    bool load(const QString& path) override
    {
        QFile file(path);
        QByteArray wave;
        if (file.open(QIODevice::ReadOnly))
            wave = file.readAll();
        // A RIFF WAVE image, or PlaySound would fail at play time instead.
        if (wave.size() < 12 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE") {
            sounds_.erase(path);
            return false;
        }
        sounds_[path] = wave;
        return true;
    }

    void play(const QString& path) override
    {
        const auto found = sounds_.find(path);
        if (found == sounds_.end())
            return;
        stop(); // from the beginning, even if it is still playing
        playing_ = found->second;
        PlaySoundW(reinterpret_cast<LPCWSTR>(playing_.constData()), nullptr,
                   SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    }

    void stop() override
    {
        // Returns once the sound has stopped, so its buffer can go.
        PlaySoundW(nullptr, nullptr, 0);
        playing_.clear();
    }

private:
    std::map<QString, QByteArray> sounds_;
    QByteArray playing_; // shares the loaded data; outlives a reload of its file
};

} // namespace

class WinmmBackend final : public QObject, public SoundBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZUVKA_SOUND_BACKEND_IID)
    Q_INTERFACES(zuvka::SoundBackend)

public:
    std::unique_ptr<SoundDevice> createDevice() override { return std::make_unique<WinmmSound>(); }
};

} // namespace zuvka

#include "winmmsound.moc"
