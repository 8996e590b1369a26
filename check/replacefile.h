#pragma once

#include <QByteArrayView>
#include <QString>

namespace zuvka {
struct DataFileBytes;
}

namespace zuvka::check {

// Why `out` may not be written with what was read from `in`, in Japanese, or
// empty: it must be a regular file (symlinks followed) that is not read-only,
// or not exist yet in a folder that does; and it must not be the file `in`
// was read from, under any name.
QString whyNotReplace(const QString& out, const DataFileBytes& in);

// Writes `bytes` as the file at `out`: to a new file beside it, which takes
// its place only once every byte has reached the disk, so that on any failure
// the old file stays as it was and nothing else is left. Returns why it
// failed, in Japanese, or empty.
QString replaceFile(const QString& out, QByteArrayView bytes);

} // namespace zuvka::check
