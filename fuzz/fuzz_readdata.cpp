// Feeds arbitrary bytes to the data file reader and to the CP932 decoder.
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"
#include "gasdata/recordtable.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// One file per process, so that parallel jobs do not read each other's input.
QString inputPath;

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    inputPath = dir.filePath(QStringLiteral("zuvkadata.csv"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(inputPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), bytes.size()) != bytes.size())
            std::abort(); // the harness failed, not the reader
    }

    auto table = std::make_unique<zuvka::RecordTable>();
    qint16 nrec = -1;
    check(bool(zuvka::readdata(*table, nrec, inputPath)));
    check(nrec >= 0 && nrec <= zuvka::RecordTable::rows + 1);
    for (int row = 1; row <= zuvka::RecordTable::rows; ++row) {
        for (int column = 1; column <= zuvka::RecordTable::columns; ++column) {
            const QString& text = table->cell(row, column);
            check(text.size() <= zuvka::maxFieldBytes);
            check(column <= zuvka::fieldsPerRecord || text.isEmpty());
        }
    }

    // The fields a fill takes lie in order, each within the cap.
    const QByteArrayView read = bytes.first(std::min<qsizetype>(bytes.size(), zuvka::maxReadBytes));
    qsizetype next = 0;
    qint16 filled = -1;
    zuvka::fillTable(*table, filled, read, [&](int, int, const zuvka::Field& field) {
        check(field.begin == next && field.end >= field.begin && field.end <= read.size());
        check(field.value.size() <= zuvka::maxFieldBytes);
        check(field.cut == (field.end - field.begin > zuvka::maxFieldBytes));
        check(!field.unterminated || field.end == read.size());
        next = field.end + (field.ends == zuvka::Field::End::File ? 0 : 1);
        if (field.ends == zuvka::Field::End::LineEnd && read.sliced(field.end).startsWith("\r\n"))
            ++next;
    });
    check(filled == nrec);

    // Every character comes from one byte or one pair.
    const QString text = zuvka::decodeCp932(bytes);
    check(text.size() <= bytes.size() && text.size() >= (bytes.size() + 1) / 2);
    return 0;
}
