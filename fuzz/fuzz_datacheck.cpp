// Feeds arbitrary bytes to the teachers' check and its conversion to CP932.
#include "check/datacheck.h"
#include "check/problems.h"
#include "check/tocp932.h"
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"
#include "gasdata/recordtable.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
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

bool said(const QList<zuvka::check::Finding>& findings, QStringView words)
{
    return std::any_of(findings.begin(), findings.end(), [&](const zuvka::check::Finding& f) {
        return f.text.contains(words) || said(f.follows, words);
    });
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
        check(finding.place.line >= 0 && finding.place.column >= 0 && !finding.text.isEmpty());
        toFix = toFix || finding.toFix;
    }
    check((checked.status == CheckResult::ToFix) == toFix);
    // The quiz is said to be unanswerable only where a row it draws has a
    // name no answer button has; the preview marks exactly those rows.
    bool noAnswer = false;
    for (int row = 2; row <= 7; ++row) {
        const QString& name = table->cell(row, 1);
        noAnswer = noAnswer || std::find(gasNames.begin(), gasNames.end(), name) == gasNames.end();
    }
    check(!said(checked.findings, u"どの答えのボタンも正解になりません") || noAnswer);
    const PreviewRows rows = previewRows(*checked.table);
    const bool marked =
        std::any_of(rows.quiz.begin() + 1, rows.quiz.end(),
                    [](const QStringList& r) { return r[0].startsWith(unanswerable); });
    check(marked == noAnswer || !checked.preview);
    check(!reportText(checked).isEmpty());

    // What the conversion writes reads back as the text it was given; what
    // it refuses, it does not write.
    QFile::remove(outputPath);
    const ConvertResult converted = convertToCp932(inputPath, outputPath);
    if (converted.status == ConvertResult::Written) {
        QFile out(outputPath);
        check(out.open(QIODevice::ReadOnly));
        QStringDecoder utf8(QStringConverter::Utf8);
        QString text = utf8.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
        for (QChar& c : text) {
            if (const QChar to = cp932LookAlike(c); !to.isNull())
                c = to;
        }
        check(!utf8.hasError() && zuvka::decodeCp932(out.readAll()) == text);
    } else {
        check(!QFile::exists(outputPath) && !converted.messages.isEmpty());
    }
    return 0;
}
