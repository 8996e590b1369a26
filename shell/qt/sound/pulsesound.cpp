// The sound module on Linux: checked sounds from memory through PulseAudio's
// own API, which PipeWire's pulse server speaks too. One connection for the
// program's life, a new stream for every sound.

#include "shell/qt/soundbackend.h"

#include <QByteArray>
#include <QFile>
#include <QObject>

#include <pulse/pulseaudio.h>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvka {
namespace {

constexpr std::size_t cookieLength = 256; // PulseAudio's native protocol cookie

QByteArray homeDir()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? QByteArray(pw->pw_dir) : QByteArray();
}

QByteArray configHome(const QByteArray& home)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return config && *config ? QByteArray(config) : home + "/.config";
}

// The account's cookie where libpulse looks for one, read without creating
// anything; empty where there is none.
QByteArray accountCookie()
{
    const QByteArray home = homeDir();
    for (const QByteArray& path : {configHome(home) + "/pulse/cookie", home + "/.pulse-cookie"}) {
        if (home.isEmpty() && !path.startsWith('/'))
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st {};
        QByteArray cookie(cookieLength, '\0');
        const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                          ::read(fd, cookie.data(), cookieLength) == ssize_t(cookieLength);
        ::close(fd);
        if (read)
            return cookie;
    }
    return {};
}

// libpulse sends a cookie with every connection, and where the account has
// none (a fresh account on PipeWire, say) it writes a new one under HOME.
// It gets the account's cookie from an in-memory file instead, and writes
// its new one, if it must, there. A cookie named by PULSE_COOKIE is the
// account's own choice and left to libpulse.
int cookieInMemory(pa_context* context)
{
    if (std::getenv("PULSE_COOKIE"))
        return -1;
    const int fd = memfd_create("zuvka-pulse-cookie", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const QByteArray cookie = accountCookie();
    if (::write(fd, cookie.constData(), std::size_t(cookie.size())) != cookie.size() ||
        pa_context_load_cookie_from_file(
            context, QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData()) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The name libpulse gives this machine in its runtime link.
QByteArray machineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray id = file.readLine(33).trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    char host[256] = {};
    return ::gethostname(host, sizeof host - 1) == 0 ? QByteArray(host) : QByteArray();
}

// The server to ask for, or null for libpulse's own choice. libpulse looks
// for the account's server in a runtime folder; without XDG_RUNTIME_DIR
// that is a link, <config>/pulse/<machine id>-runtime, which the server
// makes as it starts. Where the link is missing or stale, libpulse makes a
// folder in /tmp and the link to it under HOME. No server of the account's
// can be behind it then, so only the system-wide one is asked for (a server
// named in client.conf alone is not heard in such a session).
QByteArray serverAddress()
{
    const QByteArray home = homeDir();
    if (std::getenv("PULSE_SERVER") || std::getenv("XDG_RUNTIME_DIR") ||
        std::getenv("PULSE_RUNTIME_PATH") || home.isEmpty())
        return {};
    QByteArray folder = home + "/.pulse"; // the old place, where it is still there
    if (::access(folder.constData(), F_OK) != 0)
        folder = configHome(home) + "/pulse";
    const QByteArray link = folder + '/' + machineId() + "-runtime";
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    struct stat st {};
    if (n > 0 && target[0] == '/') {
        target[n] = '\0';
        // As libpulse takes it: a folder of the account's own, for it alone.
        if (::lstat(target, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
            (st.st_mode & 0777) == 0700)
            return {};
    }
    return "unix:/var/run/pulse/native";
}

pa_sample_format_t sampleFormat(const Wave& wave)
{
    return wave.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
}

class PulsePlayer final : public SoundPlayer {
public:
    PulsePlayer() : loop_(pa_threaded_mainloop_new())
    {
        if (!loop_)
            return;
        connect();
        pa_threaded_mainloop_start(loop_);
    }

    ~PulsePlayer() override
    {
        if (!loop_)
            return;
        pa_threaded_mainloop_stop(loop_);
        dropStream();
        dropContext();
        pa_threaded_mainloop_free(loop_);
    }

    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    void play(const Wave& wave) override
    {
        if (!loop_)
            return;
        pa_threaded_mainloop_lock(loop_);
        dropStream();
        // A server that went away may be back: connect again.
        if (!context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
            connect();
        if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY)
            startStream(wave);
        else if (context_)
            pending_ = wave; // started as soon as the server is there
        pa_threaded_mainloop_unlock(loop_);
    }

    void stop() override
    {
        if (!loop_)
            return;
        pa_threaded_mainloop_lock(loop_);
        dropStream();
        pa_threaded_mainloop_unlock(loop_);
    }

private:
    // With the loop locked, or before it runs.
    void connect()
    {
        dropContext();
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "zuvka");
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "event");
        context_ =
            pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "zuvka", props);
        pa_proplist_free(props);
        if (!context_)
            return;
        cookie_ = cookieInMemory(context_);
        pa_context_set_state_callback(context_, &PulsePlayer::contextChanged, this);
        // Never a server of our own: without one there is no sound.
        const QByteArray server = serverAddress();
        if (pa_context_connect(context_, server.isEmpty() ? nullptr : server.constData(),
                               PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            dropContext();
    }

    void dropContext()
    {
        pending_.reset();
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        if (cookie_ >= 0)
            ::close(cookie_);
        cookie_ = -1;
    }

    void startStream(const Wave& wave)
    {
        const pa_sample_spec format{sampleFormat(wave), std::uint32_t(wave.sampleRate),
                                    std::uint8_t(wave.channels)};
        stream_ = pa_stream_new(context_, "feedback", &format, nullptr);
        if (!stream_)
            return;
        samples_ = wave.file;
        pa_stream_set_state_callback(stream_, &PulsePlayer::streamChanged, this);
        // All of the sound is written at once, so it starts with the server's
        // next cycle or the one after. PipeWire runs its whole graph in
        // cycles of about a quarter of the shortest stream's buffer: 40 ms
        // gives 6-ms cycles, which a busy machine mostly keeps (at 20 ms,
        // 3-ms cycles dropped parts of a sound, and of everyone else's), and
        // a start within 30 ms (80 ms gave 12-ms cycles and starts up to 35).
        const auto target = std::uint32_t(pa_usec_to_bytes(40'000, &format));
        const pa_buffer_attr attr{std::uint32_t(-1), target, std::uint32_t(-1), std::uint32_t(-1),
                                  std::uint32_t(-1)};
        if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0)
            dropStream();
    }

    void dropStream()
    {
        pending_.reset();
        if (!stream_)
            return;
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
        samples_.clear();
    }

    // On the loop's thread, from here on.
    static void contextChanged(pa_context* context, void* self)
    {
        auto* p = static_cast<PulsePlayer*>(self);
        if (pa_context_get_state(context) == PA_CONTEXT_READY && p->pending_) {
            const Wave wave = *p->pending_;
            p->pending_.reset();
            p->startStream(wave);
        }
    }

    static void streamChanged(pa_stream* stream, void* self)
    {
        auto* p = static_cast<PulsePlayer*>(self);
        if (stream != p->stream_)
            return;
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: {
            // All of it at once, copied into the server's buffer; then the
            // stream goes when it has played.
            const QByteArrayView samples = QByteArrayView(p->samples_).sliced(Wave::headerSize);
            pa_stream_write(stream, samples.data(), std::size_t(samples.size()), nullptr, 0,
                            PA_SEEK_RELATIVE);
            p->samples_.clear();
            pa_operation* drain = pa_stream_drain(stream, &PulsePlayer::drained, self);
            if (drain)
                pa_operation_unref(drain);
            break;
        }
        case PA_STREAM_FAILED:
            p->dropStream();
            break;
        default:
            break;
        }
    }

    static void drained(pa_stream* stream, int, void* self)
    {
        auto* p = static_cast<PulsePlayer*>(self);
        if (stream == p->stream_)
            p->dropStream();
    }

    pa_threaded_mainloop* loop_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    QByteArray samples_; // the stream's sound until it is written
    std::optional<Wave> pending_;
    int cookie_ = -1;
};

} // namespace

class PulseBackend final : public QObject, public SoundBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZUVKA_SOUND_BACKEND_IID)
    Q_INTERFACES(zuvka::SoundBackend)

public:
    std::unique_ptr<SoundPlayer> createPlayer() override { return std::make_unique<PulsePlayer>(); }
};

} // namespace zuvka

#include "pulsesound.moc"
