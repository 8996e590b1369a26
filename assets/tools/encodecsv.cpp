// Turns the readable UTF-8 source of the data file into the CP932 file the
// program reads. Every record must have exactly eight fields, because the
// reader counts fields and ignores lines: one missing comma would shift every
// later gas. Any character that CP932 cannot hold stops the build.

#include "gasdata/cp932.h"
#include "gasdata/readdata.h"
#include "gasdata/recordtable.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "encodecsv: %s\n", qPrintable(message));
    std::exit(1);
}

using Record = QStringList;

// Splits CSV text into records of fields. A field in double quotes may hold
// commas, line ends and doubled quotes.
QList<Record> parse(const QString& text)
{
    QList<Record> records;
    Record record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const auto endField = [&] {
        record.append(field);
        field.clear();
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        if (fieldStarted || !record.isEmpty())
            endField();
        if (!record.isEmpty())
            records.append(record); // blank lines hold no record
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
            fieldStarted = true; // a trailing comma still ends in an empty field
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        fail(QStringLiteral("the file ends inside a quoted field"));
    endRecord();
    return records;
}

bool needsQuotes(const QString& field)
{
    if (field.isEmpty())
        return false;
    // The reader skips blanks before an unquoted field.
    const QChar first = field.front();
    const QChar last = field.back();
    return field.contains(u',') || field.contains(u'"') || field.contains(u'\r') ||
           field.contains(u'\n') || first == u' ' || first == u'\t' || last == u' ' ||
           last == u'\t';
}

QString quoted(const QString& field)
{
    if (!needsQuotes(field))
        return field;
    QString escaped = field;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// Encodes one field, naming the first character CP932 cannot hold.
QByteArray encodeField(const QString& field, qsizetype record, qsizetype column)
{
    const zuvka::Cp932Bytes encoded = zuvka::encodeCp932(field);
    if (encoded)
        return encoded.bytes;
    const qsizetype at = encoded.unmapped.first();
    const QString one = field.mid(at, field[at].isHighSurrogate() ? 2 : 1);
    fail(QStringLiteral("record %1, field %2: \"%3\" (U+%4) has no CP932 form")
             .arg(record)
             .arg(column)
             .arg(one)
             .arg(one.toUcs4().value(0), 4, 16, QChar(u'0')));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: encodecsv SOURCE.utf8.csv OUTPUT.csv\n");
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString()));
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(source.readAll());
    if (utf8.hasError())
        fail(QStringLiteral("%1 is not valid UTF-8").arg(sourcePath));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const QList<Record> records = parse(text);
    if (records.isEmpty())
        fail(QStringLiteral("%1 holds no record").arg(sourcePath));
    if (records.size() > zuvka::RecordTable::rows)
        fail(QStringLiteral("%1 records, but the program reads only %2")
                 .arg(records.size())
                 .arg(zuvka::RecordTable::rows));

    QByteArray out;
    for (qsizetype r = 0; r < records.size(); ++r) {
        const Record& record = records[r];
        if (record.size() != zuvka::fieldsPerRecord)
            fail(QStringLiteral("record %1 has %2 fields, not %3")
                     .arg(r + 1)
                     .arg(record.size())
                     .arg(zuvka::fieldsPerRecord));
        for (qsizetype c = 0; c < record.size(); ++c) {
            if (c > 0)
                out += ',';
            const QByteArray field = encodeField(quoted(record[c]), r + 1, c + 1);
            if (field.size() > zuvka::maxFieldBytes)
                fail(QStringLiteral("record %1, field %2 is too long").arg(r + 1).arg(c + 1));
            out += field;
        }
        out += "\r\n";
    }

    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(out) != out.size() || !output.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    return 0;
}
