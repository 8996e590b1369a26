#include "shell/qt/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvka {

struct SingleInstance::Held {
    explicit Held(int fd) : fd(fd) {}
    ~Held() { ::close(fd); } // releases the lock; the file stays
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    int fd;
};

namespace {

// A folder that only this user can reach: anyone else could put a file there
// and hold its lock, and keep the learner out.
bool privateDirectory(const QString& dir)
{
    struct stat st {};
    return !dir.isEmpty() && ::lstat(QFile::encodeName(dir).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700;
}

// Never waits; a signal does not break it.
int tryLock(int fd)
{
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result;
}

// Non-blocking, so a FIFO in its place cannot hold the start up.
int openLockFile(const QByteArray& file)
{
    return ::open(file.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
}

QString failureText(const QString& file, int error)
{
    QString why;
    switch (error) {
    case 0:
        why = QStringLiteral("ほかのプログラムが使い続けています");
        break;
    case EISDIR:
        why = QStringLiteral("フォルダーです");
        break;
    case EACCES:
    case EPERM:
        why = QStringLiteral("アクセスが拒否されました");
        break;
    case ENOSPC:
    case EDQUOT:
        why = QStringLiteral("ディスクがいっぱいです");
        break;
    case EROFS:
        why = QStringLiteral("書き込めない場所にあります");
        break;
    default:
        why = QStringLiteral("エラー番号 %1").arg(error);
    }
    return QStringLiteral("実行中かどうかを確かめるファイル「%1」を使えないため、起動できません"
                          "（%2）。")
        .arg(file, why);
}

enum class Way { made, busy, failed };

// What stands at the lock file's name and cannot be locked (a symlink, a
// FIFO, a socket, a file its owner may not open) is no lock of ours: our own
// private folder holds it, so it goes and the next attempt makes the file
// afresh. Copies do this one at a time, under a lock on the folder, and look
// again under it: a copy that saw the old entry must never remove the file
// that another copy has just made and locked.
Way makeWay(const QByteArray& dir, const QByteArray& file, int& error)
{
    const int folder = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        error = errno;
        return Way::failed;
    }
    Way way = Way::made;
    struct stat st {};
    if (tryLock(folder) != 0) {
        error = errno;
        way = error == EWOULDBLOCK ? Way::busy : Way::failed;
    } else if (::lstat(file.constData(), &st) != 0) {
        error = errno;
        if (error != ENOENT) // gone: another copy made way
            way = Way::failed;
    } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
        way = Way::failed;
    } else if (S_ISREG(st.st_mode)) {
        // Made meanwhile by another copy, or a file its owner may not open.
        const int fd = openLockFile(file);
        if (fd >= 0)
            ::close(fd);
        else if ((errno == EACCES || errno == EPERM) && ::unlink(file.constData()) != 0) {
            error = errno;
            way = Way::failed;
        }
    } else if (::unlink(file.constData()) != 0) {
        error = errno;
        way = Way::failed;
    }
    ::close(folder); // and with it the lock on the folder
    return way;
}

} // namespace

SingleInstance::SingleInstance(QString fileName) : fileName_(std::move(fileName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::path() const
{
    if (QDir::isAbsolutePath(fileName_))
        return fileName_;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!privateDirectory(dir))
        return {};
    return QDir(dir).filePath(fileName_);
}

void SingleInstance::take()
{
    if (taken_)
        return;
    taken_ = true;
    const QString file = path();
    // Without a lock file nothing tells of another copy, and the program runs.
    if (file.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(file);
    const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
    // Another copy making way holds the folder for a moment. One that keeps
    // it, or an entry that keeps coming back, ends the attempts.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int error = 0;
    while (std::chrono::steady_clock::now() < end) {
        const int fd = openLockFile(name);
        error = errno;
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (tryLock(fd) == 0) {
                held_ = std::make_unique<Held>(fd);
                return;
            }
            error = errno;
            ::close(fd);
            other_ = error == EWOULDBLOCK;
            if (!other_)
                failure_ = failureText(file, error);
            return;
        }
        if (fd >= 0)
            ::close(fd);
        else if (error != ELOOP && error != ENXIO && error != EACCES && error != EPERM)
            break; // nothing there to make way for
        const Way way = makeWay(dir, name, error);
        if (way == Way::failed)
            break;
        if (way == Way::busy)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        error = 0;
    }
    failure_ = failureText(file, error);
}

} // namespace zuvka
