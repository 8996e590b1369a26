/*
 * Reads the capped head of the data file, splits it into fields and stores them, decoded from
 * CP932, eight to a record. A failed open leaves both the table and the count untouched.
 */
#include "gasdata/readdata.h"

#include "gasdata/cp932.h"
#include "gasdata/regularfile.h"

#include <QCoreApplication>
#include <QDir>

namespace zuvka {

QString dataFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zuvkadata.csv"));
}

DataFileBytes loadDataFile(const QString& path)
{
    FileBytes file = readRegularFile(path, maxReadBytes, Read::Head);
    DataFileBytes out;
    out.result = {bool(file), path, file.error};
    out.bytes = std::move(file.bytes);
    out.size = file.size;
    out.device = file.device;
    out.inode = file.inode;
    return out;
}

void fillTable(RecordTable& table, qint16& nrec, QByteArrayView bytes, const FieldSeen& seen)
{
    FieldReader fields(bytes);
    nrec = 0;
    while (!fields.atEnd()) {
        ++nrec;
        // A 23rd record is counted before it is turned away, so nrec can end as 23 with 22 rows
        // filled.
        if (nrec > RecordTable::rows)
            return;
        for (int column = 1; column <= fieldsPerRecord; ++column) {
            if (fields.atEnd())
                return; // ended inside a record: keep what was read
            // Line ends count like commas: a line of seven fields takes its eighth from the next
            // line.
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
