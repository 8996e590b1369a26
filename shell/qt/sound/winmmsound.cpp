// The sound module on Windows: checked sounds played from memory through
// winmm. Qt Multimedia would bring its whole stack (and Qt Network) for two
// short sounds; waveOut does them with what every Windows has. One output
// device is opened when sound is first wanted and kept until the program
// ends, so that a sound starts without waiting for the device.

#include "shell/qt/soundbackend.h"

#include <QByteArray>
#include <QObject>

// windows.h first: mmsystem.h needs its types.
#include <windows.h>

#include <mmsystem.h>

namespace zuvka {
namespace {

WAVEFORMATEX formatOf(int channels, int sampleRate, int bitsPerSample)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = WORD(channels);
    f.nSamplesPerSec = DWORD(sampleRate);
    f.wBitsPerSample = WORD(bitsPerSample);
    f.nBlockAlign = WORD(channels * bitsPerSample / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    return f;
}

class WaveOutPlayer final : public SoundPlayer {
public:
    // Opened for the shipped sounds' format; a sound of another opens the
    // device anew.
    WaveOutPlayer() { open(formatOf(1, 44100, 16)); }
    ~WaveOutPlayer() override { close(); }

    WaveOutPlayer(const WaveOutPlayer&) = delete;
    WaveOutPlayer& operator=(const WaveOutPlayer&) = delete;

    void play(const Wave& wave) override
    {
        const WAVEFORMATEX format = formatOf(wave.channels, wave.sampleRate, wave.bitsPerSample);
        if (device_ && format.nSamplesPerSec == format_.nSamplesPerSec &&
            format.nChannels == format_.nChannels &&
            format.wBitsPerSample == format_.wBitsPerSample)
            stop();
        else
            open(format); // also where no device could be opened before
        if (!device_)
            return;
        playing_ = wave.file; // waveOut reads it while it plays
        const QByteArrayView samples = QByteArrayView(playing_).sliced(Wave::headerSize);
        header_ = {};
        header_.lpData = const_cast<char*>(samples.data()); // only read
        header_.dwBufferLength = DWORD(samples.size());
        if (waveOutPrepareHeader(device_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
            playing_.clear();
            return;
        }
        prepared_ = true;
        // A device that went away (a headset unplugged): opened again, or
        // another one, at the next sound.
        if (waveOutWrite(device_, &header_, sizeof header_) != MMSYSERR_NOERROR)
            close();
    }

    void stop() override
    {
        if (!device_)
            return;
        // Returns once the buffer is given back, so it can go.
        waveOutReset(device_);
        if (prepared_)
            waveOutUnprepareHeader(device_, &header_, sizeof header_);
        prepared_ = false;
        playing_.clear();
    }

private:
    void open(const WAVEFORMATEX& format)
    {
        close();
        format_ = format;
        if (waveOutOpen(&device_, WAVE_MAPPER, &format_, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
            device_ = nullptr;
    }

    void close()
    {
        stop();
        if (device_)
            waveOutClose(device_);
        device_ = nullptr;
    }

    HWAVEOUT device_ = nullptr;
    WAVEFORMATEX format_{};
    WAVEHDR header_{};
    bool prepared_ = false;
    QByteArray playing_;
};

} // namespace

class WinmmBackend final : public QObject, public SoundBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZUVKA_SOUND_BACKEND_IID)
    Q_INTERFACES(zuvka::SoundBackend)

public:
    std::unique_ptr<SoundPlayer> createPlayer() override
    {
        return std::make_unique<WaveOutPlayer>();
    }
};

} // namespace zuvka

#include "winmmsound.moc"
