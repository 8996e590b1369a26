// The reference table and the About window as the renderer draws them:
// colours and grid lines probed in the grabbed main window, the note boxes
// scrolled with the text cursor, and the About window's keys and modality.

#include "shell/program/program.h"
#include "shell/qt/controls.h"
#include "shell/qt/look.h"
#include "tests/qt/qtsupport.h"
#include "tests/support/fixtures.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

using namespace zuvka;
using namespace zuvka::test;

namespace {

// Twips, measured from the frame's corner. Cell c of a row spans columnEdges[c] to columnEdges[c +
// 1], so nine edges bound eight columns and eight edges bound seven rows. Row 0 holds the headings
// and column 0 the gas names.
constexpr int columnEdges[] = {240, 1560, 2640, 3600, 4560, 6000, 7080, 8160, 11160};
constexpr int rowEdges[] = {480, 1080, 1680, 2280, 2880, 3480, 4080, 4680};
// Frame1's place in the client area, in pixels.
const QPoint frameOrigin(px(120), px(240));

// The alpha byte is zero here, as in the other colour constants below, so a direct comparison
// needs a pixel value without alpha: qRgb(0, 0, 0) is 0xff000000 and would not match.
constexpr QRgb black = 0x000000;

// A point in the frame, given in twips, as a pixel of the client area.
QPoint at(int x, int y)
{
    // The frame's place and the offset inside it are turned into pixels separately and then added,
    // so any rounding happens within the frame, not across it.
    return frameOrigin + QPoint(px(x), px(y));
}

// Near the bottom right corner of a cell, where no text reaches.
QPoint insideCell(int row, int column)
{
    // Rows run from 0 to 6 and columns from 0 to 7, since the edge after the cell is read.
    // insideCell(2, 4) starts from the crossing at (6000, 2280) twips and steps three pixels left
    // and up, off the grid lines.
    return at(columnEdges[column + 1], rowEdges[row + 1]) - QPoint(3, 3);
}

// The visual lines of a note box, as the tops of their cursor rectangles in
// the viewport, top first.
std::vector<QRect> visualLines(QPlainTextEdit* edit)
{
    // Positions on the same visual line share a top, so the first position met with a new top
    // stands for its line. The rectangles are relative to the viewport and go stale when the box
    // scrolls; callers must ask again after moving the cursor.
    std::set<int> tops;
    std::vector<QRect> lines;
    QTextCursor cursor(edit->document());
    // characterCount() includes the document's closing paragraph separator, so the last valid
    // cursor position is one less. The loop runs up to and including it, which makes an empty line
    // after a final line break count, and gives an empty document one line.
    const int end = edit->document()->characterCount() - 1;
    for (int p = 0; p <= end; ++p) {
        cursor.setPosition(p);
        const QRect r = edit->cursorRect(cursor);
        if (tops.insert(r.top()).second)
            lines.push_back(r);
    }
    std::ranges::sort(lines, {}, &QRect::top);
    return lines;
}

// Lines lie at fractional pixels, and a scrolled box may cut one pixel row
// off a line it shows: that line still counts as shown.
bool shownIn(QPlainTextEdit* edit, const QRect& line)
{
    // QRect::bottom() is the last row inside the rectangle, so a line ending exactly at the
    // viewport's edge has bottom() == height - 1. Allowing height, and -1 at the top, grants the
    // one cut row.
    return line.top() >= -1 && line.bottom() <= edit->viewport()->height();
}

int shownLines(QPlainTextEdit* edit, const std::vector<QRect>& lines)
{
    return int(std::ranges::count_if(lines, [edit](const QRect& r) { return shownIn(edit, r); }));
}

} // namespace

// Qt Test pairs each test with the function of the same name ending in _data, and runs init() and
// cleanup() around every data row. Each row therefore starts with a new host, Program and main
// window, and nothing typed, scrolled or resized carries over.
class ReferenceTableQtTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpLikeTheProgram();
        // A failure in initTestCase() makes Qt Test skip the tests, so missing data is reported
        // once here and not as a series of odd mismatches.
        QVERIFY2(QFile::exists(sampleDataPath()), "build zuvka_assets first");
    }

    void init()
    {
        host = testHost();
        host->setDataFilePath(sampleDataPath());
        // The Program is built on a reference to the host, so the host must exist first and
        // outlive it.
        program = std::make_unique<Program>(*host);
        host->openModeless(program->mainWindow());
        main = shown(*host, program->mainWindow());
        QVERIFY(main);
    }

    void cleanup()
    {
        // A failed check returns from its test at once and may leave windows open, so they are
        // closed here, while both the Program and the host still exist.
        for (Window* w : program->windows())
            host->close(*w);
        // The reverse of the order in init(): the Program goes before the host it refers to.
        program.reset();
        host.reset();
        main = nullptr;
    }

    // Every text of the table as painted lies inside its cell, clear of the
    // grid, and a formula's subscript follows its letters: where a text
    // starts further right or is smaller than its column's, this is why.
    void everyTextFitsItsCellAsPainted()
    {
        // An edge belongs to the cell after it: 1560 gives column 1, 1559 column 0. Neither loop
        // looks for the end of its array, so the values must stay below the last edges, 4680 and
        // 11160.
        const auto cellOf = [](const ElementDef& e) {
            int r = 0, c = 0;
            while (rowEdges[r + 1] <= e.b)
                ++r;
            while (columnEdges[c + 1] <= e.a)
                ++c;
            return std::pair(r, c);
        };
        // The row number alone serves as the key, because entries are made for column 1 only.
        QHash<QString, QRect> letters; // by cell, the formula's letters
        int labels = 0;
        for (const ElementDef& e : zuvkamainDef().elements) {
            if (e.kind != Kind::Label || !e.in("Frame1"))
                continue;
            ++labels;
            const QRect painted = labelRect(e, QString::fromUtf8(e.text));
            const auto [r, c] = cellOf(e);
            // Both corners given to QRect are inside it, so moving each by one pixel leaves out
            // the grid lines on all four sides. No frameOrigin is added: the comparison is made in
            // the frame's own coordinates.
            const QRect cell(QPoint(px(columnEdges[c]) + 1, px(rowEdges[r]) + 1),
                             QPoint(px(columnEdges[c + 1]) - 1, px(rowEdges[r + 1]) - 1));
            QVERIFY2(cell.contains(painted), e.text);
            // Below the heading, the first label met in a formula cell is taken as the letters and
            // any later one as a subscript. This relies on the definition listing the letters
            // first.
            if (r > 0 && c == 1) {
                const QString key = QStringLiteral("%1").arg(r);
                if (!letters.contains(key)) {
                    letters.insert(key, painted);
                } else {
                    const QRect l = letters.value(key);
                    // right() is the last column inside the rectangle, so a gap of 1 means the two
                    // touch without overlapping. The accepted range goes from two shared columns
                    // (-1) to five empty ones between them (6).
                    const int gap = painted.left() - l.right();
                    QVERIFY2(gap >= -1 && gap <= 6 && painted.height() < l.height(),
                             qPrintable(QStringLiteral("%1 at %2, height %3, after letters ending "
                                                       "at %4, height %5")
                                            .arg(QString::fromUtf8(e.text))
                                            .arg(painted.left())
                                            .arg(painted.height())
                                            .arg(l.right())
                                            .arg(l.height())));
                }
            }
        }
        // Without the count, a filter that matched no labels would let the loop pass having
        // checked nothing.
        QCOMPARE(labels, 61);
    }

    void cellsShowTheirShading_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QRgb>("colour");
        // Column 0 is left out because the diagonal runs into that cell's bottom right corner,
        // just where insideCell() probes.
        for (int c = 1; c < 8; ++c)
            QTest::addRow("heading %d", c) << insideCell(0, c) << QRgb(0xE0E0E0);
        for (int r = 1; r < 7; ++r)
            QTest::addRow("gas name %d", r) << insideCell(r, 0) << QRgb(0xE0E0E0);
        // Below the corner's diagonal.
        QTest::addRow("corner") << at(300, 1020) << QRgb(0xE0E0E0);
        QTest::addRow("色 of chlorine") << insideCell(6, 2) << QRgb(0xC0FFC0);
        QTest::addRow("weight of hydrogen") << insideCell(2, 4) << QRgb(0xFFFFC0);
        QTest::addRow("smell of ammonia") << insideCell(4, 3) << QRgb(0xFFFFC0);
        QTest::addRow("smell of chlorine") << insideCell(6, 3) << QRgb(0xFFFFC0);
        QTest::addRow("solubility of ammonia") << insideCell(4, 5) << QRgb(0xFFFFC0);
        // The highlight lies behind the text, right up to the lines.
        QTest::addRow("solubility of ammonia, top left")
            << at(6000, 2880) + QPoint(1, 1) << QRgb(0xFFFFC0);
        QTest::addRow("formula of oxygen") << insideCell(1, 1) << QRgb(0xFFFFFF);
        QTest::addRow("色 of hydrogen") << insideCell(2, 2) << QRgb(0xFFFFFF);
        QTest::addRow("weight of chlorine") << insideCell(6, 4) << QRgb(0xFFFFFF);
        QTest::addRow("collecting of ammonia") << insideCell(4, 6) << QRgb(0xFFFFFF);
        QTest::addRow("note of nitrogen") << insideCell(5, 7) << QRgb(0xFFFFFF);
        // The table starts at x = 240 and ends at y = 4680, so this point lies 40 twips to its
        // left and the next one 80 twips below it.
        QTest::addRow("frame around the table") << at(200, 2000) << QRgb(0xC0C0FF);
        QTest::addRow("frame below the table") << at(5000, 4760) << QRgb(0xC0C0FF);
    }
    void cellsShowTheirShading()
    {
        QFETCH(QPoint, point);
        QFETCH(QRgb, colour);
        // QColor built from a QRgb ignores the alpha byte, so the expected values need none, and a
        // mismatch is printed as colours.
        QCOMPARE(QColor(rgb(grabClient(main), point.x(), point.y())), QColor(colour));
    }

    // One pixel wide, in every column and row they cross; the outer border
    // comes from the outlines of the shading.
    void gridLinesAreOnePixelBlack_data()
    {
        QTest::addColumn<bool>("across");
        QTest::addColumn<int>("edge"); // twips
        for (int y : rowEdges)
            QTest::addRow("y %d", y) << true << y;
        for (int x : columnEdges)
            QTest::addRow("x %d", x) << false << x;
    }
    void gridLinesAreOnePixelBlack()
    {
        QFETCH(bool, across);
        QFETCH(int, edge);
        const QImage image = grabClient(main);
        // A horizontal line is probed once in each of the eight columns, a vertical one once in
        // each of the seven rows. The probes sit halfway between edges, away from the crossing
        // lines: for y = 480 the first is at x = (240 + 1560) / 2 = 900.
        const int* crossing = across ? columnEdges : rowEdges;
        const int count = across ? 8 : 7;
        for (int i = 0; i < count; ++i) {
            const int middle = (crossing[i] + crossing[i + 1]) / 2;
            const QPoint p = across ? at(middle, edge) : at(edge, middle);
            const QPoint step = across ? QPoint(0, 1) : QPoint(1, 0);
            const QByteArray where = QByteArray::number(p.x()) + "," + QByteArray::number(p.y());
            QVERIFY2(rgb(image, p.x(), p.y()) == black, where);
            // Together with the check below, this fixes the width: a line two pixels thick would
            // show black on one of its sides.
            QVERIFY2(rgb(image, (p - step).x(), (p - step).y()) != black, where);
            QVERIFY2(rgb(image, (p + step).x(), (p + step).y()) != black, where);
        }
    }

    void theDiagonalCrossesTheCornerCell()
    {
        const QImage image = grabClient(main);
        const QPoint from = at(240, 480), to = at(1560, 1080);
        // The ends, 0 and 1, are left out because the diagonal meets the grid lines there, which
        // are black too.
        for (double t : {0.2, 0.4, 0.6, 0.8}) {
            const QPoint p = from + (to - from) * t;
            bool onLine = false;
            // QPoint rounds the product to whole pixels and the painted line rounds in its own
            // way, so a miss of one row up or down is accepted.
            for (int dy = -1; dy <= 1; ++dy)
                onLine = onLine || rgb(image, p.x(), p.y() + dy) == black;
            QVERIFY2(onLine, qPrintable(QString::number(t)));
            // Shading five pixels below and above shows that the black found is a thin line and
            // not a filled area.
            QCOMPARE(rgb(image, p.x(), p.y() + 5), QRgb(0xE0E0E0));
            QCOMPARE(rgb(image, p.x(), p.y() - 5), QRgb(0xE0E0E0));
        }
        // It ends where the first vertical and horizontal lines cross.
        QCOMPARE(rgb(image, to.x() - 2, to.y() - 1), black);
    }

    void notesShowThreeLinesAndScrollWithTheCursor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Lines are counted as laid out, wrapped ones included, and a text ending in \r\n has an
        // empty last line that counts as well.
        QTest::addColumn<bool>("longer"); // more than three lines
        QTest::addRow("酸素") << "Text1"
                              << QStringLiteral(
                                     "物質を燃やすはたらきがある。空気の約２０％をしめる。"
                                     "二酸化マンガンに過酸化水素水を加えると発生する。")
                              << false;
        QTest::addRow("水素") << "Text2"
                              << QStringLiteral("よく燃える。空気燃焼して水を生じる。"
                                                "空気と混じると爆発する。"
                                                "亜鉛にうすい塩酸を加えると発生する。\r\n")
                              << true;
        QTest::addRow("二酸化炭素") << "Text3"
                                    << QStringLiteral("石灰水を白くにごらせる。石灰石にうす\r\n"
                                                      "い塩酸を加えると発生する。酸性。\r\n")
                                    << false;
        QTest::addRow("アンモニア")
            << "Text4"
            << QStringLiteral("水でしめらせた赤色リトマス紙を近づけると、青色に変わる。"
                              "アルカリ性。アンモニア水を加熱すると発生する。\r\n")
            << true;
        QTest::addRow("窒素") << "Text5" << QStringLiteral("空気の約８０％をしめる。\r\n") << false;
        QTest::addRow("塩素") << "Text6"
                              << QStringLiteral(
                                     "漂白作用がある。さらし粉に塩酸を加えると発生する。\r\n")
                              << false;
    }
    void notesShowThreeLinesAndScrollWithTheCursor()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, longer);
        QWidget* widget = main->view()->widget(name);
        auto* edit = qobject_cast<QPlainTextEdit*>(widget);
        QVERIFY(edit);
        QCOMPARE(dynamic_cast<TextBox*>(widget)->text(), text);
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // Three lines fit, and the box opens at its first.
        auto lines = visualLines(edit);
        QCOMPARE(lines.size() > 3, longer);
        // The distance between two tops is the real line pitch, including any spacing between
        // lines. A box with a single line gives 0 and fails the next check, since there is nothing
        // to measure.
        const int lineHeight = lines.size() > 1 ? lines[1].top() - lines[0].top() : 0;
        QVERIFY(lineHeight > 0);
        // With a pitch of 16 pixels, for example, this and the next check accept a viewport 48 to
        // 63 pixels high: room for three whole lines but not for four.
        QVERIFY(3 * lineHeight <= edit->viewport()->height());
        QVERIFY(4 * lineHeight > edit->viewport()->height());
        QCOMPARE(lines.front().top(), 0);
        QCOMPARE(shownLines(edit, lines), std::min<int>(3, int(lines.size())));

        // The text cursor brings the last line into view, and back.
        clickAt(main, main->view()->mapFromGlobal(edit->mapToGlobal(QPoint(20, 5))));
        QCOMPARE(focused(main), name);
        key(main, Qt::Key_End, Qt::ControlModifier);
        lines = visualLines(edit);
        QCOMPARE(shownLines(edit, lines), std::min<int>(3, int(lines.size())));
        QVERIFY(shownIn(edit, edit->cursorRect()));
        // When the box has scrolled, its first line lies above the viewport and its top is
        // negative. A note of three lines or fewer must not move at all.
        QCOMPARE(lines.front().top() < 0, longer);
        key(main, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(visualLines(edit).front().top(), 0);
        QCOMPARE(program->mainWindow().model().text(name), text);
    }

    // Tab leaves a note box rather than typing into it.
    void tabRunsThroughTheButtonsAndTheNotes()
    {
        QVERIFY(QTest::qWaitForWindowActive(main));
        // The list begins with the focus the window opens with. Eight Tabs over eight stops make
        // nine entries, the last equal to the first, which shows that the round closes.
        QStringList seen{focused(main)};
        for (int i = 0; i < 8; ++i) {
            key(main, Qt::Key_Tab);
            seen << focused(main);
        }
        QCOMPARE(seen, QStringList({"Command8", "Command1", "Text1", "Text2", "Text3", "Text4",
                                    "Text5", "Text6", "Command8"}));
        QCOMPARE(program->mainWindow().model().text("Text6"),
                 QStringLiteral("漂白作用がある。さらし粉に塩酸を加えると発生する。\r\n"));
    }

    // What the learner types stays on screen and in the model, never stored.
    void aNoteTakesTyping()
    {
        QWidget* box = main->view()->widget("Text5");
        clickAt(main, main->view()->mapFromGlobal(box->mapToGlobal(QPoint(20, 5))));
        // The click leaves the text cursor wherever it landed. Ctrl+End moves it behind the final
        // line break, so the letters form a line of their own.
        key(main, Qt::Key_End, Qt::ControlModifier);
        for (char c : {'a', 'b', 'c'})
            QTest::keyClick(main->windowHandle(), c);
        const QString typed = QStringLiteral("空気の約８０％をしめる。\r\nabc");
        QCOMPARE(program->mainWindow().model().text("Text5"), typed);
        QCOMPARE(dynamic_cast<TextBox*>(box)->text(), typed);
        // Closing and opening again must bring back the original text, though the same Program
        // object is still in use.
        host->close(program->mainWindow());
        host->openModeless(program->mainWindow());
        QCOMPARE(program->mainWindow().model().text("Text5"),
                 QStringLiteral("空気の約８０％をしめる。\r\n"));
        main = shown(*host, program->mainWindow());
    }

    void theTableKeepsItsPlaceWhenResized_data()
    {
        QTest::addColumn<QSize>("grow");
        QTest::addRow("larger") << QSize(200, 150);
        QTest::addRow("smaller") << QSize(-300, -200);
    }
    void theTableKeepsItsPlaceWhenResized()
    {
        QFETCH(QSize, grow);
        QWidget* frame = main->view()->widget("Frame1");
        QWidget* note = main->view()->widget("Text1");
        const QRect framePlace = frame->geometry();
        const QRect notePlace = note->geometry();
        QCOMPARE(framePlace, QRect(frameOrigin, QSize(px(11415), px(5175))));
        main->resize(main->size() + grow);
        // The resize may reach the view through later events, so the check retries until it does.
        // From 780 by 457, the rows lead to 980 by 607 and 480 by 257.
        QTRY_COMPARE(main->view()->size(), QSize(780, 457) + grow);
        QCOMPARE(frame->geometry(), framePlace);
        QCOMPARE(note->geometry(), notePlace);
        const QImage image = grabClient(main);
        const QPoint line = at(1560, 1800), fill = insideCell(2, 4);
        // The line's point lies to the left of and above the fill's, so if the fill is inside the
        // grabbed image, both are.
        if (image.rect().contains(fill)) {
            QCOMPARE(rgb(image, line.x(), line.y()), black);
            QCOMPARE(rgb(image, fill.x(), fill.y()), QRgb(0xFFFFC0));
        }
    }

    void aboutPaintsItsFrameAndSeparator_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QRgb>("colour");
        // These are pixels of the About window's client area, not twips, so at() and its frame
        // offset play no part.
        QTest::addRow("outline left") << QPoint(64, 48) << QRgb(0x000080);
        QTest::addRow("outline left inner") << QPoint(65, 48) << QRgb(0x000080);
        QTest::addRow("inside the outline") << QPoint(67, 48) << QRgb(0xC0C0FF);
        QTest::addRow("outline bottom") << QPoint(150, 80) << QRgb(0x000080);
        // The white line lies over the upper pixel of the blue one.
        QTest::addRow("separator white") << QPoint(120, 120) << QRgb(0xFFFFFF);
        QTest::addRow("separator blue") << QPoint(120, 121) << QRgb(0x8080FF);
        QTest::addRow("above the separator") << QPoint(120, 119) << QRgb(0xC0C0FF);
        QTest::addRow("below the separator") << QPoint(120, 122) << QRgb(0xC0C0FF);
        QTest::addRow("separator left end") << QPoint(8, 120) << QRgb(0xFFFFFF);
        QTest::addRow("background") << QPoint(40, 80) << QRgb(0xC0C0FF);
    }
    void aboutPaintsItsFrameAndSeparator()
    {
        QFETCH(QPoint, point);
        QFETCH(QRgb, colour);
        // Opened modeless, so the call returns and the test can grab the window. Through the menu
        // it would block until closed, as in runAbout().
        host->openModeless(program->about());
        TopWindow* about = shown(*host, program->about());
        QVERIFY(about);
        QCOMPARE(QColor(rgb(grabClient(about), point.x(), point.y())), QColor(colour));
    }

    void aboutTextsInDarkBlue()
    {
        host->openModeless(program->about());
        TopWindow* about = shown(*host, program->about());
        QVERIFY(about);
        const QImage image = grabClient(about);
        for (const char* label : {"Label1", "Label2", "Label3"}) {
            const QRect box = pxRect(*program->about().model().element(label).def);
            int ink = 0; // the dark cores of antialiased strokes
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QColor c(rgb(image, x, y));
                    // Pure 0x000080 counts. A pixel blended half with the background 0xC0C0FF is
                    // about 0x6060BF and fails all three upper limits, and black text fails for
                    // want of blue.
                    ink +=
                        c.red() < 0x40 && c.green() < 0x40 && c.blue() >= 0x80 && c.blue() < 0xB0;
                }
            }
            QVERIFY2(ink > 20, label);
        }
    }

    void aboutIsModalOverTheMainWindow()
    {
        // The results are gathered inside About's loop and checked after it. A failing QVERIFY in
        // the lambda would return before top->close() and leave the loop running.
        bool active = false, modal = false, blocked = false;
        QString focus;
        QPoint offCentre;
        runAbout([&](TopWindow* top) {
            active = QTest::qWaitForWindowActive(top);
            modal = top->isModal() && QApplication::activeModalWidget() == top;
            focus = focused(top);
            offCentre = top->geometry().center() - main->geometry().center();
            // A click on the main window's practice button does nothing.
            QSignalSpy opened(host.get(), &QtHost::windowShown);
            // With top as its context, the connection ends when the About window is destroyed. The
            // close is queued so that it runs inside the practice window's own loop.
            connect(host.get(), &QtHost::windowShown, top, [this](const QString& name) {
                if (name == "mondai1") // let a wrongly opened practice end its loop
                    QTimer::singleShot(0, this, [this] { host->close(program->practice()); });
            });
            clickAt(main, centreOf(program->mainWindow(), "Command8"));
            // Gives a wrongly accepted click time to open its window before the spy is read.
            QTest::qWait(20);
            blocked = opened.isEmpty();
            top->close(); // the close box
        });
        QVERIFY(!program->about().isOpen());
        QVERIFY(active);
        QVERIFY(modal);
        QCOMPARE(focus, QStringLiteral("Command1"));
        QVERIFY(blocked);
        QVERIFY(!program->practice().isOpen());
        // Centred to within the width of a window edge.
        QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    void aboutClosesOnEnterAndSpaceOnly_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addRow("Enter") << int(Qt::Key_Return) << true;
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter) << true;
        QTest::addRow("space") << int(Qt::Key_Space) << true;
        QTest::addRow("Esc") << int(Qt::Key_Escape) << false;
        QTest::addRow("Tab") << int(Qt::Key_Tab) << false;
    }
    void aboutClosesOnEnterAndSpaceOnly()
    {
        // This local variable hides the key() helper, so the key is sent through QTest::keyClick
        // instead.
        QFETCH(int, key);
        QFETCH(bool, closes);
        bool active = false, openAfterKey = true;
        QString focusAfter;
        runAbout([&](TopWindow* top) {
            active = QTest::qWaitForWindowActive(top);
            QTest::keyClick(top->windowHandle(), Qt::Key(key));
            QTest::qWait(20);
            openAfterKey = program->about().isOpen();
            // A key that leaves About open must be followed by a close from here, or the loop
            // started by runAbout() would not end.
            if (openAfterKey) {
                focusAfter = focused(top);
                top->close();
            }
        });
        QVERIFY(active);
        QCOMPARE(openAfterKey, !closes);
        if (!closes) // the only stop of the Tab key keeps the focus
            QCOMPARE(focusAfter, QStringLiteral("Command1"));
    }

private:
    // Opens About from the main window's menu; it runs its own loop there, so
    // `during` looks at it from inside and must leave it closed.
    void runAbout(const std::function<void(TopWindow*)>& during)
    {
        bool ran = false;
        // Queued before activate(), which does not return until About has closed; the timer fires
        // once About's own loop handles events. If no window is up by then, `ran` stays false.
        QTimer::singleShot(0, this, [&] {
            if (TopWindow* top = host->topWindow(program->about())) {
                ran = true;
                during(top);
            }
        });
        QSignalSpy shown(host.get(), &QtHost::windowShown);
        host->activate(program->mainWindow(), QStringLiteral("verme"));
        // A failure here returns from runAbout() only, and the calling test goes on. That is why
        // the callers start their flags at values that fail their own checks.
        QVERIFY(ran);
        // value(0) on an empty list yields a default value, so if no window was shown this
        // compares an empty string and fails cleanly.
        QCOMPARE(shown.value(0).value(0).toString(), QStringLiteral("ver"));
        QVERIFY(!program->about().isOpen());
    }

    // Declared before the Program so that, members being destroyed in reverse order, the host
    // outlives it even without cleanup().
    std::unique_ptr<QtHost> host;
    std::unique_ptr<Program> program;
    TopWindow* main = nullptr;
};

QTEST_MAIN(ReferenceTableQtTest)
#include "tst_reftable_qt.moc"
