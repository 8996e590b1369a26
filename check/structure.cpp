// The fields and lines: the reader does not look at lines, a record is the
// next eight fields, so a line of other than eight shifts every later record.
#include "check/fileview.h"
#include "check/problems.h"
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"

#include <algorithm>

namespace zuvka::check {
namespace {

const auto structure = Finding::Kind::Structure;

// One line of values, as a spreadsheet shows it.
struct Line {
    // Indexes, not pointers. linesOf gives each line at least one field, which valuesEnd and
    // fieldAt rely on when they take the last or the first.
    std::size_t first, count; // in FileView::fields()
};

// Right means eight values, whatever they hold; Other is a wrong count that none of the three
// known ways of saving explains.
enum class Separators { Right, Tabs, WideCommas, Padded, Other };

std::vector<Line> linesOf(const FileView& file)
{
    std::vector<Line> lines;
    const auto& fields = file.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A line opens at the field that is first on its line, so the very first field must have
        // onLine 1; otherwise back() below would be called on an empty vector.
        if (fields[i].onLine == 1)
            lines.push_back({i, 0});
        ++lines.back().count;
    }
    return lines;
}

const Field& fieldAt(const FileView& file, std::size_t i)
{
    return file.fields()[i].field;
}

// Where the line's values end: at its line end, or the end of the file.
qsizetype valuesEnd(const FileView& file, const Line& line)
{
    return fieldAt(file, line.first + line.count - 1).end;
}

QByteArrayView lineBytes(const FileView& file, const Line& line)
{
    const qsizetype from = fieldAt(file, line.first).begin;
    return file.bytes().sliced(from, valuesEnd(file, line) - from);
}

// The offsets of the CP932 full-width comma "，" (81 43) in `bytes`.
std::vector<qsizetype> wideCommas(QByteArrayView bytes, qsizetype base)
{
    std::vector<qsizetype> at;
    // Steps by whole characters: a two-byte character ending in 81 followed by the letter C (43)
    // would look like a full-width comma to a plain byte search.
    for (qsizetype i = 0; i < bytes.size(); i += cp932CharWidth(bytes, i)) {
        if (cp932CharAt(bytes, i) == u'，')
            at.push_back(base + i);
    }
    return at;
}

// True also for a line with no more than `from` values, as the loop then has nothing to look at.
bool emptyFrom(const FileView& file, const Line& line, std::size_t from)
{
    for (std::size_t i = line.first + from; i < line.first + line.count; ++i) {
        if (!fieldAt(file, i).value.isEmpty())
            return false;
    }
    return true;
}

// A line holding only "" has a quoted value and is not blank, nor is the empty value between the
// last line end and the end of the file.
bool isBlank(const FileView& file, const Line& line)
{
    const Field& f = fieldAt(file, line.first);
    return line.count == 1 && !f.quoted && f.value.isEmpty() && f.ends != Field::End::File;
}

// Fields are split at "," alone, so each other separator in a line hides one value. One field with
// 7 tabs makes 1 + 7 = 8, and so does a mixed line of 4 fields and 4 tabs. Any other sum is left
// as Other.
Separators separatorsOf(const FileView& file, const Line& line)
{
    if (line.count == std::size_t(fieldsPerRecord))
        return Separators::Right;
    const QByteArrayView bytes = lineBytes(file, line);
    if (line.count < std::size_t(fieldsPerRecord)) {
        const auto tabs = std::size_t(std::count(bytes.begin(), bytes.end(), '\t'));
        if (tabs > 0 && line.count + tabs == std::size_t(fieldsPerRecord))
            return Separators::Tabs;
        if (line.count + wideCommas(bytes, 0).size() == std::size_t(fieldsPerRecord))
            return Separators::WideCommas;
    } else if (emptyFrom(file, line, std::size_t(fieldsPerRecord))) {
        return Separators::Padded;
    }
    return Separators::Other;
}

// The edits that give a line eight values.
void mendLine(const FileView& file, const Line& line, Separators kind, Repair& repair)
{
    // Each branch adds its edits from left to right, as Repair requires, so callers must also pass
    // the lines in file order.
    const qsizetype from = fieldAt(file, line.first).begin;
    const QByteArrayView bytes = lineBytes(file, line);
    if (kind == Separators::Tabs) {
        // A tab can be looked for byte by byte, because the second byte of a CP932 character is
        // never below 40.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\t')
                repair.edits.push_back({from + i, from + i + 1, ","});
        }
    } else if (kind == Separators::WideCommas) {
        for (const qsizetype at : wideCommas(bytes, from))
            repair.edits.push_back({at, at + 2, ","});
    } else if (line.count > std::size_t(fieldsPerRecord)) {
        // Everything after the eighth value goes, its comma included, whether empty or not: a line
        // of ten values loses the ninth and tenth even if they hold text.
        repair.edits.push_back(
            {fieldAt(file, line.first + fieldsPerRecord - 1).end, valuesEnd(file, line), {}});
    } else {
        // Missing values are added as empty ones at the end of the line: five values get three
        // commas. Where a value was really left out cannot be told from the line.
        const qsizetype end = valuesEnd(file, line);
        repair.edits.push_back(
            {end, end, QByteArray(qsizetype(fieldsPerRecord) - qsizetype(line.count), ',')});
    }
}

// Expects a line whose count is not eight. The repair puts the later lines back in step, which
// shows what else in the file came only from this shift.
Problem lineProblem(const FileView& file, const Line& line, Separators kind)
{
    const Field& first = fieldAt(file, line.first);
    Problem p{.code = Code::FieldCount, .kind = structure, .offset = first.begin};
    // The line's own bytes serve as the key, since its offset moves when an earlier mistake is
    // mended. Hex keeps bytes that are not valid text distinct.
    p.key = QString::fromLatin1(lineBytes(file, line).toByteArray().toHex());
    p.repair.emplace();
    const auto count = int(line.count);
    if (isBlank(file, line)) {
        p.code = Code::BlankLine;
        // Blank lines all look alike, so only their place can tell them apart.
        p.key.clear();
        const int l = file.lineOf(first.begin);
        // The edit runs to the start of the next line, taking the line end along; removing less
        // would leave the blank line there. The last line has no next one and ends with the file.
        p.repair->edits.push_back(
            {file.lineStart(l),
             l < file.lineCount() ? file.lineStart(l + 1) : file.bytes().size(),
             {}});
        p.what = QStringLiteral("空行があります。");
        p.effect = QStringLiteral("空の値が 1 個読まれ、ここから後の値がすべて 1 つずつずれます。");
        p.fix = QStringLiteral("この行を消してください。");
        return p;
    }
    mendLine(file, line, kind, *p.repair);
    const QString shifts = QStringLiteral("ここから後の値がすべてずれて読まれます。");
    switch (kind) {
    case Separators::Tabs:
        p.what = QStringLiteral("この行は、値と値の間が「,」ではなくタブです。");
        p.effect = QStringLiteral("この行は 1 つの値として読まれ、") + shifts;
        p.fix = QStringLiteral("タブを「,」に置き換えてください。");
        break;
    case Separators::WideCommas:
        p.what = QStringLiteral("この行は、値と値の間が半角の「,」ではなく全角の「，」です。");
        p.effect = QStringLiteral("この行は 1 つの値として読まれ、") + shifts;
        p.fix = QStringLiteral("「，」を半角の「,」に置き換えてください。");
        break;
    case Separators::Padded:
        p.what = QStringLiteral("この行には値が %1 個あり、9 個目から後は空です。").arg(count);
        p.effect = shifts;
        p.fix = QStringLiteral("行の終わりの余分な「,」を消してください。");
        break;
    default:
        if (count > fieldsPerRecord) {
            p.what = QStringLiteral("この行には値が %1 個あります（1 行に 8 個のはずです）。")
                         .arg(count);
            p.effect = shifts;
            p.fix = QStringLiteral("余分な「,」を消してください。値の中に「,」を入れるときは、"
                                   "その値を「\"」で囲みます。");
        } else {
            p.what = QStringLiteral("この行には値が %1 個しかありません（1 行に 8 個のはずです）。")
                         .arg(count);
            p.effect = QStringLiteral("次の行の値がこの件に読まれ、") + shifts;
            p.fix = QStringLiteral("足りない値を入れてください（空の値も「,」で区切ります）。");
        }
    }
    return p;
}

// Every line saved the same wrong way is one mistake of the save.
std::optional<Problem> wholeFileSeparators(const FileView& file, const std::vector<Line>& lines)
{
    std::vector<Line> valued;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(valued),
                 [&](const Line& l) { return !isBlank(file, l) && l.count > 0; });
    // A single line shows no pattern, so it is left to lineProblem.
    if (valued.size() < 2)
        return std::nullopt;
    Separators kind = separatorsOf(file, valued[0]);
    // A spreadsheet pads every line to its widest: one note far right makes
    // every line as long, empty but for the note.
    const std::size_t width = valued[0].count;
    const bool sameWidth =
        std::all_of(valued.begin(), valued.end(), [&](const Line& l) { return l.count == width; });
    // Counts the lines with something beyond the eighth value. Of ten lines with 12 values each,
    // one such line gives 1 * 2 < 10 and the file counts as padded, though separatorsOf alone
    // would call that line Other. With five, 10 < 10 fails, and all lines must agree by
    // themselves.
    const auto notes = std::count_if(valued.begin(), valued.end(), [&](const Line& l) {
        return !emptyFrom(file, l, std::size_t(fieldsPerRecord));
    });
    if (sameWidth && width > std::size_t(fieldsPerRecord) && std::size_t(notes) * 2 < valued.size())
        kind = Separators::Padded;
    else if (!std::all_of(valued.begin(), valued.end(),
                          [&](const Line& l) { return separatorsOf(file, l) == kind; }))
        return std::nullopt;
    if (kind == Separators::Right || kind == Separators::Other)
        return std::nullopt;

    Problem p{.code = Code::WrongSeparators, .kind = structure};
    p.repair.emplace();
    // One repair covers all the lines. For a padded file this also removes the note, since its
    // line too is cut after the eighth value.
    for (const Line& line : valued)
        mendLine(file, line, kind, *p.repair);
    const QString wholeShift = QStringLiteral("見出しも気体の値も、正しい枠には表示されません。");
    if (kind == Separators::Tabs) {
        p.what =
            QStringLiteral("タブ区切りで保存されています（値と値の間が「,」ではなくタブです）。");
        p.effect = QStringLiteral("1 行が 1 つの値として読まれ、") + wholeShift;
        p.fix = QStringLiteral("Excel なら「名前を付けて保存」で「CSV (コンマ区切り)」を選んで"
                               "保存し直してください。");
    } else if (kind == Separators::WideCommas) {
        p.what = QStringLiteral("値と値の間が、半角の「,」ではなく全角の「，」です。");
        p.effect = QStringLiteral("1 行が 1 つの値として読まれ、") + wholeShift;
        p.fix = QStringLiteral("「，」をすべて半角の「,」に置き換えてください（メモ帳の「置換」で"
                               "できます）。");
    } else {
        QString note;
        for (const Line& l : valued) {
            // Stops at the first value found, so only one note is named even if there are more.
            // Index 11 in its line is column 12, which together with the line number makes a cell
            // name such as L5.
            for (std::size_t i = l.first + fieldsPerRecord; i < l.first + l.count && note.isEmpty();
                 ++i) {
                if (!fieldAt(file, i).value.isEmpty())
                    note = QStringLiteral("%1%2 の「%3」")
                               .arg(columnLetters(int(i - l.first) + 1))
                               .arg(file.fields()[l.first].line)
                               .arg(quoted(decodeCp932(fieldAt(file, i).value), 16));
            }
        }
        p.what = QStringLiteral("どの行にも値が %1 個あり、9 個目から後は%2空です。表計算ソフトが、"
                                "いちばん右の書き込みに合わせて、どの行にも空の値を足して保存した"
                                "ものです。")
                     .arg(width)
                     .arg(note.isEmpty() ? QString() : QStringLiteral("、%1のほかは").arg(note));
        p.effect = QStringLiteral("1 行ごとに値が %1 個ずつ多く読まれ、2 行目から後がずれます。")
                       .arg(width - std::size_t(fieldsPerRecord));
        p.fix = QStringLiteral("表計算ソフトで I 列から後を列ごと削除して、保存し直してください。");
    }
    return p;
}

void recordsMidLine(const FileView& file, std::vector<Problem>& out)
{
    const auto& fields = file.fields();
    bool aligned = true;
    for (std::size_t i = 0; i < fields.size() && i < std::size_t(lastShownRow) * fieldsPerRecord;
         i += fieldsPerRecord) {
        const bool startsLine = fields[i].onLine == 1;
        if (!startsLine && aligned) {
            const int record = int(i) / fieldsPerRecord + 1;
            out.push_back({.code = Code::RecordMidLine,
                           .kind = structure,
                           .offset = fields[i].field.begin,
                           .atCell = true,
                           .atCharacter = true,
                           .what = QStringLiteral("%1 件目のレコードが行の途中から始まります"
                                                  "（%1 件目の気体名は「%2」になります）。")
                                       .arg(record)
                                       .arg(quoted(decodeCp932(fields[i].field.value), 20))});
        }
        aligned = startsLine;
    }
}

// What lies after the seventh record changes nothing on screen.
void tail(const FileView& file, std::vector<Problem>& out)
{
    const QByteArrayView rest = file.bytes().sliced(file.shownEnd());
    // Counts LF, CR and CRLF as one line end each: "\r\n\r\n" has 2 LF and 2 CR, less 2 pairs,
    // which makes 2.
    const auto lineEnds = std::count(rest.begin(), rest.end(), '\n') +
                          std::count(rest.begin(), rest.end(), '\r') -
                          qsizetype(rest.count("\r\n"));
    const auto blankOnly = [&](std::initializer_list<char> also) {
        return std::all_of(rest.begin(), rest.end(), [&](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
                   std::find(also.begin(), also.end(), c) != also.end();
        });
    };
    Problem p{.code = Code::Tail, .kind = structure, .offset = file.shownEnd(), .toFix = false};
    // Blanks with at most one line end are the usual end of a file and not worth a note.
    if (rest.isEmpty() || (blankOnly({}) && lineEnds <= 1))
        return;
    if (blankOnly({})) {
        p.what = QStringLiteral("7 件目の後ろに空行が %1 行あります。練習にもクイズにも表示"
                                "されないので、そのままでもかまいません。")
                     .arg(lineEnds);
    } else if (blankOnly({'\x1A'})) {
        p.what =
            QStringLiteral("ファイルの終わりに Ctrl-Z（1A）があります。表示には影響しません。");
    } else {
        p.what = QStringLiteral("8 件目から後にも値があります。練習にもクイズにも表示されません"
                                "（表示するのは 7 件目まで%1です）。")
                     .arg(file.records() > RecordTable::rows
                              ? QStringLiteral("、プログラムが読むのも 22 件目まで")
                              : QString());
    }
    out.push_back(std::move(p));
}

} // namespace

// Looks first for one mistake of the whole save; only without one are the lines judged singly, as
// otherwise every line would repeat it. The checks on values, mid-line records and the tail run in
// either case.
void structureProblems(const FileView& file, std::vector<Problem>& out)
{
    const std::vector<Line> lines = linesOf(file);
    const auto shown = [&](qsizetype offset) { return offset < file.shownEnd(); };

    if (std::optional<Problem> whole = wholeFileSeparators(file, lines)) {
        out.push_back(std::move(*whole));
    } else {
        // Lines are taken in groups that end where a record ends: one record
        // over two lines reads as intended.
        std::size_t groupStart = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const std::size_t end = lines[l].first + lines[l].count;
            // A group goes on until the fields so far make whole records or the lines run out.
            // Lines of 3 and 5 values close at 8 and pass as one record; lines of 7 and 9 close at
            // 16, which is two records, so both are reported.
            if (end % fieldsPerRecord != 0 && l + 1 < lines.size())
                continue;
            const std::size_t first = lines[groupStart].first;
            const bool oneRecord = first % fieldsPerRecord == 0 && end - first == fieldsPerRecord;
            for (std::size_t g = groupStart; g <= l && !oneRecord; ++g) {
                const Line& line = lines[g];
                const Field& f = fieldAt(file, line.first);
                // What follows the last line end is an empty value but not a line, so its count of
                // one is no mistake.
                const bool lastEmpty = g + 1 == lines.size() && line.count == 1 &&
                                       f.ends == Field::End::File && f.value.isEmpty();
                // A quote left open is the mistake there, not the count.
                const bool open = fieldAt(file, line.first + line.count - 1).unterminated;
                // Lines of eight are skipped within a faulty group: they are shifted by another
                // line, not wrong themselves. Lines that start after the last shown record are
                // left to tail().
                if (line.count != std::size_t(fieldsPerRecord) && !lastEmpty && !open &&
                    shown(f.begin))
                    out.push_back(lineProblem(file, line, separatorsOf(file, line)));
            }
            groupStart = l + 1;
        }
    }

    for (const auto& [field, line, onLine] : file.fields()) {
        // Fields come in file order, so the first one past the shown part ends the search.
        if (!shown(field.begin))
            break;
        if (field.unterminated) {
            const qsizetype quote = file.bytes().indexOf('"', field.begin);
            Problem p{.code = Code::Unterminated,
                      .kind = structure,
                      .offset = quote,
                      .atCell = true,
                      .atCharacter = true};
            p.what = QStringLiteral("「\"」で始まる値が閉じられていません。");
            p.effect = QStringLiteral("ファイルの終わりまでが一つの値として読まれます。");
            p.fix =
                QStringLiteral("この「\"」を消すか、値の終わりにもう一つ「\"」を付けてください。");
            // Takes the first of the two ways named above, dropping the opening quote, so that the
            // commas and line ends after it separate values again.
            p.repair = Repair{{{quote, quote + 1, {}}}};
            out.push_back(std::move(p));
        }
        // No repair is attached: the excess is skipped within its own value, so the values after
        // it keep their places.
        if (field.cut)
            out.push_back({.code = Code::LongField,
                           .kind = structure,
                           .offset = field.begin,
                           .atCell = true,
                           .what = QStringLiteral("値が長すぎます（%1 バイト）。読まれるのは先頭の "
                                                  "64 KiB（全角で約 3 万字）までです。")
                                       .arg(field.end - field.begin),
                           .effect = QStringLiteral("残りは読み飛ばされます。"),
                           .fix = QStringLiteral("値を短くしてください。")});
    }
    recordsMidLine(file, out);
    tail(file, out);
}

} // namespace zuvka::check
