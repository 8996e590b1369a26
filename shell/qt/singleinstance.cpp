#include "shell/qt/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <QCryptographicHash>

#include <windows.h>
#endif

namespace zuvka {

namespace {

#ifdef Q_OS_UNIX
// A folder that only this user can reach: anyone else could put a file there
// and hold its lock, and keep the learner out.
bool privateDirectory(const QString& dir)
{
    struct stat st {};
    return !dir.isEmpty() && ::lstat(QFile::encodeName(dir).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

int openLockFile(const QByteArray& path)
{
    // Non-blocking, so a FIFO in its place cannot hold the start up.
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path.constData(), flags, 0600);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return fd;
    if (fd >= 0)
        ::close(fd);
    // A symlink, FIFO or socket in its place is no lock of ours: our own
    // private folder holds it, so it goes and the file is made afresh.
    if (::lstat(path.constData(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) ||
        ::unlink(path.constData()) != 0)
        return -1;
    fd = ::open(path.constData(), flags | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) // a copy starting beside us made it first
        fd = ::open(path.constData(), flags, 0600);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}
#endif

} // namespace

SingleInstance::SingleInstance(QString fileName) : fileName_(std::move(fileName))
{
}

SingleInstance::~SingleInstance()
{
#ifdef Q_OS_UNIX
    if (fd_ >= 0)
        ::close(fd_); // releases the lock; the file stays
#elif defined(Q_OS_WIN)
    if (mutex_)
        CloseHandle(mutex_);
#endif
}

QString SingleInstance::path() const
{
    if (QDir::isAbsolutePath(fileName_))
        return fileName_;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#ifdef Q_OS_UNIX
    if (!privateDirectory(dir))
        return {};
#endif
    return QDir(dir).filePath(fileName_);
}

bool SingleInstance::anotherCopyRunning()
{
    if (checked_)
        return other_;
    checked_ = true;
#ifdef Q_OS_UNIX
    const QString file = path();
    // Without a lock file nothing tells of another copy, and the program runs.
    if (file.isEmpty())
        return false;
    fd_ = openLockFile(QFile::encodeName(file));
    if (fd_ < 0)
        return false;
    int result;
    do
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    other_ = result != 0 && errno == EWOULDBLOCK;
    if (result != 0) {
        ::close(fd_);
        fd_ = -1;
    }
#elif defined(Q_OS_WIN)
    // A mutex's name may hold no backslash after its namespace; Local\ is the
    // user's session.
    const QByteArray id = QCryptographicHash::hash(path().toUtf8(), QCryptographicHash::Sha1);
    const QString name = QStringLiteral("Local\\zuvka-") + QString::fromLatin1(id.toHex());
    mutex_ = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(name.utf16()));
    // Not made at all (another user's mutex of that name): nothing tells of
    // another copy of ours, and the program runs.
    other_ = mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
    if (other_) {
        CloseHandle(mutex_);
        mutex_ = nullptr;
    }
#endif
    return other_;
}

} // namespace zuvka
