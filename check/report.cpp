// The report a teacher reads: the verdict first, then each mistake with what
// follows from it, then what the practice and the quiz will show, all within
// the terminal's width.
#include "check/datacheck.h"
#include "check/fileview.h"
#include "check/problems.h"
#include "check/textwidth.h"
#include "gasdata/readdata.h"

#include <algorithm>

namespace zuvka::check {
namespace {

// Columns of the preview are cut to this width, and cells to this many lines.
constexpr int widestColumn = 24;
constexpr int tallestCell = 3;
// findingText sums up whatever goes beyond this many in one closing line, so a single shifted line
// cannot fill the screen. Of 14 follow-ups, ten are listed and the last line says 4 more.
constexpr int followsListed = 10;

QString place(const Place& p)
{
    if (p.line == 0)
        return QStringLiteral("ファイル全体");
    QString column;
    if (p.column > 0) {
        column = QStringLiteral("%1 列").arg(columnLetters(p.column));
        if (!p.heading.isEmpty())
            column += QStringLiteral("「%1」").arg(quoted(p.heading, 16));
    }
    if (p.character > 0)
        return QStringLiteral("%1 行 %2 文字目").arg(p.line).arg(p.character) +
               (column.isEmpty() ? QString() : QStringLiteral("（%1）").arg(column));
    return QStringLiteral("%1 行目").arg(p.line) + (column.isEmpty() ? QString() : u' ' + column);
}

// `text` wrapped to `width`, its first line after `first`, the others
// indented to line up under the text.
QString paragraph(const QString& first, const QString& text, int width)
{
    const int indent = displayWidth(first);
    // The text keeps at least 20 columns however deep the indent, so a very long `first` pushes
    // lines past `width` instead of leaving no room at all. The indent is counted in display
    // columns, since a full-width character takes up two.
    const QStringList lines = wrapToWidth(text, std::max(20, width - indent));
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += (i == 0 ? first : QString(indent, u' ')) + lines[i] + u'\n';
    return out;
}

QString findingText(const Finding& f, int width)
{
    QString out = paragraph(f.toFix ? QStringLiteral("✗ ") : QStringLiteral("・"),
                            place(f.place) + QStringLiteral(": ") + f.text, width);
    if (f.follows.isEmpty())
        return out;
    out += paragraph(QStringLiteral("    "),
                     QStringLiteral("これを直すと、次の %1 か所も直ります。").arg(f.follows.size()),
                     width);
    for (qsizetype i = 0; i < f.follows.size() && i < followsListed; ++i)
        out +=
            paragraph(QStringLiteral("    － "),
                      place(f.follows[i].place) + QStringLiteral(": ") + f.follows[i].text, width);
    if (f.follows.size() > followsListed)
        out += QStringLiteral("    （ほか %1 か所）\n").arg(f.follows.size() - followsListed);
    return out;
}

// Counts top-level findings only: what stands in `follows` goes away with its cause. Notes are
// mentioned only when nothing is to be fixed, so one mistake and three notes give just the first
// sentence, and the last sentence needs an empty list.
QString verdict(const CheckResult& r)
{
    const auto toFix = std::count_if(r.findings.begin(), r.findings.end(),
                                     [](const Finding& f) { return f.toFix; });
    const auto notes = r.findings.size() - toFix;
    if (toFix)
        return QStringLiteral("直すところが %1 か所あります（「✗」の行）。").arg(toFix);
    if (notes)
        return QStringLiteral("直すところはありません。気をつけることが %1 つあります（「・」の"
                              "行）。")
            .arg(notes);
    return QStringLiteral("直すところはありません。練習とクイズは、このファイルを意図どおりに表示し"
                          "ます。");
}

// Rows of cells, the first column a label repeated in every part: as many
// columns side by side as the width holds, long cells over a few lines.
QString fittedTable(const QList<QStringList>& rows, int width)
{
    // The first row sets the number of columns; a shorter row reads as empty cells through
    // value(), and no rows at all give an empty text.
    const qsizetype columns = rows.value(0).size();
    QList<int> natural(columns, 1);
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < columns; ++c)
            natural[c] = std::max(natural[c], displayWidth(row.value(c)));
    }
    for (int& w : natural)
        w = std::min(w, widestColumn);

    constexpr int indent = 2, separator = 3;
    QString out;
    // Each turn lays out one part of the table. At 80 columns, with labels 10 wide and values 24
    // wide, `used` goes 12, 39, 66; a third value would need 93, so this part takes two and the
    // next starts at the third.
    for (qsizetype first = 1; first < columns;) {
        QList<qsizetype> part{0};
        int used = indent + natural[0];
        for (qsizetype c = first; c < columns && used + separator + natural[c] <= width; ++c) {
            part << c;
            used += separator + natural[c];
        }
        QList<int> widths;
        for (const qsizetype c : part)
            widths << natural[c];
        // The column must be taken even so: with the label alone in the part, `first` would be set
        // back to 1 and the loop would never end.
        if (part.size() == 1) { // one column alone is too wide: narrow it
            part << first;
            widths << std::max(4, width - used - separator);
        }
        first = part.back() + 1;

        for (const QStringList& row : rows) {
            QList<QStringList> cells;
            qsizetype height = 1;
            for (qsizetype i = 0; i < part.size(); ++i) {
                QStringList lines = wrapToWidth(row.value(part[i]), widths[i]);
                // The mark goes on before the clipping, so that the last line kept still fits its
                // column and the separators stay in line.
                if (lines.size() > tallestCell) {
                    lines = lines.first(tallestCell);
                    lines.back() = clipToWidth(lines.back() + u'…', widths[i]);
                }
                height = std::max(height, lines.size());
                cells << lines;
            }
            for (qsizetype l = 0; l < height; ++l) {
                QString line(indent, u' ');
                // The last cell is not padded, which spares the line trailing blanks. A cell with
                // fewer lines than the tallest gives empty text here, padded like the rest.
                for (qsizetype i = 0; i < part.size(); ++i) {
                    const QString text = cells[i].value(l);
                    line += (i ? QStringLiteral(" │ ") : QString()) +
                            (i + 1 < part.size() ? padToWidth(text, widths[i]) : text);
                }
                out += line + u'\n';
            }
        }
        if (first < columns)
            out += u'\n';
    }
    return out;
}

QString preview(const RecordTable& t, int width)
{
    const PreviewRows rows = previewRows(t);
    return paragraph(QString(),
                     QStringLiteral("練習で表示される内容（左は押したボタン。見出しは 1 件目、値は"
                                    "ボタンごとに決まった件の 1〜8 列目。値の中の改行は「↵」）:"),
                     width) +
           fittedTable(rows.practice, width) + u'\n' +
           paragraph(QString(),
                     QStringLiteral("クイズで表示される内容（2〜7 件目から 1 件ずつ出題され、答えは"
                                    " 1 列目、ヒントは 2〜7 列目。8 列目は出ません）:"),
                     width) +
           fittedTable(rows.quiz, width);
}

} // namespace

// Row r goes with gasNames[r - 2], so names and rows must stay in step. The practice label comes
// from the button, not from the file: a gas entered in the wrong row thus shows up beside the
// button that will display it.
PreviewRows previewRows(const RecordTable& t)
{
    PreviewRows rows;
    QStringList headings{QStringLiteral("見出し")};
    for (int column = 1; column <= fieldsPerRecord; ++column)
        headings << visible(t.cell(1, column));
    rows.practice << headings;
    for (int row = 2; row <= lastShownRow; ++row) {
        QStringList cells{gasNames[std::size_t(row - 2)]};
        for (int column = 1; column <= fieldsPerRecord; ++column)
            cells << visible(t.cell(row, column));
        rows.practice << cells;
    }

    headings = QStringList{QStringLiteral("答え")};
    for (int column = 2; column <= 7; ++column)
        headings << visible(t.cell(1, column));
    rows.quiz << headings;
    for (int row = 2; row <= lastShownRow; ++row) {
        const QString& name = t.cell(row, 1);
        // The name is compared as it was read, before visible() changes it, so one extra space or
        // line break is enough to mark the row.
        const bool answerable = std::find(gasNames.begin(), gasNames.end(), name) != gasNames.end();
        QStringList cells{(answerable ? QString() : unanswerable) + visible(name)};
        for (int column = 2; column <= 7; ++column)
            cells << visible(t.cell(row, column));
        rows.quiz << cells;
    }
    return rows;
}

QString reportText(const CheckResult& result, int width)
{
    width = std::max(width, 80);
    // Path and reason are filled in by one arg() call, so a "%2" within the path is not taken for
    // a placeholder. Nothing else of the result is used here.
    if (result.status == CheckResult::CannotOpen)
        return QStringLiteral("「%1」を開けません。%2\n").arg(visible(result.path), result.reason);

    QString out = verdict(result) + u'\n' +
                  paragraph(QStringLiteral("（調べたファイル: "),
                            QStringLiteral("「%1」）").arg(visible(result.path)), width);
    if (!result.findings.isEmpty())
        out += u'\n';
    for (const Finding& f : result.findings)
        out += findingText(f, width);
    if (result.preview && result.table)
        out += u'\n' + preview(*result.table, width);
    return out;
}

} // namespace zuvka::check
