// The program's own windows drawn by the renderer: sizes and places from
// their layout tables, colours and fonts as the learner sees them, covered
// controls that take no clicks, the keyboard, and a whole quiz question
// played through real widgets and real timers.

#include "shell/qt/controls.h"
#include "tests/qt/qtsupport.h"
#include "tests/support/fixtures.h"
#include "tests/support/programwindows.h"
#include "tests/support/scriptedhost.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace zuvka;
using namespace zuvka::test;

// Qt Test runs the slots in the order they are declared here, with init() and cleanup() around
// each data row. Every row therefore gets a new host and program, and windows left open or moved
// by one row do not reach the next.
class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clientSizes_data();
    void clientSizes();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void colours_data();
    void colours();
    void marksInWhite_data();
    void marksInWhite();
    void centred();
    void resizingMovesOnlyTheStatusBar();
    void textFitsItsBox_data();
    void textFitsItsBox();
    void japaneseFont();
    void coveredControlsTakeNoClicks();
    void quizKeyboard();
    void wholeQuestion();
    void soundOnlyWhenChecked_data();
    void soundOnlyWhenChecked();
    // Ends the program, which ends every event loop: keep it last.
    void quitFromTheMenu();

private:
    TopWindow* open(Window& w);
    TopWindow* openQuiz();

    // Declared before the program, which is built on a reference to it: members are destroyed in
    // reverse order, so the host outlives the program here as it does in cleanup().
    std::unique_ptr<QtHost> host;
    std::unique_ptr<Program> program;
    ScriptedSound sound;
};

void TestWindows::initTestCase()
{
    setUpLikeTheProgram();
    // A failure here makes Qt Test skip the whole class, instead of letting each quiz test fail
    // for want of its data.
    QVERIFY2(QFile::exists(sampleDataPath()), "build zuvka_assets first");
}

void TestWindows::init()
{
    host = testHost();
    host->setDataFilePath(sampleDataPath());
    // The sound is a member of the test class and outlives each host, so its log would otherwise
    // carry over from the row before.
    sound.log.clear();
    host->setSound(&sound);
    program = std::make_unique<Program>(*host);
}

void TestWindows::cleanup()
{
    // Once the program has ended there is nothing left to close; quitFromTheMenu() leaves the host
    // in that state.
    if (!host->ended()) {
        for (Window* w : program->windows())
            host->close(*w);
    }
    // The program goes first, while the host it refers to still exists.
    program.reset();
    host.reset();
}

TopWindow* TestWindows::open(Window& w)
{
    return openHeld(*host, w);
}

// Opens the quiz modelessly, so that the call returns and the test can go on clicking. Gives null
// when the window does not show or does not become active in time; key presses need the active
// window, so callers check the result before anything else.
TopWindow* TestWindows::openQuiz()
{
    host->openModeless(program->quiz());
    TopWindow* top = shown(*host, program->quiz());
    return top && QTest::qWaitForWindowActive(top) ? top : nullptr;
}

void TestWindows::clientSizes_data()
{
    addWindowRows();
}

void TestWindows::clientSizes()
{
    QFETCH(QString, window);
    // The sizes as designed, where a window's table is checked against them.
    const QHash<QString, QSize> designed{{"opening", {249, 97}},  {"zuvkamain", {780, 457}},
                                         {"mondai1", {782, 479}}, {"mondai2", {782, 479}},
                                         {"atari", {297, 113}},   {"hazure", {297, 113}},
                                         {"ver", {249, 172}}};
    Window& w = windowNamed(*program, window);
    const QSize client(px(w.def().width), px(w.def().height));
    if (designed.contains(window))
        QCOMPARE(client, designed[window]);
    TopWindow* top = open(w);
    QVERIFY(top);
    QCOMPARE(top->view()->size(), client);
    // Only the menu bar adds to the client area.
    const int menu = top->menuBar() ? top->menuBar()->height() : 0;
    // The window has to grow by the height of the menu bar: without that the bar would take its
    // rows from the client area, and the view would come out smaller than the table says.
    QCOMPARE(top->size(), client + QSize(0, menu));
    QCOMPARE(top->view()->pos(), QPoint(0, menu));
}

void TestWindows::controlsAtTheirPlaces_data()
{
    addWindowRows();
}

void TestWindows::controlsAtTheirPlaces()
{
    QFETCH(QString, window);
    Window& w = windowNamed(*program, window);
    TopWindow* top = open(w);
    QVERIFY(top);
    // Counts the controls compared, since the loop would also pass if it found none.
    int checked = 0;
    for (const ElementDef& e : w.def().elements) {
        if (!isControl(e.kind))
            continue;
        QWidget* widget = top->view()->widget(QString::fromUtf8(e.name));
        QVERIFY2(widget, e.name);
        QRect expected = pxRect(e);
        if (e.kind == Kind::StatusBar) // keeps to the bottom edge at full width
            expected = QRect(0, top->view()->height() - px(e.d), top->view()->width(), px(e.d));
        QCOMPARE(widget->geometry(), expected);
        ++checked;
    }
    // These windows are known to be full of controls, so fewer than four means that the table or
    // isControl() has gone wrong. Other windows may have few or none.
    if (window == "zuvkamain" || window.startsWith("mondai"))
        QVERIFY(checked > 3);
}

// Each row names a window, a point in its client area and the colour expected there. Colours are
// written 0xRRGGBB without alpha; colours() allows for that.
void TestWindows::colours_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    QTest::addRow("main background") << "zuvkamain" << QPoint(3, 3) << QRgb(0xC0C0FF);
    QTest::addRow("main below the frame") << "zuvkamain" << QPoint(300, 370) << QRgb(0xC0C0FF);
    // The 4-pixel edges, centred on the last pixel: two rows show at the
    // bottom and right, three at the top and left.
    const struct {
        const char* window;
        // `back` fills the window, and `shade` is the colour of its right and bottom edges; the
        // top and left edges are 0xE0E0E0 in both windows.
        QRgb back, shade;
        // The corners where a light edge crosses a shaded one. The two windows differ: the light
        // line lies on top in atari, the shaded one in hazure.
        QRgb bottomLeft, topRight;
    } feedback[] = {{"atari", 0xFF8080, 0xC00000, 0xE0E0E0, 0xE0E0E0},
                    {"hazure", 0x8080FF, 0x0000C0, 0x0000C0, 0x0000C0}};
    for (const auto& f : feedback) {
        const QString w = QString::fromLatin1(f.window);
        QTest::addRow("%s background", f.window) << w << QPoint(110, 105) << f.back;
        // The client area is 297 pixels wide, so its last column is 296. Columns 296 and 295 show
        // the edge and 294 is already background, which pins the width of the line as well as its
        // colour.
        QTest::addRow("%s right edge", f.window) << w << QPoint(296, 50) << f.shade;
        QTest::addRow("%s right edge inner", f.window) << w << QPoint(295, 50) << f.shade;
        QTest::addRow("%s inside right edge", f.window) << w << QPoint(294, 50) << f.back;
        // The same at the bottom: of 113 rows, 112 and 111 belong to the edge.
        QTest::addRow("%s bottom edge", f.window) << w << QPoint(150, 112) << f.shade;
        QTest::addRow("%s bottom edge inner", f.window) << w << QPoint(150, 111) << f.shade;
        QTest::addRow("%s top edge", f.window) << w << QPoint(150, 0) << QRgb(0xE0E0E0);
        // Row 2 is the third and last row that the top edge covers.
        QTest::addRow("%s top edge inner", f.window) << w << QPoint(150, 2) << QRgb(0xE0E0E0);
        QTest::addRow("%s left edge", f.window) << w << QPoint(0, 50) << QRgb(0xE0E0E0);
        QTest::addRow("%s left edge inner", f.window) << w << QPoint(2, 50) << QRgb(0xE0E0E0);
        // Where two edges meet, the later line lies beneath.
        QTest::addRow("%s bottom left", f.window) << w << QPoint(0, 112) << f.bottomLeft;
        QTest::addRow("%s top right", f.window) << w << QPoint(296, 0) << f.topRight;
    }
    QTest::addRow("splash top") << "opening" << QPoint(100, 0) << QRgb(0xE0E0E0);
    QTest::addRow("splash left") << "opening" << QPoint(0, 50) << QRgb(0xE0E0E0);
    // The splash is 249 by 97. Its right edge shows one column, 248, with background at 247, while
    // its bottom edge shows two rows, 96 and 95.
    QTest::addRow("splash right") << "opening" << QPoint(248, 50) << QRgb(0x808080);
    QTest::addRow("splash inside right") << "opening" << QPoint(247, 50) << QRgb(0xC0C0FF);
    QTest::addRow("splash bottom") << "opening" << QPoint(100, 96) << QRgb(0x808080);
    QTest::addRow("splash bottom inner") << "opening" << QPoint(100, 95) << QRgb(0x808080);
    QTest::addRow("splash background") << "opening" << QPoint(40, 80) << QRgb(0xC0C0FF);
    // The rounded outline: two pixels on the box's edge, none in its corner.
    QTest::addRow("outline left") << "opening" << QPoint(64, 48) << QRgb(0x000080);
    QTest::addRow("outline left inner") << "opening" << QPoint(65, 48) << QRgb(0x000080);
    QTest::addRow("outline inside") << "opening" << QPoint(67, 48) << QRgb(0xC0C0FF);
    QTest::addRow("outline top") << "opening" << QPoint(140, 16) << QRgb(0x000080);
    QTest::addRow("outline corner") << "opening" << QPoint(64, 16) << QRgb(0xC0C0FF);
}

void TestWindows::colours()
{
    QFETCH(QString, window);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    TopWindow* top = open(windowNamed(*program, window));
    QVERIFY(top);
    // Both sides go through QColor, which takes a QRgb as opaque whatever its alpha. The rows can
    // thus leave the alpha out, and a failure prints readable colours.
    QCOMPARE(QColor(rgb(grabClient(top), at.x(), at.y())), QColor(colour));
}

void TestWindows::marksInWhite_data()
{
    QTest::addColumn<QString>("window");
    QTest::addRow("atari") << "atari";
    QTest::addRow("hazure") << "hazure";
}

// The mark and the word, each in white inside its own box.
void TestWindows::marksInWhite()
{
    QFETCH(QString, window);
    Window& w = windowNamed(*program, window);
    TopWindow* top = open(w);
    QVERIFY(top);
    // One picture serves both labels, as nothing changes between them.
    const QImage image = grabClient(top);
    for (const char* label : {"Label1", "Label2"}) {
        const QRect box = pxRect(*w.model().element(label).def);
        int white = 0;
        // QRect's bottom() and right() are the last row and column inside the box, hence <= in
        // both loops.
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                white += rgb(image, x, y) == 0xFFFFFF;
        }
        // A count, not a shape: 200 pixels are more than a few stray ones, yet the test does not
        // depend on the exact outline of the glyphs.
        QVERIFY2(white > 200, label);
    }
}

void TestWindows::centred()
{
    TopWindow* splash = open(program->splash());
    QVERIFY(splash);
    // Within rounding: a centre falls between pixels.
    const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 4; };
    // The available geometry leaves out taskbars and docks. It is compared with the centre of the
    // frame, title bar included, not with that of the client area.
    const QPoint screen = splash->screen()->availableGeometry().center();
    QVERIFY(near(splash->frameGeometry().center(), screen));
    TopWindow* main = open(program->mainWindow());
    QVERIFY(main);
    QVERIFY(near(main->frameGeometry().center(), screen));
    // The quiz opens modally over the main window, centred on it.
    main->move(main->pos() + QPoint(-100, -60));
    // The window system may carry out a move later than the call, so the position is waited for.
    // The quiz must not open before the main window has arrived, or it would be centred on the old
    // place.
    QTRY_VERIFY(near(main->frameGeometry().center(), screen + QPoint(-100, -60)));
    QPoint quizCentre;
    // openModal() does not return until the quiz is closed, so the measuring has to be queued
    // beforehand and runs inside the modal loop. It must also close the quiz, or the test would
    // hang. If the quiz has no window, quizCentre stays at (0, 0).
    QTimer::singleShot(100, this, [&] {
        if (TopWindow* quiz = host->topWindow(program->quiz()))
            quizCentre = quiz->frameGeometry().center();
        host->close(program->quiz());
    });
    host->openModal(program->quiz(), &program->mainWindow());
    QVERIFY(near(quizCentre, main->frameGeometry().center()));
}

void TestWindows::resizingMovesOnlyTheStatusBar()
{
    TopWindow* top = open(program->mainWindow());
    QVERIFY(top);
    // Copied by value: geometry() returns a reference to the widget's own rectangle, which would
    // follow a move and make the comparison below worthless.
    const QRect button = top->view()->widget("Command8")->geometry();
    const QRect frame = top->view()->widget("Frame1")->geometry();
    top->resize(top->size() + QSize(120, 90));
    // 780 + 120 by 457 + 90. The menu bar keeps its height, so all the added rows go to the view.
    QTRY_COMPARE(top->view()->size(), QSize(900, 547));
    // The bar keeps its 25 rows, moves to the new bottom edge and stretches to the new width.
    QCOMPARE(top->view()->widget("StatusBar1")->geometry(), QRect(0, 547 - 25, 900, 25));
    QCOMPARE(top->view()->widget("Command8")->geometry(), button);
    QCOMPARE(top->view()->widget("Frame1")->geometry(), frame);
}

void TestWindows::textFitsItsBox_data()
{
    controlsAtTheirPlaces_data();
}

namespace {

// Rows of an image holding ink: pixels well apart from the background.
int inkRows(const QImage& image, QRect inside, QRgb back)
{
    // -1 means that no ink has been found yet.
    int first = -1, last = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The distances of the three colour channels are added up. A pixel 16 steps off in
            // each gives 48 and still counts as background, so the faint rim of smoothed text is
            // left out.
            const int diff = qAbs(qRed(p) - qRed(back)) + qAbs(qGreen(p) - qGreen(back)) +
                             qAbs(qBlue(p) - qBlue(back));
            if (diff > 48) {
                // `first` is set once, `last` moves down with every inked row. One pixel is enough
                // for a row, so the rest of it is skipped.
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    // The span from the first to the last inked row, gaps included: rows 5 to 16 give 12. An image
    // without ink gives 0.
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

// At every scale factor no text is cut: a line of text in each text box
// shows as many rows of ink inside the box's edge as the same line drawn
// with nothing around it.
void TestWindows::textFitsItsBox()
{
    QFETCH(QString, window);
    Window& w = windowNamed(*program, window);
    TopWindow* top = open(w);
    QVERIFY(top);
    // Brackets and kanji reach from the top to the bottom of the ink.
    const QString sample = QStringLiteral("「気体」");
    for (const ElementDef& e : w.def().elements) {
        if (e.kind != Kind::TextBox)
            continue;
        QWidget* widget = top->view()->widget(QString::fromUtf8(e.name));
        auto* box = dynamic_cast<TextBox*>(widget);
        QVERIFY(box);
        // Some boxes are hidden when the window opens. The box is shown with the sample in it for
        // the picture only, then put back as it was, because the next box is measured in the same
        // window.
        const bool wasVisible = widget->isVisible();
        const QString before = box->text();
        widget->show();
        box->setText(sample);
        // Without alpha the pixels can be compared directly with the background colour.
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        box->setText(before);
        widget->setVisible(wasVisible);

        // The picture is in device pixels, the widget's measures are in logical ones: at a scale
        // of 1.5 a box 20 high gives 30 rows.
        const qreal dpr = image.devicePixelRatio();
        // Rounded up, so that a border covering part of a pixel is not taken for ink: 1 pixel at a
        // scale of 1.25 leaves out 2.
        const int edge = qCeil(borderWidth(e.style->border) * dpr);
        const QRgb back = widget->palette().color(QPalette::Base).rgb();
        const int seen = inkRows(image, image.rect().adjusted(edge, edge, -edge, -edge), back);

        // Three times the height of the box, with the baseline in the middle: one and a half
        // heights of room above and below, so this line cannot be cut.
        QImage free(image.width(), image.height() * 3, QImage::Format_RGB32);
        // Set before the painter is opened. The text is then drawn at the widget's scale, and the
        // coordinates below are logical ones.
        free.setDevicePixelRatio(dpr);
        free.fill(back);
        QPainter painter(&free);
        painter.setFont(widget->font());
        painter.setPen(widget->palette().color(QPalette::Text));
        // With a point, drawText() takes y as the baseline and does not clip to a box.
        painter.drawText(QPointF(4, widget->height() * 1.5), sample);
        painter.end();
        const int whole = inkRows(free, free.rect(), back);
        // One row may be lost to rounding, as the two lines can fall differently on the pixel
        // grid: of 14 rows, 13 pass and 12 fail. Without whole > 0, a font that draws nothing
        // would pass with 0 of 0.
        QVERIFY2(whole > 0 && seen >= whole - 1,
                 qPrintable(
                     QStringLiteral("%1: %2 of %3 rows of ink").arg(e.name).arg(seen).arg(whole)));
    }
}

void TestWindows::japaneseFont()
{
#ifdef Q_OS_WIN
    // Windows has the font itself; under Wine IPAPGothic stands in for it by
    // its name (tools/test-windows.sh maps it).
    const QString family = QStringLiteral("ＭＳ Ｐゴシック");
#else
    const QString family = QStringLiteral("IPAPGothic");
#endif
    // QFontInfo tells which font is really used. QFont::family() would give back the name asked
    // for, even where another font had been substituted.
    QCOMPARE(QFontInfo(elementFont(plainStyle)).family(), family);
    TopWindow* top = open(program->mainWindow());
    QVERIFY(top);
    QCOMPARE(top->view()->widget("Command8")->fontInfo().family(), family);
#ifdef Q_OS_WIN
    // A Windows menu bar is in the system's menu font, as every program's is.
    QCOMPARE(top->menuBar()->font().family(), QApplication::font("QMenuBar").family());
#else
    QCOMPARE(top->menuBar()->fontInfo().family(), family);
#endif
    // Fractional sizes survive: 11.25 pt is 15 pixels at 96 dpi.
    Style banner = plainStyle.withPoints(11.25);
    // Compared as a floating-point size, since pointSize() would lose the fraction.
    QCOMPARE(QFontInfo(elementFont(banner)).pointSizeF(), 11.25);
}

void TestWindows::coveredControlsTakeNoClicks()
{
    TopWindow* top = openQuiz();
    QVERIFY(top);
    Window& quiz = program->quiz();
    QVERIFY(!top->view()->widget("Command11")->isVisible());
    // Made after the quiz has opened, so it counts just the windows that the clicks below bring
    // up, such as atari or hazure.
    QSignalSpy shownSpy(host.get(), &QtHost::windowShown);
    // Before the first hint the answer buttons lie under Text10.
    clickAt(top, centreOf(quiz, "Command10"));
    // The model calls the button visible, while its widget is hidden because something covers it.
    // A test of clicks has to look at the widget; the model's flag alone says nothing about reach.
    QVERIFY(quiz.model().visible("Command1"));
    QVERIFY(!top->view()->widget("Command1")->isVisible());
    for (const char* answer : {"Command1", "Command3", "Command6"})
        clickAt(top, centreOf(quiz, answer));
    QCOMPARE(shownSpy.count(), 0);
    QVERIFY(quiz.isOpen());
    QVERIFY(!quiz.model().visible("Text24")); // no hint was given either
}

void TestWindows::quizKeyboard()
{
    TopWindow* top = openQuiz();
    QVERIFY(top);
    QCOMPARE(focused(top), "Command10");
    key(top, Qt::Key_Tab);
    QCOMPARE(focused(top), "Command19");
    // Round the whole chain and back: Command11 lies under cover.
    QStringList seen;
    // Stops at the first control met a second time. The limit of 50 ends the loop if the focus
    // never comes back to one already seen.
    for (int i = 0; i < 50 && !seen.contains(focused(top)); ++i) {
        seen << focused(top);
        key(top, Qt::Key_Tab);
    }
    QVERIFY(!seen.contains("Command11"));
    QVERIFY(seen.contains("Check1"));
    // Check1 is the last in the chain, so one Tab from it must wrap round to the start and
    // Shift+Tab must come back.
    top->view()->widget("Check1")->setFocus();
    key(top, Qt::Key_Tab);
    QCOMPARE(focused(top), "Command10");
    key(top, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(top), "Check1");
    // Esc presses the back button wherever the focus is.
    QSignalSpy closed(host.get(), &QtHost::windowClosed);
    key(top, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toString(), "mondai2");
}

void TestWindows::wholeQuestion()
{
    TopWindow* top = openQuiz();
    QVERIFY(top);
    Window& quiz = program->quiz();
    // Held through the whole test: the view hides and shows this widget as the question goes on,
    // and does not replace it.
    QWidget* start = top->view()->widget("Command10");
    QElapsedTimer clock;
    clock.start();
    QHash<QString, qint64> shownAt, closedAt;
    // Starts as true so that the check further down also fails if atari is never shown.
    bool startSeenWhileRight = true;
    QObject watching; // the connections end with this test
    connect(host.get(), &QtHost::windowShown, &watching, [&](const QString& name) {
        shownAt[name] = clock.elapsed();
        if (name == "atari")
            startSeenWhileRight = start->isVisible();
    });
    connect(host.get(), &QtHost::windowClosed, &watching,
            [&](const QString& name) { closedAt[name] = clock.elapsed(); });

    clickAt(top, centreOf(quiz, "Command10"));
    QVERIFY(!start->isVisible());
    QCOMPARE(focused(top), "Command11"); // the next button at the same place
    key(top, Qt::Key_Space);             // the first hint
    QCOMPARE(focused(top), "Command12");
    QVERIFY(quiz.model().visible("Text24"));

    // Which gas is asked is not fixed here, so the right button is found by comparing the captions
    // with Text1, which holds the answer.
    const QString gas = quiz.model().text("Text1");
    // `wrong` ends as the last button that does not match: Command6, or Command5 when Command6 is
    // the right one.
    QString right, wrong;
    for (int i = 1; i <= 6; ++i) {
        const QString b = QStringLiteral("Command%1").arg(i);
        QVERIFY2(top->view()->widget(b)->isVisible(), qPrintable(b));
        (quiz.model().text(b) == gas ? right : wrong) = b;
    }
    QVERIFY(!right.isEmpty() && !wrong.isEmpty());

    clickAt(top, centreOf(quiz, qPrintable(wrong))); // hazure, modal, 700 ms
    // The click returns only after the modal window has closed, so both of its times are already
    // recorded.
    QVERIFY(closedAt.contains("hazure"));
    const qint64 wrongFor = closedAt["hazure"] - shownAt["hazure"];
    // Real timers on a busy machine are late now and then: 550 to 850 ms pass.
    QVERIFY2(qAbs(wrongFor - 700) <= 150, qPrintable(QString::number(wrongFor)));
    QVERIFY(!top->view()->widget(wrong)->isVisible());
    QVERIFY(top->view()->widget("Text20")->isVisible()); // look at the next hint
    // The right button has not been removed, it lies under Text20 until the next hint; this is why
    // its widget is looked at again after Command12.
    QVERIFY(!top->view()->widget(right)->isVisible());
    QCOMPARE(focused(top), "Command12"); // and the focus is on it

    clickAt(top, centreOf(quiz, "Command12")); // the second hint frees the buttons
    QVERIFY(top->view()->widget(right)->isVisible());
    clickAt(top, centreOf(quiz, qPrintable(right))); // atari, 1200 ms
    QVERIFY(closedAt.contains("atari"));
    const qint64 rightFor = closedAt["atari"] - shownAt["atari"];
    // The same tolerance as for hazure: 1050 to 1350 ms.
    QVERIFY2(qAbs(rightFor - 1200) <= 150, qPrintable(QString::number(rightFor)));
    QVERIFY(!startSeenWhileRight);
    QVERIFY(start->isVisible()); // back once atari has closed
    QCOMPARE(start->accessibleName(), "スタート");
    QCOMPARE(focused(top), "Command10"); // the next question is one key away
    key(top, Qt::Key_Space);
    QVERIFY(!start->isVisible());
    QCOMPARE(focused(top), "Command11");
}

// Notes in `log` when a window of the given title first paints.
class PaintWatch final : public QObject {
public:
    // Keeps a pointer to `log`, which must outlive the watch. Writing into the sound's own log
    // puts painting and playing into one order.
    PaintWatch(QString title, QStringList& log) : title_(std::move(title)), log_(&log)
    {
        // On the application the filter sees the events of every widget, so the watch can be set
        // before the window to be watched has been shown. QObject's destructor takes the filter
        // out again.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // isWidgetType() comes first because events also go to objects that are not widgets, for
        // which the cast would be wrong. The title is that of the widget's window, so the painting
        // of a child counts too. The last condition keeps later repaints out of the log.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->windowTitle() == title_ &&
            !log_->contains("painted " + title_))
            *log_ << "painted " + title_;
        // The event goes on to its receiver; returning true would stop the window from painting.
        return false;
    }

private:
    QString title_;
    QStringList* log_;
};

void TestWindows::soundOnlyWhenChecked_data()
{
    QTest::addColumn<bool>("untick");
    QTest::addColumn<QStringList>("played");
    // The sound waits for its window to show.
    QTest::addRow("checked") << false
                             << QStringList{"load hazure.wav", "painted 残念", "play hazure.wav"};
    QTest::addRow("unchecked") << true << QStringList{"painted 残念"};
}

void TestWindows::soundOnlyWhenChecked()
{
    QFETCH(bool, untick);
    QFETCH(QStringList, played);
    TopWindow* top = openQuiz();
    QVERIFY(top);
    Window& quiz = program->quiz();
    // The box is ticked when the quiz opens, so a single click clears it.
    if (untick)
        clickAt(top, pxRect(*quiz.model().element("Check1").def).topLeft() + QPoint(8, 12));
    QCOMPARE(quiz.model().checked("Check1"), !untick);
    clickAt(top, centreOf(quiz, "Command10"));
    clickAt(top, centreOf(quiz, "Command11"));
    const QString gas = quiz.model().text("Text1");
    // Set once the quiz is ready and before the wrong answer is given. 残念 is the title of hazure.
    const PaintWatch watch("残念", sound.log);
    for (int i = 1; i <= 6; ++i) {
        const QString b = QStringLiteral("Command%1").arg(i);
        // Any wrong answer will do. The loop must stop after the first, as the buttons are then
        // covered.
        if (quiz.model().text(b) != gas) {
            clickAt(top, centreOf(quiz, qPrintable(b)));
            break;
        }
    }
    // Drops other entries in the log, so that the rows list just loading, playing and painting.
    QStringList plays = sound.log.filter(QRegularExpression("^(load|play|painted)"));
    QCOMPARE(plays, played);
}

void TestWindows::quitFromTheMenu()
{
    host->openModeless(program->mainWindow());
    TopWindow* top = shown(*host, program->mainWindow());
    QVERIFY(top);
    QAction* endme = top->findChild<QAction*>("endme");
    QVERIFY(endme);
    // Has to be called before the action is triggered: the message box runs its own event loop and
    // trigger() does not return until it is answered. The zero timer fires inside that loop, when
    // the box is already the active modal widget.
    auto answer = [this](QMessageBox::StandardButton button) {
        expectMessageBox();
        QTimer::singleShot(0, this, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), "終了");
            box->button(button)->click();
        });
    };
    // No comes first, because the program has to be still running for the second try.
    answer(QMessageBox::No);
    endme->trigger();
    QVERIFY(program->mainWindow().isOpen());
    QVERIFY(top->isVisible());
    answer(QMessageBox::Yes);
    endme->trigger();
    QVERIFY(host->ended());
    QVERIFY(!program->mainWindow().isOpen());
    QVERIFY(!top->isVisible());
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
