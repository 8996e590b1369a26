#include "shell/qt/qtsound.h"

#include "shell/qt/soundbackend.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QThread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zuvka {

std::optional<QByteArray> readRegularFile(const QString& fileName, qint64 cap)
{
#ifdef Q_OS_UNIX
    // O_NONBLOCK: opening a FIFO returns at once, and fstat then refuses it;
    // what is checked is what was opened, whatever the name points to later.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= cap) {
        QByteArray data(qsizetype(st.st_size) + 1, '\0'); // one over: a file that grew
        qsizetype got = 0;
        ssize_t n = 0;
        while (got < data.size() &&
               (n = ::read(fd, data.data() + got, std::size_t(data.size() - got))) > 0)
            got += n;
        if (n >= 0 && got <= st.st_size) {
            data.truncate(got);
            bytes = std::move(data);
        }
    }
    ::close(fd);
    return bytes;
#else
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential() || file.size() > cap)
        return std::nullopt;
    QByteArray data = file.read(cap + 1);
    if (data.size() > cap)
        return std::nullopt;
    return data;
#endif
}

QtSound::QtSound(const QString& moduleDir)
    : module_(QDir(moduleDir).filePath(QStringLiteral(ZUVKA_SOUND_MODULE)))
{
}

QtSound::~QtSound()
{
    if (loader_) {
        loader_->wait();
        delete loader_;
    }
    player_.reset(); // before the module goes
}

// Mapping the audio libraries takes milliseconds and the server's answer
// may take longer: on a thread of their own, before the first sound.
void QtSound::prepare()
{
    if (state_ != State::NotLoaded)
        return;
    state_ = State::Loading;
    loader_ = QThread::create([module = module_] {
        QPluginLoader(module).load(); // stays mapped; finishLoading takes it from here
    });
    connect(loader_, &QThread::finished, this, &QtSound::finishLoading);
    loader_->start();
}

bool QtSound::load(const QString& fileName)
{
    // Read afresh at each load: the file in the current directory now.
    std::optional<Wave> wave;
    if (state_ != State::Failed) {
        if (const auto bytes = readRegularFile(fileName, maxFileSize))
            wave = parseWave(*bytes);
    }
    if (!wave) {
        sounds_.erase(fileName);
        if (pending_ == fileName)
            pending_.clear();
        return false;
    }
    sounds_[fileName] = std::move(*wave);
    prepare();
    return true;
}

void QtSound::play(const QString& fileName)
{
    const auto found = sounds_.find(fileName);
    if (found == sounds_.end())
        return;
    if (player_)
        player_->play(found->second);
    else if (state_ == State::Loading)
        pending_ = fileName;
}

void QtSound::stop()
{
    pending_.clear();
    if (player_)
        player_->stop();
}

void QtSound::finishLoading()
{
    QPluginLoader plugin(module_);
    auto* backend = qobject_cast<SoundBackend*>(plugin.instance());
    player_ = backend ? backend->createPlayer() : nullptr;
    state_ = player_ ? State::Ready : State::Failed;
    if (!player_)
        sounds_.clear();
    else if (!pending_.isEmpty())
        play(pending_);
    pending_.clear();
    emit ready();
}

} // namespace zuvka
