#include "readdata.h"

#include "cp932.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zuvka {
namespace {

// Reads comma- and line-separated fields from a device, one buffer at a time,
// so that a huge file is read only as far as the records reach.
class FieldReader {
public:
    explicit FieldReader(QIODevice& in) : in_(in) {}

    bool atEnd() { return peek() < 0; }
    // The last field ran past maxFieldBytes and was cut there.
    bool overlong() const { return overlong_; }

    // Reads one field and the comma or line end after it.
    QByteArray next()
    {
        QByteArray field;
        while (peek() == ' ' || peek() == '\t')
            ++pos_;
        if (peek() == '"') {
            ++pos_;
            readQuoted(field);
        } else {
            readPlain(field);
        }
        takeSeparator();
        return field;
    }

private:
    int peek()
    {
        if (pos_ == buffer_.size() && !fill())
            return -1;
        return static_cast<unsigned char>(buffer_[pos_]);
    }

    bool fill()
    {
        if (done_)
            return false;
        buffer_.resize(bufferSize);
        const qint64 got = in_.read(buffer_.data(), bufferSize);
        if (got <= 0) { // end of file, or a read error: either ends the input
            done_ = true;
            buffer_.clear();
            pos_ = 0;
            return false;
        }
        buffer_.resize(got);
        pos_ = 0;
        return true;
    }

    // False once the field is full: it is not read any further.
    bool append(QByteArray& field, int c)
    {
        if (field.size() == maxFieldBytes) {
            overlong_ = true;
            return false;
        }
        field.append(char(c));
        return true;
    }

    void readQuoted(QByteArray& field)
    {
        for (int c = peek(); c >= 0; c = peek()) {
            ++pos_;
            if (c == '"') {
                if (peek() != '"')
                    break;
                ++pos_; // "" stands for one quote
            }
            if (!append(field, c))
                return;
        }
        // Anything between the closing quote and the separator is dropped.
        for (int c = peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek())
            ++pos_;
    }

    void readPlain(QByteArray& field)
    {
        for (int c = peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek()) {
            if (!append(field, c))
                return;
            ++pos_;
        }
        while (field.endsWith(' ') || field.endsWith('\t'))
            field.chop(1);
    }

    void takeSeparator()
    {
        const int c = peek();
        if (c == ',' || c == '\n') {
            ++pos_;
        } else if (c == '\r') {
            ++pos_;
            if (peek() == '\n')
                ++pos_;
        }
    }

    static constexpr qsizetype bufferSize = 16 * 1024;
    QIODevice& in_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool done_ = false;
    bool overlong_ = false;
};

QString openFailureReason(const QString& path, const QFile& file)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("ファイルが見つかりません。");
    if (info.isDir())
        return QStringLiteral("ファイルではなくフォルダーです。");
    if (!info.isReadable())
        return QStringLiteral("ファイルを読み取る権限がありません。");
    return file.errorString();
}

} // namespace

QString dataFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zuvkadata.csv"));
}

ReadResult readdata(RecordTable& table, qint16& nrec, const QString& path)
{
    ReadResult result;
    result.path = path;
    QFile file(path);
    // A directory opens on some systems; it is no data file.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        result.reason = openFailureReason(path, file);
        return result;
    }
    result.opened = true;

    FieldReader fields(file);
    nrec = 0;
    while (!fields.atEnd()) {
        ++nrec;
        if (nrec > RecordTable::rows)
            break;
        for (int column = 1; column <= fieldsPerRecord; ++column) {
            if (fields.atEnd())
                return result; // ended inside a record: keep what was read
            table.setCell(nrec, column, decodeCp932(fields.next()));
            // No data file holds such a field; reading on through what may be
            // megabytes of it would stall every choice.
            if (fields.overlong())
                return result;
        }
    }
    return result;
}

} // namespace zuvka
