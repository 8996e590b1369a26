#include "check/replacefile.h"

#include "gasdata/readdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>

#include <optional>
#include <tuple>

#include <windows.h>
#endif

namespace zuvka::check {
namespace {

const QString sameFile = QStringLiteral(
    "元のファイルと同じファイルです。元のファイルには上書きしません。別の名前を指定してください。");
const QString readOnly = QStringLiteral("読み取り専用のファイルです。");

QString missingFolder(const QString& out)
{
    return QStringLiteral("フォルダー「%1」がありません。")
        .arg(QDir::toNativeSeparators(QFileInfo(out).absolutePath()));
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

QString notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダーです。書き込むファイルの名前を指定してください。");
    if (S_ISFIFO(mode))
        return QStringLiteral("ファイルではなく名前付きパイプです。");
    if (S_ISSOCK(mode))
        return QStringLiteral("ファイルではなくソケットです。");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("ファイルではなくデバイスです。");
    return QStringLiteral("普通のファイルではありません。");
}

QString writeError(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("ディスクがいっぱいです。");
    case EDQUOT:
        return QStringLiteral("使ってよい容量（ディスククォータ）を超えます。");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました（USB メモリなら、抜けかけて"
                              "いないか確かめてください）。");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです。");
    case EACCES:
    case EPERM:
        return QStringLiteral("このフォルダーに書き込む権限がありません。");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが多すぎるか、輪になっています。");
    default:
        return QStringLiteral("書き込めません（エラー番号 %1）。").arg(error);
    }
}

// The file a write to `out` replaces: a symlink's target, so the link stays.
QByteArray targetOf(const QString& out)
{
    const QString canonical = QFileInfo(out).canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? out : canonical);
}

} // namespace

QString whyNotReplace(const QString& out, const DataFileBytes& in)
{
    const QByteArray name = QFile::encodeName(out);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR)
            return writeError(error);
        if (::lstat(name.constData(), &info) == 0)
            return QStringLiteral("リンク先のないシンボリックリンクです。");
        struct stat folder {};
        const QByteArray parent = QFile::encodeName(QFileInfo(out).absolutePath());
        if (::stat(parent.constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
            return missingFolder(out);
        return {};
    }
    if (info.st_dev == in.device && info.st_ino == in.inode)
        return sameFile;
    if (!S_ISREG(info.st_mode))
        return notAFile(info.st_mode);
    // Root may write anything: a file no one may write is read-only all the same.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return readOnly;
    if (::access(name.constData(), W_OK) != 0)
        return errno == EROFS ? writeError(EROFS) : QStringLiteral("書き込む権限がありません。");
    return {};
}

QString replaceFile(const QString& out, QByteArrayView bytes)
{
    const QByteArray target = targetOf(out);
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    const QByteArray stem = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath()) +
                            "/." + QFile::encodeName(QFileInfo(out).fileName()) + '.';

    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0; ++tries) {
        temp = stem + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        // A new file gets the usual mode; one replaced keeps its own (below).
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    existed ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || tries == 100))
            return writeError(errno);
    }
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return writeError(error);
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        done += n;
    }
    // Kept where the file system can: FAT gives every file one mode.
    if (existed)
        (void)::fchmod(fd, old.st_mode & 07777);
    // A full disk or a pulled stick may show only here.
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return writeError(error);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return writeError(error);
    }
    return {};
}

#else

namespace {

// What a file is, as st_dev and st_ino say on Unix: a name in another case,
// a hard link or a short name all lead to the same volume and index.
std::optional<std::tuple<DWORD, DWORD, DWORD>> fileIdentity(const QString& path)
{
    const HANDLE file =
        CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known)
        return std::nullopt;
    return std::tuple{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

} // namespace

QString whyNotReplace(const QString& out, const DataFileBytes& in)
{
    const QFileInfo info(out);
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? QString() : missingFolder(out);
    // Names ignore case here; where the file's identity can be had, it also
    // tells hard links and short names.
    const auto outIdentity = fileIdentity(out);
    if (outIdentity ? outIdentity == fileIdentity(in.result.path)
                    : info.canonicalFilePath().compare(
                          QFileInfo(in.result.path).canonicalFilePath(), Qt::CaseInsensitive) == 0)
        return sameFile;
    if (info.isDir())
        return QStringLiteral("フォルダーです。書き込むファイルの名前を指定してください。");
    if (!info.isFile())
        return QStringLiteral("普通のファイルではありません。");
    if (!info.isWritable())
        return readOnly;
    return {};
}

QString replaceFile(const QString& out, QByteArrayView bytes)
{
    // Unbuffered: a failed write is seen at the write, not lost in a flush.
    QSaveFile save(out);
    if (!save.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        save.write(bytes.data(), bytes.size()) != bytes.size() || !save.commit()) {
        save.cancelWriting();
        return QStringLiteral("書き込めません。ディスクの空きと、書き込む権限を確かめてください。");
    }
    return {};
}

#endif

} // namespace zuvka::check
