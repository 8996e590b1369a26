#include "gasdata/readdata.h"

#include "gasdata/cp932.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zuvka {
namespace {

#ifdef Q_OS_UNIX

QString notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("ファイルではなくフォルダーです。");
    if (S_ISFIFO(mode))
        return QStringLiteral("ファイルではなく名前付きパイプです。");
    if (S_ISSOCK(mode))
        return QStringLiteral("ファイルではなくソケットです。");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("ファイルではなくデバイスです。");
    return QStringLiteral("普通のファイルではありません。");
}

QString openError(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return QStringLiteral("ファイルが見つかりません。");
    if (error == EACCES || error == EPERM)
        return QStringLiteral("ファイルを読み取る権限がありません。");
    if (error == ELOOP)
        return QStringLiteral("シンボリックリンクが多すぎるか、輪になっています。");
    if (error == ENAMETOOLONG)
        return QStringLiteral("ファイルの名前が長すぎます。");
    if (error == EIO)
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    // The system's own words would be English.
    return QStringLiteral("ファイルを開けません（エラー番号 %1）。").arg(error);
}

// Looks before it opens, so a device is never opened at all, and opens
// without blocking, so a FIFO put in the file's place between the two steps
// is still refused rather than waited on.
bool loadRegularFile(const QString& path, DataFileBytes& out)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        out.result.reason = openError(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        out.result.reason = notAFile(info.st_mode);
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.result.reason = openError(errno);
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.result.reason = notAFile(info.st_mode);
        ::close(fd);
        return false;
    }
    out.size = info.st_size;
    out.device = info.st_dev;
    out.inode = info.st_ino;
    out.bytes.resize(qsizetype(std::min<qint64>(info.st_size, maxReadBytes)));
    qsizetype got = 0;
    while (got < out.bytes.size()) {
        const ssize_t n = ::read(fd, out.bytes.data() + got, size_t(out.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a read error ends the input, as the end of the file does
        got += n;
    }
    out.bytes.truncate(got);
    ::close(fd);
    return true;
}

#else

bool loadRegularFile(const QString& path, DataFileBytes& out)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        out.result.reason = QStringLiteral("ファイルが見つかりません。");
        return false;
    }
    if (info.isDir()) {
        out.result.reason = QStringLiteral("ファイルではなくフォルダーです。");
        return false;
    }
    if (!info.isFile()) {
        out.result.reason = QStringLiteral("普通のファイルではありません。");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.result.reason =
            info.isReadable()
                ? QStringLiteral("ファイルを開けません（%1）。").arg(file.errorString())
                : QStringLiteral("ファイルを読み取る権限がありません。");
        return false;
    }
    out.size = file.size();
    out.bytes = file.read(maxReadBytes);
    return true;
}

#endif

} // namespace

QString dataFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zuvkadata.csv"));
}

DataFileBytes loadDataFile(const QString& path)
{
    DataFileBytes out;
    out.result.path = path;
    out.result.opened = loadRegularFile(path, out);
    return out;
}

void fillTable(RecordTable& table, qint16& nrec, QByteArrayView bytes, const FieldSeen& seen)
{
    FieldReader fields(bytes);
    nrec = 0;
    while (!fields.atEnd()) {
        ++nrec;
        if (nrec > RecordTable::rows)
            return;
        for (int column = 1; column <= fieldsPerRecord; ++column) {
            if (fields.atEnd())
                return; // ended inside a record: keep what was read
            const Field field = fields.next();
            table.setCell(nrec, column, decodeCp932(field.value));
            if (seen)
                seen(nrec, column, field);
        }
    }
}

ReadResult readdata(RecordTable& table, qint16& nrec, const QString& path)
{
    const DataFileBytes file = loadDataFile(path);
    if (file.result)
        fillTable(table, nrec, file.bytes);
    return file.result;
}

} // namespace zuvka
