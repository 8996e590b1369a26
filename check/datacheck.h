#pragma once

#include "gasdata/recordtable.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

namespace zuvka::check {

// Where in the file a finding points, as a teacher finds it: the line (as
// Notepad counts it), the value's column on that line (as a spreadsheet
// letters it) and the character on the line.
struct Place {
    int line = 0;      // from 1; 0: the whole file
    int column = 0;    // from 1 (A); 0: the whole line
    int character = 0; // from 1; 0: the whole value or line
    QString heading;   // of that column, when it has one
};

// One mistake, or one thing worth knowing, at the place where it starts.
struct Finding {
    enum class Kind { Encoding, Structure, Meaning };

    Kind kind;
    Place place;
    QString text{};    // in Japanese, for teachers
    bool toFix = true; // false: worth knowing, but nothing is wrong on screen
    // What else goes wrong because of this one, and is mended with it.
    QList<Finding> follows{};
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
    // False when the windows would show nothing or only garbled text.
    bool preview = true;
};

// Checks the data file at `path` through the program's own reader.
CheckResult checkDataFile(const QString& path);

// The same for bytes read from a file of `size` bytes (bytes holds at most
// the part a read goes through).
CheckResult checkBytes(QByteArrayView bytes, qint64 size);

// What the preview shows, before it is fitted to a width: the practice's
// headings and one row per gas button, labelled with the button; the quiz's
// headings and one row per record it draws, labelled with the record's name
// as the answer (after `unanswerable` where no answer button has that
// caption). Cells as visible() shows them.
struct PreviewRows {
    QList<QStringList> practice, quiz;
};
PreviewRows previewRows(const RecordTable& table);
inline const QString unanswerable = QStringLiteral("（正解なし）");

// The whole report for a terminal `width` columns wide (80 at least): the
// verdict in one line, the findings, then what the practice and the quiz
// will show.
QString reportText(const CheckResult& result, int width = 80);

} // namespace zuvka::check
