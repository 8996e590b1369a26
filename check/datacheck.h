#pragma once

#include "gasdata/recordtable.h"

#include <QList>
#include <QString>

#include <memory>

namespace zuvka::check {

// One thing the check found, at the place in the file where it starts.
struct Finding {
    enum class Kind { Encoding, Structure, Meaning };

    Kind kind;
    int line = 0;      // from 1; 0 for the whole file
    int column = 0;    // byte of the line, from 1; 0 when the line says enough
    QString text;      // in Japanese, for teachers
    bool toFix = true; // false: worth knowing, but the windows show the file as intended
};

struct CheckResult {
    enum Status { Clean = 0, ToFix = 1, CannotOpen = 2 };

    Status status = Clean;
    QString path;
    QString reason; // why the file cannot be opened
    QList<Finding> findings;
    // What the program reads from the file, for the preview.
    std::shared_ptr<RecordTable> table;
    int records = 0;
};

// Checks the data file at `path` through the program's own reader.
CheckResult checkDataFile(const QString& path);

// The whole report: findings by kind, then a preview of what the practice and
// the quiz will show.
QString reportText(const CheckResult& result);

} // namespace zuvka::check
