// The reference table in the main window's frame, checked against the table
// a learner reads: cell texts found by where they are placed, the notes,
// shading, grid, stacking and the tab order.

#include "shell/model/windowmodel.h"
#include "shell/zuvkamain.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace zuvka;

namespace {

// Cell boundaries within the frame; row 0 holds the headings, column 0 the
// gas names, column 7 the notes.
constexpr int columnEdges[] = {240, 1560, 2640, 3600, 4560, 6000, 7080, 8160, 11160};
// One entry more than there are rows: row i runs from rowEdges[i] to rowEdges[i + 1], so the last
// entry only closes row 6. Rows are 600 high throughout, while the column widths vary.
constexpr int rowEdges[] = {480, 1080, 1680, 2280, 2880, 3480, 4080, 4680};
constexpr int columnCount = 8;
constexpr int rowCount = 7;

// What a learner reads in each cell, top to bottom; "/" separates the lines
// of a cell, and a formula's letters from its subscript.
const char* const content[rowCount][columnCount] = {
    {"", "化学式", "色", "におい", "空気と比べた時", "水に対する/溶け方", "集め方", "その他の性質"},
    {"酸　　素", "Ｏ/2", "無色", "なし", "少し重い", "ほとんど/溶けない", "水上置換", ""},
    {"水　　素", "Ｈ/2", "無色", "なし", "とても軽い", "ほとんど/溶けない", "水上置換", ""},
    {"二酸化炭素", "ＣＯ/2", "無色", "なし", "重い", "少し溶ける", "水上置換/下方置換", ""},
    {"アンモニア", "ＮＨ/3", "無色", "刺激臭", "軽い", "とても/よく溶ける", "上方置換", ""},
    {"窒　　素", "Ｎ/2", "無色", "なし", "少し軽い", "ほとんど/溶けない", "水上置換", ""},
    {"塩　　素", "Ｃｌ/2", "黄緑色", "刺激臭", "重い", "少し溶ける", "下方置換", ""},
};

// Takes direct children of Frame1 and keeps the order of the window definition, which the stacking
// test reads as front to back. The pointers refer to the definition's own elements, not to copies.
std::vector<const ElementDef*> frameElements()
{
    std::vector<const ElementDef*> out;
    for (const ElementDef& e : zuvkamainDef().elements) {
        // An element without a parent has a null name there, which strcmp must not be given.
        if (e.parent && std::strcmp(e.parent, "Frame1") == 0)
            out.push_back(&e);
    }
    return out;
}

// Searches the whole window, not just the frame, and returns the first match or null. Callers
// verify the pointer before using it; that a name has only one match is checked in the stacking
// test.
const ElementDef* find(const char* name)
{
    for (const ElementDef& e : zuvkamainDef().elements) {
        if (std::strcmp(e.name, name) == 0)
            return &e;
    }
    return nullptr;
}

// The value most elements share, the first of them on a tie.
template <class Value> Value mostCommon(const std::vector<Value>& values)
{
    // What an empty list returns: a value-initialised Value, such as 0.
    Value best{};
    std::ptrdiff_t count = 0;
    for (const Value& v : values) {
        // The strict comparison keeps the earlier value on a tie: in {9.0, 7.5, 9.0, 7.5} both
        // occur twice, and 9.0 stays. Doubles are compared exactly, so sizes must be stored
        // identically to count together.
        if (std::ranges::count(values, v) > count) {
            best = v;
            count = std::ranges::count(values, v);
        }
    }
    return best;
}

// Both edges are excluded, so a position on a grid line belongs to no cell and none belongs to
// two: column 0 takes 241 to 1559. Since edges[i + 1] is read, i must stay below the index of the
// last edge.
bool strictlyInside(int v, const int* edges, int i)
{
    return edges[i] < v && v < edges[i + 1];
}

// The labels whose top left corner lies strictly inside a cell, top first.
std::vector<const ElementDef*> labelsIn(int row, int column)
{
    std::vector<const ElementDef*> out;
    for (const ElementDef* e : frameElements()) {
        // Only the corner decides. A label that reaches into the next cell still counts for the
        // cell it starts in.
        if (e->kind == Kind::Label && strictlyInside(e->a, columnEdges, column) &&
            strictlyInside(e->b, rowEdges, row))
            out.push_back(e);
    }
    // Sorting by height first and then from the left gives reading order. Callers rely on it:
    // labels[0] is the first line or a formula's letters, and labels[1] the second line or the
    // subscript, which lies lower.
    std::ranges::sort(
        out, [](auto* x, auto* y) { return std::pair(x->b, x->a) < std::pair(y->b, y->a); });
    return out;
}

// Formats a colour for readable comparison, padded to six hex digits, so 0xC000 becomes "#00C000"
// and not "#C000". A colour that is not set gives "system".
QString colourName(Colour c)
{
    return c ? QStringLiteral("#%1").arg(*c, 6, 16, QLatin1Char('0')).toUpper()
             : QStringLiteral("system");
}

} // namespace

// Each test checks the window definition through the helpers above, without painting anything.
// Where a slot has a partner ending in _data, Qt Test runs the partner first and then calls the
// slot once for each row it added, with QFETCH reading that row's values.
class ReferenceTableTest : public QObject {
    Q_OBJECT

private slots:
    void cellsHoldTheirTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("texts");
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columnCount; ++c) {
                const QString cell = QString::fromUtf8(content[r][c]);
                // Row and column in the tag keep repeated texts such as 無色 apart. An empty cell
                // needs its own case, because splitting an empty string gives a list with one
                // empty entry, which would never equal the empty list found for a cell without
                // labels.
                QTest::addRow("%d,%d %s", r, c, qPrintable(cell))
                    << r << c << (cell.isEmpty() ? QStringList() : cell.split(u'/'));
            }
        }
    }
    void cellsHoldTheirTexts()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QStringList, texts);
        const auto labels = labelsIn(row, column);
        QStringList found;
        for (const ElementDef* e : labels)
            found << QString::fromUtf8(e->text);
        // Compares number, order and wording at once. On a mismatch QCOMPARE leaves the function,
        // so the loop below can count on one or two labels as the table states.
        QCOMPARE(found, texts);

        const int rowTop = rowEdges[row];
        // The heading of column 1 is an ordinary single text, so row 0 is left out.
        const bool formula = row > 0 && column == 1;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const ElementDef& e = *labels[i];
            // One line 240 below the row's top, two at 120 and 360; a
            // subscript 80 below its letters.
            const int offset = formula              ? (i == 0 ? 240 : 320)
                               : labels.size() == 1 ? 240
                                                    : (i == 0 ? 120 : 360);
            // For hydrogen, row 2 starts at 1680: the letters of its formula are expected at 1920
            // and the subscript at 2000, while the two lines on solubility are at 1800 and 2040.
            QCOMPARE(e.b - rowTop, offset);
            QCOMPARE(e.kind, Kind::Label);
            if (e.style->align == Align::Left) {
                // As large as its text: the renderer measures it.
                QVERIFY2(e.style->autoSize, e.name);
            } else {
                // A label that is not left-aligned carries a fixed box, so its extent can be
                // checked here. It must not be empty and must end short of the next grid lines:
                // for the heading in column 1, before 2640 and 1080.
                QVERIFY2(!e.style->autoSize, e.name);
                QVERIFY2(e.c > 0 && e.d > 0, e.name);
                QVERIFY2(e.a + e.c < columnEdges[column + 1] && e.b + e.d < rowEdges[row + 1],
                         e.name);
            }
        }
    }

    // Headings are listed with fixed values. For the gas rows the expected place and size are
    // worked out from the labels themselves, so those rows check that a column agrees with itself,
    // while colour and alignment are still fixed.
    void labelsFollowTheirColumnsLook_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("centred");
        // Headings: each with its own place and size.
        QTest::addRow("化学式") << "Label2" << 1680 << "#00C000" << 9.75 << true;
        QTest::addRow("色") << "Label4" << 2760 << "#00C000" << 9.75 << true;
        QTest::addRow("におい") << "Label5" << 3720 << "#00C000" << 9.0 << true;
        QTest::addRow("空気と比べた時") << "Label7" << 4680 << "#00C000" << 9.0 << false;
        QTest::addRow("水に対する") << "Label8" << 6120 << "#00C000" << 9.0 << false;
        QTest::addRow("溶け方") << "Label46" << 6120 << "#00C000" << 9.0 << false;
        QTest::addRow("集め方") << "Label11" << 7200 << "#00C000" << 9.0 << true;
        QTest::addRow("その他の性質") << "Label12" << 8880 << "#00C000" << 9.0 << true;
        // Gas rows: every text in its column's colour, at the left edge and
        // size most of the column's texts share, or moved and smaller where
        // it must to fit its cell (as painted: tst_reftable_qt); a subscript
        // after its letters and smaller.
        for (int c = 0; c < columnCount - 1; ++c) {
            // One entry for each gas row, taken from the first label of the cell, so second lines
            // and subscripts do not influence the column's common value. Column 7 is left out
            // because its notes are text boxes and its gas rows have no labels.
            std::vector<int> lefts;
            std::vector<double> sizes;
            for (int r = 1; r < rowCount; ++r) {
                const auto labels = labelsIn(r, c);
                // at() throws if a cell has no label, where [] would read past the end.
                lefts.push_back(labels.at(0)->a);
                sizes.push_back(labels.at(0)->style->points);
            }
            // A second pass is needed because the common values are known only once the whole
            // column has been collected.
            for (int r = 1; r < rowCount; ++r) {
                const auto labels = labelsIn(r, c);
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    const ElementDef& e = *labels[i];
                    // A subscript is measured against the letters beside it instead of the column,
                    // so its size may not exceed theirs.
                    const bool sub = c == 1 && i == 1;
                    QTest::addRow("%d,%d %s", r, c, e.text)
                        << QString::fromLatin1(e.name) << (sub ? labels[0]->a : mostCommon(lefts))
                        << QString(c <= 1 ? "#0000C0" : "#000000")
                        << (sub ? labels[0]->style->points : mostCommon(sizes)) << false;
                }
            }
        }
    }
    void labelsFollowTheirColumnsLook()
    {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(QString, colour);
        QFETCH(double, points);
        QFETCH(bool, centred);
        const ElementDef* e = find(qPrintable(name));
        QVERIFY(e);
        QCOMPARE(colourName(e->style->fore), colour);
        QCOMPARE(e->style->align, centred ? Align::Center : Align::Left);
        // 1080 is where the first gas row starts, so anything above it is a heading and must match
        // exactly. Below it, a label that differs from its column in place or size has only its
        // size limited here; everyLabelLiesInOneCell covers where it starts.
        if (e->b < rowEdges[1]) { // a heading: its own place and size
            QCOMPARE(e->a, left);
            QCOMPARE(e->style->points, points);
        } else if (e->a != left || e->style->points != points) {
            // Moved or shrunk to fit its cell; never larger than its column's.
            QVERIFY2(e->style->points <= points, qPrintable(QString::number(e->style->points)));
        }
        QVERIFY(!e->style->back); // labels are transparent
        QVERIFY(!e->style->bold);
    }

    // A label may only start strictly inside a cell, never on a line, and a
    // centred box stays inside its cell.
    void everyLabelLiesInOneCell()
    {
        // Cells share no position, so a label is counted once at most. The sum therefore equals
        // the number of labels in the frame only if each of them starts inside some cell.
        int found = 0;
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columnCount; ++c)
                found += int(labelsIn(r, c).size());
        }
        const auto all = frameElements();
        QCOMPARE(found, int(std::ranges::count(all, Kind::Label, &ElementDef::kind)));
        // The count follows from the content table: 8 texts in the headings, 9 in each gas row
        // from oxygen to nitrogen, and 8 for chlorine, whose solubility and collection take one
        // line each: 8 + 5 * 9 + 8.
        QCOMPARE(found, 61);
    }

    // Texts are compared whole, so line breaks count too: most notes end in one, Text1 has none,
    // and Text3 also has one in the middle of a word.
    void notesAreQuoted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addRow("酸素") << "Text1" << 1
                              << QStringLiteral(
                                     "物質を燃やすはたらきがある。空気の約２０％をしめる。"
                                     "二酸化マンガンに過酸化水素水を加えると発生する。");
        QTest::addRow("水素") << "Text2" << 2
                              << QStringLiteral("よく燃える。空気燃焼して水を生じる。"
                                                "空気と混じると爆発する。"
                                                "亜鉛にうすい塩酸を加えると発生する。\r\n");
        QTest::addRow("二酸化炭素") << "Text3" << 3
                                    << QStringLiteral("石灰水を白くにごらせる。石灰石にうす\r\n"
                                                      "い塩酸を加えると発生する。酸性。\r\n");
        QTest::addRow("アンモニア")
            << "Text4" << 4
            << QStringLiteral("水でしめらせた赤色リトマス紙を近づけると、青色に変わる。"
                              "アルカリ性。アンモニア水を加熱すると発生する。\r\n");
        QTest::addRow("窒素") << "Text5" << 5 << QStringLiteral("空気の約８０％をしめる。\r\n");
        QTest::addRow("塩素") << "Text6" << 6
                              << QStringLiteral(
                                     "漂白作用がある。さらし粉に塩酸を加えると発生する。\r\n");
    }
    // The expected box comes from the edges: column 7 is 11160 - 8160 = 3000 wide and a row 600
    // high, so Text1 in row 1 must be at 8160, 1080 and measure 3015 by 615.
    void notesAreQuoted()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(QString, text);
        const ElementDef* e = find(qPrintable(name));
        QVERIFY(e);
        QCOMPARE(e->kind, Kind::TextBox);
        QCOMPARE(QString::fromUtf8(e->text), text);
        // 15 larger than the cell, so the border lies on the grid lines.
        QCOMPARE(e->rect(), QRect(columnEdges[7], rowEdges[row], 3000 + 15, 600 + 15));
        const Style& s = *e->style;
        QCOMPARE(colourName(s.back), QStringLiteral("#FFFFFF"));
        QVERIFY(!s.fore);
        QCOMPARE(s.points, 9.0);
        QCOMPARE(s.border, Border::Single);
        QVERIFY(s.multiLine);
        QVERIFY(!s.readOnly);
        QVERIFY(!(e->flags & startsHidden));
        // The role must be present and name the heading of the notes column.
        QVERIFY(e->role && QString::fromUtf8(e->role).contains(u"その他の性質"));
    }

    // Cells are given by their first and last edge index. The two-point form of QRect matters:
    // right() and bottom() then return exactly the second point, whereas a rectangle built from
    // width and height would give one less.
    void shadingIsFifteenLargerThanItsCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("cells"); // columns and rows, as edge indices
        QTest::addColumn<QString>("colour");
        QTest::addRow("ground") << "Shape46" << QRect(QPoint(0, 0), QPoint(8, 7)) << "#FFFFFF";
        QTest::addRow("headings") << "Shape21" << QRect(QPoint(0, 0), QPoint(8, 1)) << "#E0E0E0";
        QTest::addRow("gas names") << "Shape22" << QRect(QPoint(0, 1), QPoint(1, 7)) << "#E0E0E0";
        QTest::addRow("色 of chlorine")
            << "Shape19" << QRect(QPoint(2, 6), QPoint(3, 7)) << "#C0FFC0";
        QTest::addRow("weight of hydrogen")
            << "Shape4" << QRect(QPoint(4, 2), QPoint(5, 3)) << "#FFFFC0";
        QTest::addRow("smell of ammonia")
            << "Shape1" << QRect(QPoint(3, 4), QPoint(4, 5)) << "#FFFFC0";
        QTest::addRow("smell of chlorine")
            << "Shape2" << QRect(QPoint(3, 6), QPoint(4, 7)) << "#FFFFC0";
        QTest::addRow("solubility of ammonia")
            << "Shape3" << QRect(QPoint(5, 4), QPoint(6, 5)) << "#FFFFC0";
    }
    void shadingIsFifteenLargerThanItsCells()
    {
        QFETCH(QString, name);
        QFETCH(QRect, cells);
        QFETCH(QString, colour);
        const ElementDef* e = find(qPrintable(name));
        QVERIFY(e);
        QCOMPARE(e->kind, Kind::Rectangle);
        // For Shape19, columns 2 to 3 and rows 6 to 7 give 2640 to 3600 and 4080 to 4680, so the
        // expected rectangle starts at 2640, 4080 and measures 975 by 615.
        const int x0 = columnEdges[cells.left()], x1 = columnEdges[cells.right()];
        const int y0 = rowEdges[cells.top()], y1 = rowEdges[cells.bottom()];
        QCOMPARE(e->rect(), QRect(x0, y0, x1 - x0 + 15, y1 - y0 + 15));
        QVERIFY(e->style->filled);
        QCOMPARE(colourName(e->style->back), colour);
        QVERIFY(!e->style->fore); // window-text outline
        QCOMPARE(e->style->penWidth, 1);
    }

    // Seven rows have six boundaries between them and eight columns have seven. The index i + 1
    // skips the outer edge at 0, and the loops stop before the last edge. Names are matched to
    // boundaries by their position in the arrays, as their numbers have gaps.
    void gridLinesLieOnTheInnerBoundaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QLine>("line");
        const char* const across[] = {"Line1", "Line11", "Line12", "Line13", "Line14", "Line15"};
        for (int i = 0; i < 6; ++i) {
            const int y = rowEdges[i + 1];
            QTest::addRow("%s", across[i]) << across[i] << QLine(240, y, 11160, y);
        }
        const char* const down[] = {"Line2", "Line3", "Line4", "Line5", "Line7", "Line8", "Line10"};
        for (int i = 0; i < 7; ++i) {
            const int x = columnEdges[i + 1];
            QTest::addRow("%s", down[i]) << down[i] << QLine(x, 480, x, 4680);
        }
        // From the table's corner to the first crossing of the grid.
        QTest::addRow("diagonal") << "Line17" << QLine(240, 480, 1560, 1080);
    }
    void gridLinesLieOnTheInnerBoundaries()
    {
        QFETCH(QString, name);
        QFETCH(QLine, line);
        const ElementDef* e = find(qPrintable(name));
        QVERIFY(e);
        QCOMPARE(e->kind, Kind::Line);
        // QLine compares start and end separately, so a line drawn in the opposite direction would
        // not match.
        QCOMPARE(e->line(), line);
        QVERIFY(!e->style->fore);
        QCOMPARE(e->style->penWidth, 1);
    }

    void stackingPutsNotesOnTopAndTheGroundAtTheBottom()
    {
        const auto all = frameElements();
        // Notes, labels, lines and shapes: the 14 lines are 6 across, 7 down and the diagonal.
        // This check must come first, since the index arithmetic with size() - 8 below is unsigned
        // and would wrap on a shorter list.
        QCOMPARE(all.size(), std::size_t(6 + 61 + 14 + 8));
        QStringList top, bottom;
        for (std::size_t i = 0; i < 6; ++i)
            top << QString::fromLatin1(all[i]->name);
        for (std::size_t i = all.size() - 8; i < all.size(); ++i)
            bottom << QString::fromLatin1(all[i]->name);
        QCOMPARE(top, QStringList({"Text6", "Text5", "Text4", "Text3", "Text2", "Text1"}));
        // Shape46 spans the whole table, so it has to come last; further forward it would cover
        // the shading listed after it.
        QCOMPARE(bottom, QStringList({"Shape21", "Shape19", "Shape22", "Shape1", "Shape2", "Shape3",
                                      "Shape4", "Shape46"}));
        // Between notes and shapes, labels and lines may come in any order, but nothing else may
        // stand there.
        for (std::size_t i = 6; i < all.size() - 8; ++i) {
            QVERIFY2(all[i]->kind == Kind::Label || all[i]->kind == Kind::Line, all[i]->name);
            QCOMPARE(all[i]->tab, -1);
        }
        // Every name once in the window; everything within the frame.
        const QRect frame(0, 0, 11415, 5175);
        QStringList names;
        for (const ElementDef& e : zuvkamainDef().elements)
            names << QString::fromLatin1(e.name);
        // removeDuplicates returns how many entries it dropped. Unique names matter to the other
        // tests, because find() stops at the first match.
        QCOMPARE(names.removeDuplicates(), 0);
        // contains() accepts points on the rectangle's own edge, so positions up to 11414 and 5174
        // pass.
        for (const ElementDef* e : all) {
            // A line by its end points, a label sized by its text by its corner.
            const bool ok = e->kind == Kind::Line
                                ? frame.contains(e->line().p1()) && frame.contains(e->line().p2())
                            : e->style->autoSize ? frame.contains(e->rect().topLeft())
                                                 : frame.contains(e->rect());
            QVERIFY2(ok, e->name);
        }
    }

    // The notes are expected from the top row down, the reverse of their stacking order, so the
    // tab order cannot be read off the order of the elements.
    void tabGoesFromTheButtonsThroughTheNotes()
    {
        const WindowModel model(zuvkamainDef());
        const std::vector<QString> expected{"Command8", "Command1", "Text1", "Text2",
                                            "Text3",    "Text4",    "Text5", "Text6"};
        QCOMPARE(model.tabChain(), expected);
        QCOMPARE(model.firstFocus(), QStringLiteral("Command8"));
        for (int i = 1; i <= 6; ++i)
            QVERIFY(!model.covered(QStringLiteral("Text%1").arg(i)));
    }
};

// Runs with a QCoreApplication and so without a display, which suffices because only the
// definition and its model are examined. The moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(ReferenceTableTest)
#include "tst_reftable.moc"
