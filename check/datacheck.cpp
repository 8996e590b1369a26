/*
 * Reads a data file the way the program does and writes up, in Japanese, what would show wrongly.
 * checkDataFile loads the bytes and hands them to a Checker, whose passes over encoding, table,
 * structure and meaning add findings to one shared CheckResult; the table must be read before the
 * meaning is checked. Findings start as byte offsets, which Lines turns into line and column.
 * reportText then groups the findings under three headings and adds a preview drawn from the same
 * table, so it needs a result whose file could be opened.
 */
#include "check/datacheck.h"

#include "check/textwidth.h"
#include "gasdata/cp932.h"
#include "gasdata/fieldreader.h"
#include "gasdata/readdata.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <vector>

namespace zuvka::check {
namespace {

// In the order of the records: index 0 belongs to record 2, as record 1 holds the headings.
// checkMeaning relies on that distance of 2 both to find the expected name and to tell where a
// misplaced one goes.
const std::array<QString, 6> gasNames = {
    QStringLiteral("酸素"),       QStringLiteral("水素"), QStringLiteral("二酸化炭素"),
    QStringLiteral("アンモニア"), QStringLiteral("窒素"), QStringLiteral("塩素"),
};
constexpr int lastShownRow = 7;
constexpr int fieldsRead = RecordTable::rows * fieldsPerRecord;

const QString howToSave = QStringLiteral(
    "Shift_JIS で保存し直してください（メモ帳なら「名前を付けて保存」で文字コード「ANSI」、"
    "Excel なら「CSV UTF-8」ではなく「CSV (コンマ区切り)」）。"
    "「zuvka-check --to-cp932 元のファイル 新しいファイル」でも変換できます。");

// Where each line of the file begins; a line ends at LF, CR LF or CR, as the
// reader's line ends do.
class Lines {
public:
    // starts_ begins with 0 and grows in file order, which the search in line() needs. For the
    // bytes a, CR, LF, b it becomes 0 and 3.
    explicit Lines(QByteArrayView bytes)
    {
        starts_.push_back(0);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // Steps onto the LF, so that CR LF ends one line and not two.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            if (bytes[i] == '\n' || bytes[i] == '\r')
                starts_.push_back(i + 1);
        }
    }

    int line(qsizetype offset) const
    {
        return int(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin());
    }
    // Counted in bytes from 1, not in characters, so a two-byte kanji moves the column on by 2.
    int column(qsizetype offset) const { return int(offset - starts_[line(offset) - 1] + 1); }

private:
    std::vector<qsizetype> starts_;
};

// Keeps just a view of the bytes and a reference to the result; the caller must hold both until
// run() returns.
class Checker {
public:
    Checker(QByteArrayView bytes, qint64 size, CheckResult& result)
        : bytes_(bytes), size_(size), lines_(bytes), result_(result)
    {
    }

    void run()
    {
        checkEncoding();
        readTable();
        checkStructure();
        checkMeaning();
    }

private:
    void add(Finding::Kind kind, qsizetype offset, bool withColumn, const QString& text,
             bool toFix = true)
    {
        const int line = offset < 0 ? 0 : lines_.line(offset);
        const int column = offset < 0 || !withColumn ? 0 : lines_.column(offset);
        result_.findings.push_back({kind, line, column, text, toFix});
    }

    // A file found to be UTF-8 gets one finding and ends the pass; going on would list place after
    // place of the same mistake.
    void checkEncoding()
    {
        const auto kind = Finding::Kind::Encoding;
        if (bytes_.startsWith("\xEF\xBB\xBF")) {
            add(kind, 0, true,
                QStringLiteral("UTF-8 の BOM（EF BB BF）で始まっています。このファイルは UTF-8 で"
                               "保存されていて、日本語はすべて文字化けします。") +
                    howToSave);
            return;
        }
        // Plain ASCII is valid UTF-8 as well, so the UTF-8 test is made only when a byte above
        // 0x7F is there.
        const auto nonAscii =
            std::find_if(bytes_.begin(), bytes_.end(), [](char c) { return c & 0x80; });
        if (nonAscii != bytes_.end()) {
            // Stateless makes a sequence broken off at the end an error instead of a rest kept for
            // the next call. decode() does its work when its result becomes a QString, so the
            // conversion must come before hasError().
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            (void)QString(utf8.decode(bytes_));
            if (!utf8.hasError()) {
                add(kind, nonAscii - bytes_.begin(), true,
                    QStringLiteral("UTF-8 で保存されています（最初の日本語はここ）。"
                                   "このままでは日本語がすべて文字化けします。") +
                        howToSave);
                return;
            }
        }
        constexpr int listed = 10;
        int bad = 0;
        // Moves by whole characters: the second byte of a pair, taken as a first one, could give
        // false findings.
        for (qsizetype i = 0; i < bytes_.size(); i += cp932CharWidth(bytes_, i)) {
            if (cp932CharAt(bytes_, i) != u'\uFFFD')
                continue;
            // bad goes on counting past the ten that are listed: 13 unreadable places give ten
            // findings and a last one that tells of 3 more.
            if (++bad <= listed) {
                QString hex;
                for (qsizetype j = i; j < i + cp932CharWidth(bytes_, i); ++j)
                    hex +=
                        QStringLiteral(" %1").arg(uchar(bytes_[j]), 2, 16, QChar(u'0')).toUpper();
                add(kind, i, true,
                    QStringLiteral("Shift_JIS（CP932）として読めないバイト%1 があります。"
                                   "画面には「\uFFFD」と出ます。")
                        .arg(hex));
            }
        }
        if (bad > listed)
            add(kind, -1, false,
                QStringLiteral("読めないバイトはほかにも %1 か所あります。").arg(bad - listed));
    }

    // Exactly what the program reads, with where each cell's field starts.
    void readTable()
    {
        result_.table = std::make_shared<RecordTable>();
        qint16 nrec = 0;
        // The callback gets row and column counted from 1, while the slots count from 0: row 2,
        // column 3 goes to slot 1 * 8 + 3 - 1 = 10.
        fillTable(*result_.table, nrec, bytes_, [this](int row, int column, const Field& field) {
            cellStart_[std::size_t((row - 1) * fieldsPerRecord + column - 1)] = field.begin;
        });
        result_.records = nrec;
    }

    qsizetype cellStart(int row, int column) const
    {
        return cellStart_[std::size_t((row - 1) * fieldsPerRecord + column - 1)];
    }

    void checkStructure()
    {
        const auto kind = Finding::Kind::Structure;
        if (size_ > maxReadBytes)
            add(kind, -1, false,
                QStringLiteral("ファイルが大きすぎます（%1 バイト）。読まれるのは先頭の %2 "
                               "バイトだけです。")
                    .arg(size_)
                    .arg(maxReadBytes));

        // The fields of the 22 records that are read, and how many follow.
        std::vector<Field> fields;
        FieldReader reader(bytes_);
        qsizetype total = 0;
        // Runs to the end even though 176 fields at most are kept, because the total gives the
        // number of records in the file.
        while (!reader.atEnd()) {
            Field field = reader.next();
            if (total++ < fieldsRead)
                fields.push_back(std::move(field));
        }

        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& field = fields[i];
            const int record = int(i) / fieldsPerRecord + 1;
            // Points at the quote itself, which need not be the first byte of the field.
            if (field.unterminated)
                add(kind, bytes_.indexOf('"', field.begin), true,
                    QStringLiteral("「\"」で始まる値が閉じられていません。ファイルの終わりまでが"
                                   "一つの値（%1 件目の %2 列目）として読まれます。")
                        .arg(record)
                        .arg(i % fieldsPerRecord + 1));
            if (field.cut)
                add(kind, field.begin, false,
                    QStringLiteral("値が長すぎます（%1 バイト）。先頭の %2 バイトまでが読まれ、"
                                   "残りは読み飛ばされます。")
                        .arg(field.end - field.begin)
                        .arg(maxFieldBytes));
        }
        checkLines(fields);

        // Rounded up, so that a record begun counts as one: 177 fields are 23 records.
        const qsizetype records = (total + fieldsPerRecord - 1) / fieldsPerRecord;
        if (records > RecordTable::rows) {
            // A second reader passes over the 176 fields that are read and so stops where the
            // first ignored record starts.
            FieldReader again(bytes_);
            for (int i = 0; i < fieldsRead; ++i)
                again.next();
            add(kind, again.position(), false,
                QStringLiteral("レコードが %1 件あります。読み込まれるのは 22 件までで、ここから"
                               "後の %2 件は無視されます。")
                    .arg(records)
                    .arg(records - RecordTable::rows));
        }
        if (records > lastShownRow)
            add(kind, -1, false,
                QStringLiteral("8 件目から後のレコードは、練習にもクイズにも表示されません。"),
                false);
    }

    // Line structure does not count for the reader: a record is the next eight
    // fields. A line of other than eight fields shifts every later record,
    // unless lines together make whole records (one record over two lines).
    void checkLines(const std::vector<Field>& fields)
    {
        const auto kind = Finding::Kind::Structure;
        struct Line {
            std::size_t first, count;
        };
        std::vector<Line> lines;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i == 0 || fields[i - 1].ends != Field::End::Comma)
                lines.push_back({i, 0});
            ++lines.back().count;
        }

        // Lines are taken in groups that end where a record ends.
        std::size_t groupStart = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const std::size_t end = lines[l].first + lines[l].count;
            // Lines of 3, 5 and 8 fields end at 3, 8 and 16, which makes two groups: the first two
            // lines, then the third. The last line closes its group wherever it ends.
            if (end % fieldsPerRecord != 0 && l + 1 < lines.size())
                continue;
            const std::size_t first = lines[groupStart].first;
            // Lines that together hold exactly one record are not reported for their counts. Lines
            // of 7 and 8 fields end at 15 and make no such record, so the line of 7 is reported.
            const bool splitRecord = first % fieldsPerRecord == 0 && end - first == fieldsPerRecord;
            for (std::size_t g = groupStart; g <= l; ++g)
                reportLine(fields, lines[g].first, lines[g].count, splitRecord,
                           g + 1 == lines.size());
            groupStart = l + 1;
        }

        // Where records stop beginning at the start of a line.
        bool aligned = true;
        // Told where the records come loose, and again only after some record has started a line.
        // Lines of 7, 8 and 8 fields put record 2 at index 8, the second field of the second line;
        // record 3 is off too but adds no finding.
        for (std::size_t i = 0; i < fields.size(); i += fieldsPerRecord) {
            const bool startsLine = i == 0 || fields[i - 1].ends != Field::End::Comma;
            if (!startsLine && aligned) {
                const int record = int(i) / fieldsPerRecord + 1;
                add(kind, fields[i].begin, true,
                    QStringLiteral("%1 件目のレコードが行の途中から始まります。ここから後の"
                                   "レコードはずれて読まれます（%1 件目の 1 列目は「%2」）。")
                        .arg(record)
                        .arg(clipToWidth(decodeCp932(fields[i].value), 20)));
            }
            aligned = startsLine;
        }
    }

    void reportLine(const std::vector<Field>& fields, std::size_t first, std::size_t count,
                    bool splitRecord, bool last)
    {
        const auto kind = Finding::Kind::Structure;
        const Field& field = fields[first];
        // The blank line is tested first, because its one empty value would otherwise be reported
        // as a line with 1 value instead of 8.
        if (count == 1 && !field.quoted && field.value.isEmpty() &&
            field.ends != Field::End::File) {
            // A blank line after the last value shifts no record, so it is a notice and not
            // something to fix.
            const bool atEnd = first + 1 == fields.size() && last;
            add(kind, field.begin, false,
                atEnd ? QStringLiteral(
                            "空行があります（ファイルの最後なので、表示には影響しません）。")
                      : QStringLiteral("空行があります。空の値が一つ読まれ、ここから後のレコードが"
                                       "ずれます。"),
                !atEnd);
            return;
        }
        if (count == std::size_t(fieldsPerRecord) || splitRecord)
            return;
        // An empty value alone on the last line, ended by the file itself, has nothing after it to
        // shift.
        if (last && field.ends == Field::End::File && count == 1 && field.value.isEmpty())
            return;
        add(kind, field.begin, false,
            QStringLiteral("この行には値が %1 個あります（1 行に 8 個のはずです）。"
                           "「,」の数を確かめてください。")
                .arg(count));
    }

    void checkMeaning()
    {
        const auto kind = Finding::Kind::Meaning;
        const RecordTable& table = *result_.table;
        const int records = result_.records;
        if (records < lastShownRow)
            add(kind, -1, false,
                QStringLiteral("レコードが %1 件しかありません。見出しと 6 種類の気体で 7 件の"
                               "はずです。")
                    .arg(records));
        for (int column = 1; column <= fieldsPerRecord && records >= 1; ++column) {
            if (table.cell(1, column).isEmpty())
                add(kind, placeOf(1, column), false,
                    QStringLiteral("見出し（1 件目）の %1 列目が空です。").arg(column));
        }
        for (int row = 2; row <= std::min(records, lastShownRow); ++row) {
            const QString& name = table.cell(row, 1);
            const QString& expected = gasNames[std::size_t(row - 2)];
            if (name != expected) {
                QString text = QStringLiteral("%1 件目の 1 列目は「%2」のはずですが、「%3」です。"
                                              "クイズで正解できず、練習のボタンとも合いません。")
                                   .arg(row)
                                   .arg(expected, clipToWidth(name, 20));
                // A name that belongs to another gas gets its proper place told: 窒素 is at index 4,
                // so record 6.
                const auto other = std::find(gasNames.begin(), gasNames.end(), name);
                if (other != gasNames.end())
                    text += QStringLiteral("「%1」は %2 件目に置いてください。")
                                .arg(name)
                                .arg(other - gasNames.begin() + 2);
                add(kind, placeOf(row, 1), false, text);
            }
            for (int column = 2; column <= fieldsPerRecord; ++column) {
                if (table.cell(row, column).isEmpty())
                    add(kind, placeOf(row, column), false,
                        QStringLiteral("%1 件目（%2）の %3 列目（%4）が空です。")
                            .arg(row)
                            .arg(name, QString::number(column), table.cell(1, column)));
            }
        }
        // Added whatever the file holds, so even a file with nothing to fix has a finding.
        add(kind, -1, false,
            QStringLiteral("8 列目（%1）は練習でだけ表示され、クイズには出ません。")
                .arg(table.cell(1, 8)),
            false);
    }

    // The count of records can exceed the 22 rows of the table, hence the smaller of the two. The
    // -1 makes add() speak of the whole file.
    qsizetype placeOf(int row, int column) const
    {
        return row >= 1 && row <= std::min(result_.records, int(RecordTable::rows))
                   ? cellStart(row, column)
                   : -1;
    }

    QByteArrayView bytes_;
    qint64 size_;
    Lines lines_;
    CheckResult& result_;
    // -1 marks a cell that was not read; a 0 would point at the first byte of the file.
    std::array<qsizetype, fieldsRead> cellStart_ = [] {
        std::array<qsizetype, fieldsRead> unread;
        unread.fill(-1);
        return unread;
    }();
};

} // namespace

CheckResult checkDataFile(const QString& path)
{
    CheckResult result;
    result.path = path;
    const DataFileBytes file = loadDataFile(path);
    if (!file.result) {
        result.status = CheckResult::CannotOpen;
        result.reason = file.result.reason;
        return result;
    }
    Checker(file.bytes, file.size, result).run();
    // Notices do not count, so a file with notices alone is still Clean.
    const bool toFix = std::any_of(result.findings.begin(), result.findings.end(),
                                   [](const Finding& f) { return f.toFix; });
    result.status = toFix ? CheckResult::ToFix : CheckResult::Clean;
    return result;
}

namespace {

QString place(const Finding& f)
{
    if (f.line == 0)
        return QStringLiteral("ファイル全体");
    if (f.column == 0)
        return QStringLiteral("%1 行目").arg(f.line);
    return QStringLiteral("%1 行 %2 バイト目").arg(f.line).arg(f.column);
}

// One line of a value for the preview: line ends inside it shown as "↵".
QString shown(const QString& text, int width)
{
    // CR LF is replaced first; after the single characters it would show as two arrows.
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("↵"))
        .replace(u'\n', u'↵')
        .replace(u'\r', u'↵');
    return clipToWidth(flat, width);
}

// Goes over the rows twice, since a column's width is known only once its widest cell has been
// met. Widths are in terminal columns, so that full-width and half-width text line up; the last
// cell of a row is left unpadded.
QString table(const QList<QStringList>& rows)
{
    QList<int> widths;
    for (const QStringList& row : rows) {
        for (int c = 0; c < row.size(); ++c) {
            if (c == widths.size())
                widths << 0;
            widths[c] = std::max(widths[c], displayWidth(row[c]));
        }
    }
    QString out;
    for (const QStringList& row : rows) {
        QString line = QStringLiteral("  ");
        for (int c = 0; c < row.size(); ++c)
            line += (c ? QStringLiteral(" │ ") : QString()) +
                    (c + 1 < row.size() ? padToWidth(row[c], widths[c]) : row[c]);
        out += line + u'\n';
    }
    return out;
}

// Goes through rows 1 to 7 even when fewer records were read.
QString preview(const RecordTable& t)
{
    constexpr int width = 24;
    QString out =
        QStringLiteral("練習で表示される内容（1〜7 件目の 1〜8 列目。長い値は %1 桁で切って"
                       "「…」、値の中の改行は「↵」）:\n")
            .arg(width);
    QList<QStringList> rows;
    for (int row = 1; row <= 7; ++row) {
        QStringList cells{row == 1 ? QStringLiteral("見出し") : QString::number(row)};
        for (int column = 1; column <= fieldsPerRecord; ++column)
            cells << shown(t.cell(row, column), width);
        rows << cells;
    }
    out += table(rows);

    out += QStringLiteral("\nクイズで表示される内容（ヒントは 2〜7 列目、答えは 1 列目）:\n");
    rows.clear();
    QStringList headings{QStringLiteral("答え")};
    for (int column = 2; column <= 7; ++column)
        headings << shown(t.cell(1, column), width);
    rows << headings;
    for (int row = 2; row <= 7; ++row) {
        QStringList cells{shown(t.cell(row, 1), width)};
        for (int column = 2; column <= 7; ++column)
            cells << shown(t.cell(row, column), width);
        rows << cells;
    }
    out += table(rows);
    return out;
}

} // namespace

// Needs result.table unless the file could not be opened, a case that returns first.
QString reportText(const CheckResult& result)
{
    if (result.status == CheckResult::CannotOpen)
        return QStringLiteral("「%1」を開けません。%2\n").arg(result.path, result.reason);

    QString out = QStringLiteral("「%1」を調べました。\n").arg(result.path);
    const std::pair<Finding::Kind, QString> kinds[] = {
        {Finding::Kind::Encoding, QStringLiteral("文字コード")},
        {Finding::Kind::Structure, QStringLiteral("ファイルの形")},
        {Finding::Kind::Meaning, QStringLiteral("内容")},
    };
    int toFix = 0;
    for (const auto& [kind, title] : kinds) {
        QString lines;
        for (const Finding& f : result.findings) {
            if (f.kind != kind)
                continue;
            lines +=
                QStringLiteral("  %1%2: %3\n")
                    .arg(f.toFix ? QStringLiteral("✗ ") : QStringLiteral("・"), place(f), f.text);
            toFix += f.toFix;
        }
        out += QStringLiteral("\n%1:\n").arg(title) +
               (lines.isEmpty() ? QStringLiteral("  問題ありません。\n") : lines);
    }
    out += u'\n' + preview(*result.table) + u'\n';
    out += toFix
               ? QStringLiteral("直すところが %1 か所あります（「✗」の行）。\n").arg(toFix)
               : QStringLiteral("直すところはありません。練習とクイズは、このファイルを意図どおりに"
                                "表示します。\n");
    return out;
}

} // namespace zuvka::check
