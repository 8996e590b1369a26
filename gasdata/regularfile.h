#pragma once

#include <QByteArray>
#include <QString>

namespace zuvka {

// A file read by readRegularFile, or why it was not.
struct FileBytes {
    QString error;    // in Japanese, for the learner; empty when the file was read
    QByteArray bytes; // the whole file, or its first `cap` bytes (Read::Head)
    qint64 size = 0;  // the whole file's, as it was opened
    // Which file was opened, to tell two names of one file apart.
    quint64 device = 0, inode = 0;

    explicit operator bool() const { return error.isEmpty(); }
};

enum class Read {
    Whole, // a file larger than `cap` is refused unread; a read error fails
    Head,  // the first `cap` bytes; a read error ends the bytes where it came
};

// Reads the file at `path` (a relative path from the current directory),
// opened once, without blocking and not inherited by programs started later.
// What was opened must be a regular file: a folder, a FIFO, a socket or a
// device is refused by what the opened file is, so nothing that takes the
// name's place after a look at it is read or waited on.
FileBytes readRegularFile(const QString& path, qint64 cap, Read how);

} // namespace zuvka
