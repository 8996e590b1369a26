// Feeds arbitrary bytes to the teachers' check and its conversion to CP932.
#include "check/datacheck.h"
#include "check/tocp932.h"
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"
#include "gasdata/recordtable.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Files of one process, so that parallel jobs do not meet.
QString inputPath;
QString outputPath;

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
    outputPath = dir.filePath(QStringLiteral("converted.csv"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zuvka::check;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(inputPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), bytes.size()) != bytes.size())
            std::abort(); // the harness failed, not the check
    }

    // The check sees exactly what the program reads.
    auto table = std::make_unique<zuvka::RecordTable>();
    qint16 nrec = -1;
    check(bool(zuvka::readdata(*table, nrec, inputPath)));
    const CheckResult checked = checkDataFile(inputPath);
    check(checked.status != CheckResult::CannotOpen && checked.records == nrec);
    for (int row = 1; row <= zuvka::RecordTable::rows; ++row) {
        for (int column = 1; column <= zuvka::fieldsPerRecord; ++column)
            check(checked.table->cell(row, column) == table->cell(row, column));
    }
    bool toFix = false;
    for (const Finding& finding : checked.findings) {
        check(finding.line >= 0 && finding.column >= 0 && !finding.text.isEmpty());
        toFix = toFix || finding.toFix;
    }
    check((checked.status == CheckResult::ToFix) == toFix);
    check(!reportText(checked).isEmpty());

    // What the conversion writes reads back as the text it was given; what
    // it refuses, it does not write.
    QFile::remove(outputPath);
    const ConvertResult converted = convertToCp932(inputPath, outputPath);
    if (converted.status == ConvertResult::Written) {
        QFile out(outputPath);
        check(out.open(QIODevice::ReadOnly));
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString text =
            utf8.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
        check(!utf8.hasError() && zuvka::decodeCp932(out.readAll()) == text);
    } else {
        check(!QFile::exists(outputPath) && !converted.messages.isEmpty());
    }
    return 0;
}
