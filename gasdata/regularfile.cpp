#include "gasdata/regularfile.h"

#include <QFile>

#include <algorithm>

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zuvka {
namespace {

// What a learner reads, one wording for each reason.
constexpr QStringView notFound = u"ファイルが見つかりません。";
constexpr QStringView noPermission = u"ファイルを読み取る権限がありません。";
constexpr QStringView aFolder = u"ファイルではなくフォルダーです。";
constexpr QStringView aPipe = u"ファイルではなく名前付きパイプです。";
constexpr QStringView aDevice = u"ファイルではなくデバイスです。";
constexpr QStringView notRegular = u"普通のファイルではありません。";

QString tooLarge(qint64 cap)
{
    return QStringLiteral("ファイルが大きすぎます（%1 バイトまで）。").arg(cap);
}

// A file opened for reading, closed when this goes.
class OpenedFile {
public:
    OpenedFile() = default;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile();

    // Opens `path` and fills in its size and identity; why not, when it
    // cannot or what it opened is no regular file.
    QString open(const QString& path, FileBytes& out);
    // Up to `max` bytes into `to`: how many, 0 at the end, -1 on an error.
    qint64 read(char* to, qint64 max);
    int error() const { return error_; }

private:
#ifdef Q_OS_WIN
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    int error_ = 0;
};

#ifdef Q_OS_WIN

// Windows says the rest in the system's own language.
QString openError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return notFound.toString();
    case ERROR_ACCESS_DENIED:
        return noPermission.toString();
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("ほかのプログラムが使っているため開けません。");
    default:
        return QStringLiteral("ファイルを開けません（%1）。").arg(qt_error_string(int(error)));
    }
}

QString readError(int error)
{
    return QStringLiteral("ファイルを読み取れません（%1）。").arg(qt_error_string(error));
}

OpenedFile::~OpenedFile()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

QString OpenedFile::open(const QString& path, FileBytes& out)
{
    const QString native = QDir::toNativeSeparators(path);
    const auto* name = reinterpret_cast<const wchar_t*>(native.utf16());
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open at all;
    // without security attributes the handle is not inherited.
    handle_ =
        CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(name);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return aFolder.toString();
        return openError(error);
    }
    switch (GetFileType(handle_)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        return aPipe.toString();
    case FILE_TYPE_CHAR:
        return aDevice.toString();
    default:
        return notRegular.toString();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle_, &info))
        return openError(GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return aFolder.toString();
    out.size = qint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    out.device = info.dwVolumeSerialNumber;
    out.inode = quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return {};
}

qint64 OpenedFile::read(char* to, qint64 max)
{
    DWORD got = 0;
    if (!ReadFile(handle_, to, DWORD(std::min<qint64>(max, 1 << 30)), &got, nullptr)) {
        error_ = int(GetLastError());
        return -1;
    }
    return got;
}

#else

QString notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return aFolder.toString();
    if (S_ISFIFO(mode))
        return aPipe.toString();
    if (S_ISSOCK(mode))
        return QStringLiteral("ファイルではなくソケットです。");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return aDevice.toString();
    return notRegular.toString();
}

constexpr QStringView diskFailed = u"ディスクの読み書きに失敗しました。";

QString openError(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return notFound.toString();
    if (error == EACCES || error == EPERM)
        return noPermission.toString();
    if (error == ELOOP)
        return QStringLiteral("シンボリックリンクが多すぎるか、輪になっています。");
    if (error == ENAMETOOLONG)
        return QStringLiteral("ファイルの名前が長すぎます。");
    if (error == EIO)
        return diskFailed.toString();
    // The system's own words would be English.
    return QStringLiteral("ファイルを開けません（エラー番号 %1）。").arg(error);
}

QString readError(int error)
{
    if (error == EIO)
        return diskFailed.toString();
    return QStringLiteral("ファイルを読み取れません（エラー番号 %1）。").arg(error);
}

OpenedFile::~OpenedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// A look before the open keeps a device from being opened at all (opening
// one may set it going); what decides is what was opened.
QString OpenedFile::open(const QString& path, FileBytes& out)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return openError(errno);
    if (!S_ISREG(info.st_mode))
        return notAFile(info.st_mode);
    // O_NONBLOCK: a FIFO put in the file's place opens at once.
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return openError(errno);
    if (::fstat(fd_, &info) != 0)
        return openError(errno);
    if (!S_ISREG(info.st_mode))
        return notAFile(info.st_mode);
    out.size = info.st_size;
    out.device = info.st_dev;
    out.inode = info.st_ino;
    return {};
}

qint64 OpenedFile::read(char* to, qint64 max)
{
    for (;;) {
        const ssize_t n = ::read(fd_, to, std::size_t(max));
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            error_ = errno;
            return -1;
        }
    }
}

#endif

} // namespace

FileBytes readRegularFile(const QString& path, qint64 cap, Read how)
{
    FileBytes out;
    OpenedFile file;
    out.error = file.open(path, out);
    if (!out.error.isEmpty())
        return out;
    if (how == Read::Whole && out.size > cap) {
        out.error = tooLarge(cap);
        return out;
    }
    // As large as the file was when opened: one that grows meanwhile is read
    // as it was.
    out.bytes.resize(qsizetype(std::min(out.size, cap)));
    qsizetype got = 0;
    while (got < out.bytes.size()) {
        const qint64 n = file.read(out.bytes.data() + got, out.bytes.size() - got);
        if (n < 0 && how == Read::Whole) {
            out.error = readError(file.error());
            out.bytes.clear();
            return out;
        }
        if (n <= 0)
            break;
        got += qsizetype(n);
    }
    out.bytes.truncate(got);
    return out;
}

} // namespace zuvka
