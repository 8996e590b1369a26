#pragma once

#include "gasdata/fieldreader.h"
#include "gasdata/recordtable.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace zuvka {

// What a fill reports to its caller. Only the open step can fail; anything
// that goes wrong later ends the read quietly with what was read so far.
struct ReadResult {
    bool opened = false;
    QString path;
    QString reason; // in Japanese, when not opened

    explicit operator bool() const { return opened; }
};

inline constexpr int fieldsPerRecord = 8;
// A read goes through no more of the file than this: a data file is a few
// kilobytes, and no damaged one may stall a choice.
inline constexpr qsizetype maxReadBytes = 1024 * 1024;

// The data file beside the executable, whatever the current directory is.
QString dataFilePath();

// What one read of a data file goes through.
struct DataFileBytes {
    ReadResult result;
    QByteArray bytes; // the first maxReadBytes of the file at most
    qint64 size = 0;  // the whole file's
    // What was opened, for telling two names of one file apart.
    quint64 device = 0, inode = 0;
};

// The first maxReadBytes of the file at `path` (readRegularFile): anything
// that is not a regular file once symlinks are followed (a folder, a FIFO, a
// socket, a device) is refused, and nothing blocks.
DataFileBytes loadDataFile(const QString& path);

// Told of each field a fill stores, with its row and column.
using FieldSeen = std::function<void(int row, int column, const Field& field)>;

// Fills `table` from `bytes`: each record is the next eight fields, whatever
// the line structure. Stops at the end of the bytes or when a 23rd record
// would begin. The table is not cleared first. `nrec` ends as the number of
// records begun.
void fillTable(RecordTable& table, qint16& nrec, QByteArrayView bytes, const FieldSeen& seen = {});

// Fills `table` from the comma-separated file at `path` (loadDataFile, then
// fillTable). A field longer than maxFieldBytes keeps what lay within the
// cap, on a character boundary, and the read goes on after it.
ReadResult readdata(RecordTable& table, qint16& nrec, const QString& path);

} // namespace zuvka
