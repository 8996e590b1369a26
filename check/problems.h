#pragma once

#include "check/datacheck.h"
#include "gasdata/gases.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zuvka::check {

class FileView;

// What a problem is about, so that the same mistake is known again in the
// file with another one mended.
enum class Code {
    // The file is no data file at all: nothing else is said.
    Empty,
    Workbook,
    Utf16,
    Utf8,
    EucJp,
    // Encoding and size.
    Utf8Line,
    BadBytes,
    MoreBadBytes,
    ReadLimit,
    // The fields and lines.
    WrongSeparators, // every line: tabs, full-width commas or padding
    BlankLine,
    FieldCount,
    Unterminated,
    LongField,
    RecordMidLine,
    Tail,
    // The gases and their values.
    FewRecords,
    NoHeadingRow,
    EmptyHeading,
    EmptyRecord,
    Duplicate,
    Swapped,
    WrongGas,
    NotAName,
    EmptyValue,
    EmptyColumn8,
    // What the boxes show.
    TooLong,
    LineBreak,
    ControlCharacter,
};

// Bytes from `from` to `to` replaced by `with`.
struct Edit {
    qsizetype from = 0, to = 0;
    QByteArray with{};
};

// What mends one mistake: edits in the order of the file, apart.
struct Repair {
    std::vector<Edit> edits;

    QByteArray applied(QByteArrayView bytes) const;
    qsizetype growth() const;
    // Where an offset of the mended file lies in the file before.
    qsizetype before(qsizetype offset) const;
};

struct Problem {
    Code code{};
    Finding::Kind kind{};
    qsizetype offset = -1; // where it starts; -1: the whole file
    bool atCell = false;
    bool atCharacter = false;
    // What is in the file, what the learner then sees, and how to mend it;
    // a problem that changes nothing on screen says only the first.
    QString what{}, effect{}, fix{};
    bool toFix = true;
    // Beside the code, what tells it from others of its code across a
    // repair (a name, a value); empty: its place does.
    QString key{};
    std::optional<Repair> repair{}; // for a mistake that shifts what follows
    std::vector<Problem> follows{};

    QString text() const;
};

// The six gases of rows 2 to 7, as the answer buttons and the practice's gas
// buttons name them.
extern const std::array<QString, gasCount> gasNames;
inline constexpr int lastShownRow = lastGasRow;

// Everything wrong or worth knowing in the file, each problem on its own.
std::vector<Problem> findProblems(const FileView& file);

// The parts of findProblems, in the order they run. A wrong save stands
// alone: nothing else is said of the file.
std::optional<Problem> wrongSave(const FileView& file);
void encodingProblems(const FileView& file, std::vector<Problem>& out);
void structureProblems(const FileView& file, std::vector<Problem>& out);
void gasRowProblems(const FileView& file, std::vector<Problem>& out);
void boxProblems(const FileView& file, std::vector<Problem>& out);

// Text from the file as a terminal may show it: line ends as "↵", other
// control characters as "<1B>", so that no byte of the file reaches the
// terminal as a command.
QString visible(const QString& text);
// The same, cut to `width` columns with "…".
QString quoted(const QString& text, int width = 24);

} // namespace zuvka::check
