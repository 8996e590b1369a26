// The sound module on Windows: checked sounds played from memory through
// winmm. Qt Multimedia would bring its whole stack (and Qt Network) for two
// short sounds; PlaySound does them with what every Windows has.

#include "shell/qt/soundbackend.h"

#include <QByteArray>
#include <QObject>

// windows.h first: mmsystem.h needs its types.
#include <windows.h>

#include <mmsystem.h>

namespace zuvka {
namespace {

// PlaySound reads the buffer while the sound plays, so the one playing is
// kept until the next sound or stop().
class WinmmPlayer final : public SoundPlayer {
public:
    ~WinmmPlayer() override { stop(); }

    void play(const Wave& wave) override
    {
        stop();               // from the beginning, even if it is still playing
        playing_ = wave.file; // a canonical wave file, as PlaySound reads it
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
    QByteArray playing_;
};

} // namespace

class WinmmBackend final : public QObject, public SoundBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZUVKA_SOUND_BACKEND_IID)
    Q_INTERFACES(zuvka::SoundBackend)

public:
    std::unique_ptr<SoundPlayer> createPlayer() override { return std::make_unique<WinmmPlayer>(); }
};

} // namespace zuvka

#include "winmmsound.moc"
