// The headings and the six gases as the practice and the quiz use them: a
// gas button shows its fixed row, the quiz draws rows 2 to 7 alike and takes
// the answer whose caption equals the row's first value.
#include "check/fileview.h"
#include "check/problems.h"
#include "check/textwidth.h"
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zuvka::check {

const std::array<QString, gasCount> gasNames = gasNamesInRowOrder();

namespace {

const auto meaning = Finding::Kind::Meaning;

QString gasOf(int row)
{
    // Row 1 holds the headings, so row 2 takes index 0. Only rows 2 to 7 may be asked for; another
    // would index outside the array.
    return gasNames[std::size_t(row - 2)];
}

bool isGas(const QString& name)
{
    // The match is exact: a stray space or a half-width letter makes a name no gas, and notAName
    // then explains the difference.
    return std::find(gasNames.begin(), gasNames.end(), name) != gasNames.end();
}

// The bytes of one record, from its first value to the next record's.
std::pair<qsizetype, qsizetype> recordSpan(const FileView& file, int row)
{
    // The span takes in the record's own line end, so cutting it out leaves the next record at the
    // start of its line. The row must have a first field, or the span would start at -1.
    const qsizetype from = file.cellOffset(row, 1);
    const qsizetype next = file.cellOffset(row + 1, 1);
    return {from, next >= 0 ? next : file.shownEnd()};
}

Problem at(const FileView& file, Code code, int row, int column = 1)
{
    // The offset is -1 when no field reached the cell. Callers that may ask for such a cell clear
    // atCell afterwards.
    return {.code = code, .kind = meaning, .offset = file.cellOffset(row, column), .atCell = true};
}

QString rowsText(const std::vector<int>& rows)
{
    QStringList parts;
    for (const int r : rows)
        parts << QStringLiteral("%1 件目").arg(r);
    // Rows 2 and 5 become "2 件目と 5 件目".
    return parts.join(QStringLiteral("と "));
}

// What the answer buttons are not: the character a teacher cannot see.
QString kindOf(char32_t c)
{
    if (c == 0x3000)
        return QStringLiteral("全角スペース");
    // This has to come before the test for ASCII below, which would otherwise call a space a
    // half-width letter or sign.
    if (c == 0x20)
        return QStringLiteral("半角スペース");
    if (c == 0xA0)
        return QStringLiteral("NBSP（改行しないスペース）");
    if (c >= 0xFF61 && c <= 0xFF9F)
        return QStringLiteral("半角カタカナ");
    if (c >= 0x3040 && c <= 0x309F)
        return QStringLiteral("ひらがな");
    if (c >= 0x30A0 && c <= 0x30FF)
        return QStringLiteral("カタカナ");
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF))
        return QStringLiteral("漢字");
    if (c >= 0xFF01 && c <= 0xFF5E)
        return QStringLiteral("全角の英数字・記号");
    if (c < 0x80)
        return QStringLiteral("半角の英数字・記号");
    return QStringLiteral("文字");
}

QString described(char32_t c)
{
    // A space or an unprintable character would show as nothing between the brackets, so for those
    // only the kind and the code are given.
    const QString shown = QChar::isPrint(c) && c != 0x20 && c != 0x3000 && c != 0xA0
                              ? QStringLiteral("の「%1」").arg(QString::fromUcs4(&c, 1))
                              : QString();
    // The code is padded to four digits: 0xA0 becomes "a0", then "A0", then U+00A0.
    return QStringLiteral("%1%2（U+%3）")
        .arg(kindOf(c), shown, QString::number(c, 16).toUpper().rightJustified(4, u'0'));
}

bool isSpaceLike(char32_t c)
{
    // The zero-width space U+200B and the mark U+FEFF count too: they take no room on screen, yet
    // make a name differ from its button.
    return c == 0x20 || c == 0x3000 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0xFEFF;
}

// The look-alike the gas names meet: katakana ニ (アンモニア) and kanji 二
// (二酸化炭素). Returns the other of the pair, or 0.
char32_t lookAlike(char32_t c)
{
    return c == U'ニ' ? U'二' : c == U'二' ? U'ニ' : 0;
}

// What a name looks like, whatever its widths, spaces and look-alikes.
std::u32string looks(const QString& name)
{
    std::u32string out;
    // Compatibility normalization turns half-width katakana into full-width and full-width letters
    // into ASCII. The look-alike is folded to one form on both sides of a comparison, so the
    // result serves for comparing and is not a text to show.
    for (const char32_t c : name.normalized(QString::NormalizationForm_KC).toUcs4()) {
        if (!isSpaceLike(c))
            out += c == U'ニ' ? U'二' : c;
    }
    return out;
}

int editDistance(const std::u32string& a, const std::u32string& b)
{
    // One row of the usual distance table is enough. Before step i, row[j] is the distance between
    // the first i - 1 characters of a and the first j of b. For "ab" and "ac" the row goes 0 1 2,
    // then 1 0 1, then 2 1 1, so the distance is 1.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the value from the row above, one column to the left, which is overwritten before
        // the next column needs it.
        int diagonal = row[0];
        row[0] = int(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            // The three choices are dropping a character of a, adding one of b, and replacing one
            // by the other, which costs nothing when they are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Where the `index`-th character (from 0) of a cell's value lies in the file.
qsizetype characterOffset(const FileView& file, const Field& field, qsizetype index)
{
    const QByteArrayView b = file.bytes();
    qsizetype i = field.begin;
    // Blanks before the value and an opening quote take up bytes in the file, but the index does
    // not count them.
    while (i < field.end && (b[i] == ' ' || b[i] == '\t'))
        ++i;
    if (field.quoted)
        ++i;
    // Each character of the value is taken as one CP932 character of one or two bytes: index 2
    // after two double-byte characters moves 4 bytes on. The end of the field stops the walk if
    // the index is too large.
    for (; index > 0 && i < field.end; --index)
        i += cp932CharWidth(b, i);
    return i;
}

// A first value that no answer button has for its caption.
Problem notAName(const FileView& file, int row)
{
    Problem p = at(file, Code::NotAName, row);
    const QString name = file.table().cell(row, 1);
    p.key = name;
    p.effect = QStringLiteral("クイズでこの件が出ると、どの答えのボタンも正解になりません。");
    // An empty name has no characters to compare, so the gas that belongs in the row is named
    // straight away.
    if (name.isEmpty()) {
        p.what = QStringLiteral("%1 件目の気体名が空です。").arg(row);
        p.fix = QStringLiteral("「%1」と入れてください。").arg(gasOf(row));
        return p;
    }
    // Code points rather than UTF-16 units, so that the positions told are whole characters.
    const QList<uint> chars = name.toUcs4();
    for (const QString& gas : gasNames) {
        // The caller has ruled out an exact match, so equal looks mean that the names differ in
        // widths, spaces or look-alikes, which the loop below points out.
        if (looks(name) != looks(gas))
            continue;
        const QList<uint> right = gas.toUcs4();
        QStringList odd;
        qsizetype first = -1;
        bool halfWidth = false;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const char32_t c = chars[i];
            const bool half = c >= 0xFF61 && c <= 0xFF9F;
            // A character passes if the gas name has it anywhere, not just at the same position,
            // since an extra space shifts all that follow. For アンモ二ア with the kanji, the first
            // three pass and the fourth is told as 漢字 U+4E8C, with the button's カタカナ U+30CB beside
            // it.
            if (!half && !isSpaceLike(c) && right.contains(c))
                continue;
            if (first < 0)
                first = i;
            if (half) {
                // Said once for the whole name; otherwise a name typed in half-width katakana
                // would repeat it for each character.
                if (!std::exchange(halfWidth, true))
                    odd << QStringLiteral("半角カタカナで書かれています");
                continue;
            }
            QString text = QStringLiteral("%1 文字目が%2です").arg(i + 1).arg(described(c));
            if (const char32_t other = lookAlike(c); other && right.contains(other))
                text += QStringLiteral("（答えのボタンは%1）").arg(described(other));
            odd << text;
        }
        p.what = QStringLiteral("気体名「%1」は「%2」と同じに見えますが、%3。")
                     .arg(visible(name), gas, odd.join(u'、'));
        p.fix = QStringLiteral("「%1」と打ち直してください。").arg(gas);
        if (first >= 0) {
            // Relies on a non-empty name having come from a field, as cellField is used without a
            // null test. The place is the first odd character, not the start of the cell.
            p.offset = characterOffset(file, file.cellField(row, 1)->field, first);
            p.atCharacter = true;
        }
        return p;
    }
    // Compares looks, so that widths and spaces do not add to the distance. On a tie the gas that
    // comes first in row order wins.
    const auto closest =
        std::min_element(gasNames.begin(), gasNames.end(), [&](const QString& a, const QString& b) {
            return editDistance(looks(name), looks(a)) < editDistance(looks(name), looks(b));
        });
    // The file's text goes in last, so a percent sign and digit in it are not taken for a place to
    // fill.
    p.what = QStringLiteral("%1 件目の気体名「%2」は、答えのボタンのどれとも違います。")
                 .arg(row)
                 .arg(quoted(name, 20));
    // A slip of a character or two, not another word.
    const std::u32string looked = looks(name);
    // A third of the length may differ, but at least one character: 5 characters allow 1, and 6
    // allow 2. Beyond that the nearest gas would be a guess, so the text names the one this row
    // should hold.
    if (editDistance(looked, looks(*closest)) <= std::max<int>(1, int(looked.size()) / 3))
        p.fix = QStringLiteral("「%1」のつもりなら、そう直してください。").arg(*closest);
    else
        p.fix = QStringLiteral("%1 件目は「%2」のはずです。").arg(row).arg(gasOf(row));
    return p;
}

bool emptyRecord(const FileView& file, int row)
{
    for (int column = 1; column <= fieldsPerRecord; ++column) {
        // A cell that no field reached means that the file ended inside the record. That is not
        // the same as a row of empty values, so it does not count as one to delete.
        if (!file.cellField(row, column) || !file.table().cell(row, column).isEmpty())
            return false;
    }
    return true;
}

// Where the gases that rows 2 to 7 lack have gone.
QString missingGases(const FileView& file, const std::map<QString, std::vector<int>>& rows)
{
    QString out;
    for (const QString& gas : gasNames) {
        if (rows.contains(gas))
            continue;
        int pushed = 0;
        // Looks only past the shown rows, and no further than the records read or the table's end.
        // An extra copy higher up pushes the last gas out here; the first row found is the one
        // told.
        for (int r = lastShownRow + 1; r <= std::min(file.records(), int(RecordTable::rows)); ++r) {
            if (file.table().cell(r, 1) == gas && !pushed)
                pushed = r;
        }
        out += pushed ? QStringLiteral("%1は %2 件目に押し出されて、出題されません。")
                            .arg(gas)
                            .arg(pushed)
                      : QStringLiteral("%1は 2〜7 件目になく、出題されません。").arg(gas);
    }
    return out;
}

// Needs at least two entries in rows, in rising order, as gasRowProblems gathers them. The finding
// is placed at the second copy even when the first is the one to delete.
Problem duplicate(const FileView& file, const QString& gas, const std::vector<int>& rows,
                  const std::map<QString, std::vector<int>>& byName)
{
    // The copy to delete: the one whose going puts every gas in its row.
    const auto rightWithout = [&](int gone) {
        // r is the row a record would move to once `gone` is deleted, and from is where it stands
        // now. With gone at 3, row 2 is compared with its own gas and rows 4 to 8 with the gases
        // of rows 3 to 7.
        int r = 2;
        for (int from = 2; from <= lastShownRow + 1; ++from) {
            if (from == gone)
                continue;
            if (r <= lastShownRow && file.table().cell(from, 1) != gasOf(r))
                return false;
            ++r;
        }
        return true;
    };
    int gone = rows[1];
    QString fix = QStringLiteral("%1 件目を消してください。").arg(rows[1]);
    // The later copy is tried first, so of two neighbouring copies, where deleting either gives
    // the same order, the second goes.
    if (!rightWithout(rows[1])) {
        if (rightWithout(rows[0])) {
            gone = rows[0];
            fix = QStringLiteral("%1 件目を消してください。").arg(rows[0]);
        } else {
            fix = QStringLiteral("どちらかを、足りない気体に直してください。");
        }
    }
    Problem p = at(file, Code::Duplicate, rows[1]);
    p.key = gas;
    p.what = QStringLiteral("「%1」が %2の %3 か所にあります。")
                 .arg(gas, rowsText(rows))
                 .arg(rows.size());
    p.effect =
        QStringLiteral("クイズでは%1がほかの気体の %2 倍出ます。").arg(gas).arg(rows.size()) +
        missingGases(file, byName);
    // A copy in the last shown row has no shown row after it to shift.
    if (gone < lastShownRow)
        p.effect += QStringLiteral("練習のボタンも、%1 件目から後は 1 つずつずれます。").arg(gone);
    p.fix = fix;
    const auto [from, to] = recordSpan(file, gone);
    p.repair = Repair{{{from, to, {}}}};
    return p;
}

// Every gas once, in another order: the quiz is right, the practice's
// buttons show other gases.
Problem swapped(const FileView& file)
{
    // Called only when rows 2 to 7 hold each gas once but not in order. So at least two rows are
    // wrong, and wrong[0] exists.
    std::vector<int> wrong;
    QStringList shows;
    for (int r = 2; r <= lastShownRow; ++r) {
        if (file.table().cell(r, 1) != gasOf(r)) {
            wrong.push_back(r);
            shows << QStringLiteral("「%1」ボタンで%2").arg(gasOf(r), file.table().cell(r, 1));
        }
    }
    Problem p = at(file, Code::Swapped, wrong[0]);
    // When each gas occurs once, two rows out of place must hold each other's gas. With three,
    // each may hold the next one's, which no single exchange puts right, so the whole order is
    // given instead.
    p.what = wrong.size() == 2 ? QStringLiteral("%1 件目と %2 件目の気体が入れ替わっています。")
                                     .arg(wrong[0])
                                     .arg(wrong[1])
                               : QStringLiteral("2〜7 件目の気体の順番が違います。");
    p.effect = QStringLiteral("練習の%1の値が表示されます（クイズの答えは正しく判定されます）。")
                   .arg(shows.join(u'、'));
    p.fix =
        wrong.size() == 2
            ? QStringLiteral("%1 件目と %2 件目を入れ替えてください。").arg(wrong[0]).arg(wrong[1])
            : QStringLiteral("2〜7 件目を、%1の順に並べ替えてください。")
                  .arg(QStringList(gasNames.begin(), gasNames.end()).join(u'、'));
    // The records put in order, each ending in a line end.
    const QByteArrayView b = file.bytes();
    const qsizetype from = recordSpan(file, 2).first, to = recordSpan(file, lastShownRow).second;
    QByteArray ordered;
    // Goes through the gases in button order and fetches the record of each, wherever it stands.
    // The raw bytes are copied, so quotes and encoding stay as they were.
    for (const QString& gas : gasNames) {
        for (int r = 2; r <= lastShownRow; ++r) {
            if (file.table().cell(r, 1) != gas)
                continue;
            const auto [f, t] = recordSpan(file, r);
            ordered += b.sliced(f, t - f);
            // The file's last record may have no line end. Moved forward without one, its last
            // value would run into the next record's name.
            if (!ordered.endsWith('\n') && !ordered.endsWith('\r'))
                ordered += "\r\n";
        }
    }
    p.repair = Repair{{{from, to, ordered}}};
    return p;
}

void headings(const FileView& file, std::vector<Problem>& out)
{
    const QString first = file.table().cell(1, 1);
    // Returns before the empty headings are looked for, because the cells of row 1 are then a
    // gas's values and not headings.
    if (isGas(first)) {
        Problem p{.code = Code::NoHeadingRow, .kind = meaning, .offset = 0};
        p.what = QStringLiteral("1 件目が見出しではなく、「%1」のレコードです（見出しの行が"
                                "ありません）。")
                     .arg(first);
        p.effect = QStringLiteral("練習とクイズの見出しの枠に%1の値が出て、気体は 1 件ずつ前に"
                                  "ずれます。")
                       .arg(first);
        p.fix = QStringLiteral("1 行目に見出しの行を入れてください。");
        // The new row takes CR LF if the file has it anywhere, and LF otherwise. Its letters are
        // ASCII, which has the same bytes in CP932 and UTF-8.
        const bool crlf = file.bytes().contains("\r\n");
        p.repair = Repair{{{0, 0, QByteArray("A,B,C,D,E,F,G,H") + (crlf ? "\r\n" : "\n")}}};
        out.push_back(std::move(p));
        return;
    }
    for (int column = 1; column <= fieldsPerRecord; ++column) {
        if (!file.table().cell(1, column).isEmpty())
            continue;
        Problem p = at(file, Code::EmptyHeading, 1, column);
        p.key = QString::number(column);
        p.what = QStringLiteral("見出しの %1 列が空です。").arg(columnLetters(column));
        // The quiz shows columns 2 to 7; the first and the eighth appear in the practice only.
        p.effect = column >= 2 && column <= 7
                       ? QStringLiteral("練習とクイズで、この見出しの枠が空になります。")
                       : QStringLiteral("練習で、この見出しの枠が空になります。");
        // No field reached this heading, so there is no cell to point at.
        if (p.offset < 0)
            p.atCell = false;
        out.push_back(std::move(p));
    }
}

} // namespace

// Appends to out in a fixed order: the headings, too few records, gases that occur twice, a
// changed order, and then each row by itself. The first steps look at rows 2 to 7 as a whole,
// since a copy or a swap shows only there; the last loop tells what is wrong within a single
// record.
void gasRowProblems(const FileView& file, std::vector<Problem>& out)
{
    const RecordTable& t = file.table();
    const int records = file.records();
    headings(file, out);
    if (records < lastShownRow) {
        QStringList buttons;
        // Lists the buttons left without a record: with 5 records, those of rows 6 and 7. Starting
        // no lower than 2 keeps a file without records from asking for the gas of the heading row.
        for (int r = std::max(records + 1, 2); r <= lastShownRow; ++r)
            buttons << QStringLiteral("「%1」").arg(gasOf(r));
        out.push_back({.code = Code::FewRecords,
                       .kind = meaning,
                       .what = QStringLiteral("レコードが %1 件しかありません（見出しと 6 種類の"
                                              "気体で 7 件のはずです）。")
                                   .arg(records),
                       .effect = QStringLiteral("練習の%1ボタンでは何も表示されず、クイズでこれらの"
                                                "件が出ると、どの答えのボタンも正解になりません。")
                                     .arg(buttons.join(QString()))});
    }

    // Holds exact gas names only, each with its rows in rising order. A misspelt name is left out
    // here and so counts as missing.
    std::map<QString, std::vector<int>> byName;
    for (int r = 2; r <= std::min(records, lastShownRow); ++r) {
        if (isGas(t.cell(r, 1)))
            byName[t.cell(r, 1)].push_back(r);
    }
    for (const auto& [gas, rows] : byName) {
        if (rows.size() > 1)
            out.push_back(duplicate(file, gas, rows, byName));
    }
    // swapped relies on this: it copies a record for each gas found in the shown rows, so a gas
    // that is missing or doubled would lose or repeat a record.
    const bool permuted = byName.size() == gasNames.size() && records >= lastShownRow &&
                          std::all_of(byName.begin(), byName.end(),
                                      [](const auto& e) { return e.second.size() == 1; });
    bool inOrder = true;
    for (int r = 2; r <= lastShownRow; ++r)
        inOrder = inOrder && t.cell(r, 1) == gasOf(r);
    if (permuted && !inOrder)
        out.push_back(swapped(file));

    for (int r = 2; r <= std::min(records, lastShownRow); ++r) {
        const QString& name = t.cell(r, 1);
        if (emptyRecord(file, r)) {
            Problem p = at(file, Code::EmptyRecord, r);
            p.what = QStringLiteral("%1 件目は、値がすべて空のレコードです（表計算ソフトの空の行"
                                    "です）。")
                         .arg(r);
            p.effect = QStringLiteral("練習の「%1」ボタンでは何も表示されず、クイズでこの件が出る"
                                      "と、どの答えのボタンも正解になりません。")
                           .arg(gasOf(r));
            p.fix = QStringLiteral("この行を消してください。");
            const auto [from, to] = recordSpan(file, r);
            p.repair = Repair{{{from, to, {}}}};
            out.push_back(std::move(p));
            // One finding stands for the whole row; without this the empty name and each empty
            // column would be told as well.
            continue;
        }
        if (name != gasOf(r)) {
            // A row that was already part of a duplicate or a swap above gets a finding of its own
            // here too.
            if (isGas(name)) {
                Problem p = at(file, Code::WrongGas, r);
                p.key = name;
                p.what = QStringLiteral("%1 件目は「%2」のはずですが、「%3」です。")
                             .arg(r)
                             .arg(gasOf(r), name);
                p.effect = QStringLiteral("練習の「%1」ボタンで%2の値が表示されます。")
                               .arg(gasOf(r), name);
                out.push_back(std::move(p));
            } else {
                out.push_back(notAName(file, r));
            }
        }
        // Starts at 2 because an empty first value is told by notAName.
        for (int column = 2; column <= fieldsPerRecord; ++column) {
            if (!t.cell(r, column).isEmpty())
                continue;
            Problem p = at(file, column == 8 ? Code::EmptyColumn8 : Code::EmptyValue, r, column);
            // The key is made of name and column, not of the row number, so it does not change
            // when the record moves to another row.
            p.key = name + u'\n' + QString::number(column);
            if (p.offset < 0)
                p.atCell = false;
            // The texts from the file go in together in one call, so a percent sign in one of them
            // cannot be filled by the next.
            p.what = QStringLiteral("%1 件目%2の %3 列「%4」が空です。")
                         .arg(r)
                         .arg(name.isEmpty() ? QString()
                                             : QStringLiteral("（%1）").arg(quoted(name, 20)),
                              columnLetters(column), quoted(t.cell(1, column), 20));
            if (column == 8) {
                // The quiz does not show the eighth column, so an empty one is a remark and not
                // something to mend.
                p.toFix = false;
                p.what +=
                    QStringLiteral("練習で、この値の枠が空になります（クイズには出ません）。");
            } else {
                p.effect = QStringLiteral("練習とクイズで、この値の枠が空になります。");
            }
            out.push_back(std::move(p));
        }
    }
}

} // namespace zuvka::check
