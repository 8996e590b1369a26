#pragma once

#include "recordtable.h"

#include <QString>
#include <QtGlobal>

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
// A longer field keeps its first maxFieldBytes, and the read ends there.
inline constexpr qsizetype maxFieldBytes = 64 * 1024;

// The data file beside the executable, whatever the current directory is.
QString dataFilePath();

// Fills `table` from the comma-separated file at `path`: each record is the
// next eight fields, whatever the line structure. Stops quietly at the end of
// the file, on a read error, or when a 23rd record would begin. The table is
// not cleared first. `nrec` ends as the number of records begun. A field
// longer than maxFieldBytes is cut there and ends the read quietly too.
ReadResult readdata(RecordTable& table, qint16& nrec, const QString& path);

} // namespace zuvka
