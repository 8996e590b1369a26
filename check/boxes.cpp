// What the practice's and the quiz's boxes show of each value: their sizes
// and fonts come from the windows' own tables, so the check says what the
// program draws.
#include "check/fileview.h"
#include "check/problems.h"
#include "check/textwidth.h"
#include "gasdata/readdata.h"
#include "practice/mondai1.h"
#include "quiz/mondai2.h"

#include <QRegularExpression>

#include <cmath>
#include <string_view>

namespace zuvka::check {
namespace {

// Lines of the renderer's text boxes are this many ems apart (IPAPGothic
// and MS PGothic at 12 pt: some 18 pixels a line).
constexpr double lineSpacing = 1.15;

struct Box {
    QString where; // as a teacher would name it
    const ElementDef* element;
};

// Looks the element up by its exact name and returns its address in the window's table. A name the
// window lacks gives null, which boxesOf takes as no box to judge.
const ElementDef* element(const WindowDef& window, const QString& name)
{
    for (const ElementDef& e : window.elements) {
        if (QLatin1String(e.name) == name)
            return &e;
    }
    return nullptr;
}

// The boxes that show the cell: headings are row 1, the gases rows 2 to 7.
std::vector<Box> boxesOf(int row, int column)
{
    // The gas rows share one set of boxes, so the row picks just the prefix: row 1, column 3 is
    // Textd3, while column 3 of rows 2 to 7 is Text3.
    const QString prefix = row == 1 ? QStringLiteral("Textd") : QStringLiteral("Text");
    const QString name = prefix + QString::number(column);
    std::vector<Box> boxes;
    if (const ElementDef* e = element(mondai1Def, name))
        boxes.push_back({row == 1      ? QStringLiteral("練習の見出しの枠")
                         : column == 1 ? QStringLiteral("練習の気体名の枠")
                                       : QStringLiteral("練習の値の枠"),
                         e});
    // The quiz shows columns 2 to 7: its name line lies under a blank strip.
    if (column >= 2 && column <= 7) {
        if (const ElementDef* e = element(mondai2Def, name))
            boxes.push_back({row == 1 ? QStringLiteral("クイズの見出しの枠")
                                      : QStringLiteral("クイズのヒントの枠"),
                             e});
    }
    return boxes;
}

// How much of `text` a box shows, in columns of the terminal (a full-width
// character is two), and how much it holds.
struct Fit {
    int perLine, lines, shown, whole;
};

// Lays the text out on a grid of full-width characters, worked out from the box's size and font,
// and counts the columns that land inside it. The result is an estimate, not a measurement with
// the real font.
Fit fit(const QString& text, const ElementDef& box)
{
    const double em = box.style->points * 20; // twips
    Fit f{};
    // A full-width character is one em wide and two columns. At 12 points the em is 240 twips, so
    // a box 2500 twips wide holds 10 of them, 20 columns; a height of 1000 twips gives 1000 / 276,
    // 3 lines.
    f.perLine = int(std::floor(box.c / em)) * 2;
    f.lines = box.style->multiLine ? std::max(1, int(std::floor(box.d / (em * lineSpacing)))) : 1;
    // CR LF stands first in the pattern, so that the pair is taken as one line end and not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    if (!box.style->multiLine) {
        f.whole = displayWidth(QString(text).replace(lineEnd, QStringLiteral(" ")));
        f.shown = std::min(f.whole, f.perLine);
        return f;
    }
    int line = 0;
    for (const QString& paragraph : text.split(lineEnd)) {
        int used = 0;
        ++line;
        // By code points, not QChars, so that a surrogate pair is measured as one character.
        for (const char32_t c : paragraph.toUcs4()) {
            const int w = displayWidth(QString::fromUcs4(&c, 1));
            // A full-width character that finds one column left moves to the next line whole. With
            // 20 columns and 2 lines, 25 full-width characters fall as 10, 10 and 5: whole is 50,
            // shown 40.
            if (used + w > f.perLine) {
                ++line;
                used = 0;
            }
            used += w;
            f.whole += w;
            f.shown += line <= f.lines ? w : 0;
        }
    }
    return f;
}

// Rounds up, so that one hidden half-width character is told as 1 and not 0; 5 columns give 3.
QString fullWidth(int columns)
{
    return QString::number((columns + 1) / 2);
}

bool hasLineEnd(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

// Goes through the cells that reach the screen and adds at most one problem of each code per cell,
// however many boxes show it.
void boxProblems(const FileView& file, std::vector<Problem>& out)
{
    for (int row = 1; row <= std::min(file.records(), lastShownRow); ++row) {
        for (int column = 1; column <= fieldsPerRecord; ++column) {
            const QString& text = file.table().cell(row, column);
            const qsizetype offset = file.cellOffset(row, column);
            // An empty cell has nothing to hide, and a negative offset gives no place in the file
            // to point to.
            if (text.isEmpty() || offset < 0)
                continue;
            const Problem base{.kind = Finding::Kind::Meaning,
                               .offset = offset,
                               .atCell = true,
                               .toFix = false,
                               .key = text};
            QStringList cut;
            QStringList oneLine;
            for (const Box& box : boxesOf(row, column)) {
                const Fit f = fit(text, *box.element);
                if (f.shown < f.whole)
                    cut << QStringLiteral("%1（%2）に見えるのは約 %3 文字分で、残りの約 %4 文字分は"
                                          "隠れます。")
                               .arg(box.where,
                                    f.lines == 1 ? QStringLiteral("1 行")
                                                 : QStringLiteral("1 行 %1 文字で %2 行")
                                                       .arg(fullWidth(f.perLine))
                                                       .arg(f.lines),
                                    fullWidth(f.shown), fullWidth(f.whole - f.shown));
                // Told even when the value fits: a short value with a break gives LineBreak
                // without TooLong.
                if (!box.element->style->multiLine && hasLineEnd(text))
                    oneLine << box.where;
            }
            if (!cut.isEmpty()) {
                Problem p = base;
                p.code = Code::TooLong;
                p.what = QStringLiteral("値が長すぎます（全角で約 %1 文字分）。%2隠れた部分は、枠の"
                                        "中でカーソルを動かさないと見えません。")
                             .arg(fullWidth(displayWidth(text)))
                             .arg(cut.join(QString()));
                out.push_back(std::move(p));
            }
            if (!oneLine.isEmpty()) {
                Problem p = base;
                p.code = Code::LineBreak;
                p.what =
                    QStringLiteral("値の中に改行があります（表計算ソフトの Alt+Enter）。%1は 1 "
                                   "行なので、改行は空白のように見えます。")
                        .arg(oneLine.join(u'と'));
                out.push_back(std::move(p));
            }
            // Tabs and line ends are let through. The first other control character stands for the
            // rest, so a value with several gives one problem.
            const auto control = std::find_if(text.begin(), text.end(), [](QChar c) {
                return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' &&
                       c != u'\t';
            });
            if (control != text.end()) {
                Problem p = base;
                p.code = Code::ControlCharacter;
                p.what = QStringLiteral("見えない制御文字（U+%1）があります。画面には出ません。")
                             .arg(QString::number(control->unicode(), 16)
                                      .toUpper()
                                      .rightJustified(4, u'0'));
                out.push_back(std::move(p));
            }
        }
    }
}

} // namespace zuvka::check
