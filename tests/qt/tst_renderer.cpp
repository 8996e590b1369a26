// The renderer and the Qt host on small layouts of their own: places,
// painting, covering, the keyboard, the focus, accessibility, write-back,
// timers, modal openings and message boxes.

#include "gasdata/fieldreader.h"
#include "shell/qt/controls.h"
#include "tests/qt/qtsupport.h"
#include "tests/support/scriptedhost.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace zuvka;
using namespace zuvka::test;

namespace {

// The widget as drawn once its style's transitions are over: Windows' style
// fades focus and hover in and out.
QImage settled(QWidget* widget)
{
    // Compares pictures taken 50 ms apart and stops at the first two alike. After 40 rounds, about
    // two seconds, it gives up and returns the latest one, so a widget that never comes to rest
    // cannot hang the test.
    QImage last = widget->grab().toImage();
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(50);
        const QImage now = widget->grab().toImage();
        if (now == last)
            break;
        last = now;
    }
    return last;
}

// Windows set to show keyboard cues always (as Wine is) has the focus ring
// from the start, in every program.
bool cuesAlwaysShown()
{
#ifdef Q_OS_WIN
    BOOL cues = FALSE;
    // A failed query counts as cues not always shown: the call's own result and the value it fills
    // in must both be true.
    return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0) && cues;
#else
    return false;
#endif
}

// Its colour is that of the window and not of the white card below it, so one pixel tells whether
// an empty box was painted over the card.
constexpr Style blank = plainStyle.withBack(0xC0C0FF).withReadOnly();
// The border is assigned inside a lambda that is called on the spot, which keeps the whole style a
// compile-time constant.
constexpr Style named = [] {
    Style s = plainStyle.withBack(0xFFFFFF).withPoints(12);
    s.border = Border::Single;
    return s;
}();
constexpr Style note = [] {
    Style s = plainStyle.withBack(0xFFFFFF).withMultiLine();
    s.border = Border::Sunken;
    return s;
}();
constexpr Style tick = plainStyle.withBack(0xC0C0FF);
constexpr Style redLine = plainStyle.withPen(0xFF0000, 3);
// Fill and outline have different colours, so a single pixel shows which of the two was drawn
// there.
constexpr Style greenBox = [] {
    Style s = plainStyle.withBack(0x00FF00).withPen(0x0000FF, 2);
    s.filled = true;
    return s;
}();
constexpr Style card = [] {
    Style s = plainStyle.withBack(0xFFFFFF);
    s.filled = true;
    return s;
}();
constexpr Style caption = plainStyle.withFore(0x000080).withPoints(12).withAlign(Align::Center);

// 200 x 140 pixels.
constexpr ElementDef elements[] = {
    {"Cover", Kind::TextBox, 0, 0, 1500, 1500, &blank, "", 4},
    {"Esc", Kind::Button, 1800, 1200, 1200, 375, &plainStyle, "戻る", 0, escapeKey},
    {"Go", Kind::Button, 1800, 600, 1200, 375, &plainStyle, "進む", 2},
    {"Under", Kind::Button, 300, 300, 600, 375, &plainStyle, "下", 1},
    {"Name", Kind::TextBox, 1800, 120, 1200, 300, &named, "", 3, 0, nullptr, "名前"},
    {"Note", Kind::TextBox, 1560, 1620, 900, 420, &note, "メモ", 6},
    {"Check", Kind::CheckBox, 0, 1620, 1500, 375, &tick, "音", 7, startsChecked},
    {"Label1", Kind::Label, 0, 1200, 1500, 300, &caption, "見出し"},
    {"Line1", Kind::Line, 0, 2085, 2985, 2085, &redLine},
    {"Shape1", Kind::Rectangle, 2580, 1620, 300, 300, &greenBox},
    {"Shape2", Kind::RoundedRectangle, 0, 0, 1500, 1500, &card},
};

// At 15 twips to the pixel, 3000 by 2100 gives the 200 x 140 client area. Cover takes pixels 0 to
// 99 both ways, and Under, 40 x 25 at (20, 20), lies wholly inside it. Shape2 has the same
// rectangle as Cover but comes last in the list, and is painted beneath it.
constexpr WindowDef testDef{"testwin", "試験", WindowKind::FixedDialog, 3000,    2100,
                            0xC0C0FF,  false,  Placement::CentreScreen, elements};

// A button that opens a modal window, and a window that its timer closes.
constexpr ElementDef openerElements[] = {
    {"Only", Kind::Button, 120, 120, 900, 375, &plainStyle, "一つ", 0},
};
constexpr WindowDef openerDef{"opener", "親", WindowKind::FixedDialog, 1500,          900,
                              0xC0C0FF, true, Placement::CentreScreen, openerElements};
constexpr ElementDef timedElements[] = {
    {"Only", Kind::Button, 120, 120, 900, 375, &plainStyle, "一つ", 0},
    {"Timer1", Kind::Timer, 300},
};
// Timer1 fires after 300 ms and its handler closes the window, so a test that opens this one need
// not close it.
constexpr WindowDef timedDef{"timed",  "子",  WindowKind::Borderless, 1500,         900,
                             0xFF8080, false, Placement::CentreOwner, timedElements};

// The second button gives Tab somewhere to go, so that Shift+Tab can bring the focus back to the
// first.
constexpr ElementDef dialogElements[] = {
    {"Only", Kind::Button, 120, 120, 900, 375, &plainStyle, "一つ", 0},
    {"Go", Kind::Button, 120, 600, 900, 375, &plainStyle, "進む", 1},
};
// It has no timer: opened modally, it holds its opener until the test closes it.
constexpr WindowDef dialogDef{"dialog", "子",  WindowKind::FixedDialog, 1500,          1200,
                              0xC0C0FF, false, Placement::CentreOwner,  dialogElements};

// Mouse presses that reach a window or anything in it.
class PressCounter final : public QObject {
public:
    explicit PressCounter(QWidget* window) : window_(window)
    {
        // Installed on the application object, the filter sees events on their way to any widget,
        // so the children of the window need no filter of their own.
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A press also passes through the native window object, which is not a widget; the type
        // check leaves that one out and makes the cast valid. A press that a widget does not
        // accept goes on to its parent and counts again, so one click can add more than one.
        // Compare the count with zero, not with a number of clicks.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            ++count;
        // The filter just watches: false lets the press go on to its widget.
        return false;
    }

private:
    // Not owned, and compared but never dereferenced.
    QWidget* window_;
};

// A window whose handlers write their element's name to a log, which tests compare as a whole, so
// a missing, repeated or misplaced press shows up. Two optional hooks let a test act while the
// window opens or while the handler of Only is running.
class TestWindow final : public Window {
public:
    explicit TestWindow(Host& host, const WindowDef& def = testDef) : Window(host, def)
    {
        // One class serves all the definitions here, so handlers are also connected for names a
        // definition lacks: openerDef, for instance, has Only and nothing else.
        on("Esc", &TestWindow::esc);
        on("Go", &TestWindow::go);
        on("Under", &TestWindow::under);
        on("Only", &TestWindow::only);
        on("Timer1", &TestWindow::timer);
    }
    void opened() override
    {
        // Both hooks are empty unless a test sets them, and calling an empty std::function throws.
        if (onOpen)
            onOpen(*this);
    }

    QStringList log;
    bool hideGo = false;
    std::function<void(TestWindow&)> onOpen;
    std::function<void(TestWindow&)> onOnly;

private:
    void esc() { log << "Esc"; }
    void go()
    {
        log << "Go";
        // Hides the button whose own handler is still running and which may hold the focus at that
        // moment.
        if (hideGo)
            hide("Go");
    }
    void under() { log << "Under"; }
    void only()
    {
        // Logged before the hook runs, so a hook that blocks in a modal window can tell from the
        // length of the log that the button was pressed again meanwhile.
        log << "Only";
        if (onOnly)
            onOnly(*this);
    }
    void timer()
    {
        // Logged before the window closes, so a test can count the firings afterwards.
        log << "Timer1";
        closeWindow();
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows, so every
// row starts with a new host and an unopened window of testDef. Tests that need another definition
// build their own windows on the same host and close them themselves, unless a timer or the test's
// own steps have done so.
class TestRenderer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void placesInPixels_data();
    void placesInPixels();
    void windowKinds_data();
    void windowKinds();
    void paintsInStackingOrder_data();
    void paintsInStackingOrder();
    void textBoxEdges();
    void coveredControlTakesNoInput();
    void tabFollowsTheChain();
    void keysPressButtons_data();
    void keysPressButtons();
    void focusMovesOnWhenControlLeaves();
    void anyKeyShowsTheFocusRing_data();
    void anyKeyShowsTheFocusRing();
    void aWindowOpenedByKeysShowsTheRingAtOnce_data();
    void aWindowOpenedByKeysShowsTheRingAtOnce();
    void hiddenWidgetsCarryNoText();
    void learnersInputReachesTheModel();
    void multiLineBoxShowsLinesAsTheCursorMoves();
    void lineBoxHoldsTheLongestValueRead();
    void timerClosesItsWindow();
    void closeBoxAsksTheHandler();
    void modalOpeningClosedWhileOpeningIsNeverShown();
    void aModalWindowLeavesTheHelpUsable();
    void messageBoxes_data();
    void messageBoxes();
    void statusBarKeepsCurrent();

private:
    // Declared before the window, which is built on a reference to it, so the host is also the
    // later of the two to be destroyed.
    std::unique_ptr<QtHost> host;
    std::unique_ptr<TestWindow> window;
    TopWindow* open(TestWindow& w);
};

void TestRenderer::initTestCase()
{
    setUpLikeTheProgram();
}

void TestRenderer::init()
{
    host = testHost();
    window = std::make_unique<TestWindow>(*host);
}

void TestRenderer::cleanup()
{
    // Some tests end with the window already closed, and others never open it.
    if (window && window->isOpen())
        host->close(*window);
    // The window goes first, as it was constructed with a reference to the host.
    window.reset();
    host.reset();
}

TopWindow* TestRenderer::open(TestWindow& w)
{
    host->openModeless(w);
    TopWindow* top = shown(*host, w);
    // Being exposed is not enough: keys and focus depend on the window being active. Either wait
    // can time out, and the result is then null, which callers must check before using it.
    return top && QTest::qWaitForWindowActive(top) ? top : nullptr;
}

void TestRenderer::placesInPixels_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QRect>("rect");
    // Each number is the definition's value in twips divided by 15: Esc at 1800, 1200 with size
    // 1200 by 375 comes to 120, 80 and 80 by 25.
    QTest::addRow("Esc") << "Esc" << QRect(120, 80, 80, 25);
    QTest::addRow("Name") << "Name" << QRect(120, 8, 80, 20);
    QTest::addRow("Note") << "Note" << QRect(104, 108, 60, 28);
    QTest::addRow("Check") << "Check" << QRect(0, 108, 100, 25);
}

void TestRenderer::placesInPixels()
{
    QFETCH(QString, element);
    QFETCH(QRect, rect);
    TopWindow* top = open(*window);
    QVERIFY(top);
    QCOMPARE(top->view()->size(), QSize(200, 140));
    QCOMPARE(top->view()->widget(element)->geometry(), rect);
}

void TestRenderer::windowKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("frameless");
    QTest::addColumn<bool>("minimise");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<bool>("icon");
    QTest::addRow("borderless") << int(WindowKind::Borderless) << true << false << true << false;
    QTest::addRow("fixed dialog") << int(WindowKind::FixedDialog) << false << false << true
                                  << false;
    QTest::addRow("fixed single") << int(WindowKind::FixedSingle) << false << false << true << true;
    QTest::addRow("sizeable") << int(WindowKind::Sizeable) << false << true << false << true;
}

void TestRenderer::windowKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, frameless);
    QFETCH(bool, minimise);
    QFETCH(bool, fixed);
    QFETCH(bool, icon);
    // The copy is declared before the window, so it outlives the window built from it.
    WindowDef def = testDef;
    def.kind = WindowKind(kind);
    TestWindow w(*host, def);
    TopWindow* top = open(w);
    QVERIFY(top);
    const Qt::WindowFlags flags = top->windowFlags();
    QCOMPARE(bool(flags & Qt::FramelessWindowHint), frameless);
    QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minimise);
    // No kind offers a maximise button, not even the sizeable one, so this needs no column in the
    // table.
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // A fixed window is recognised by its smallest and largest sizes being the same.
    QCOMPARE(top->minimumSize() == top->maximumSize(), fixed);
    QCOMPARE(!top->windowIcon().isNull(), icon);
    QCOMPARE(top->view()->size(), QSize(200, 140));
    // cleanup() closes just the member window, so this one is closed here, before it is destroyed.
    host->close(w);
}

void TestRenderer::paintsInStackingOrder_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    // The 3-pixel line at y 139 shows its upper two rows inside the window.
    QTest::addRow("line") << QPoint(150, 139) << QRgb(0xFF0000);
    QTest::addRow("line upper row") << QPoint(150, 138) << QRgb(0xFF0000);
    QTest::addRow("above line") << QPoint(150, 137) << QRgb(0xC0C0FF);
    // A rectangle's 2-pixel outline on its outermost pixels inside the box.
    QTest::addRow("outline left") << QPoint(172, 115) << QRgb(0x0000FF);
    // The left edge is at 2580 / 15 = 172, so the 2-pixel outline takes columns 172 and 173 and
    // the fill begins at 174.
    QTest::addRow("outline left inner") << QPoint(173, 115) << QRgb(0x0000FF);
    QTest::addRow("fill") << QPoint(174, 115) << QRgb(0x00FF00);
    QTest::addRow("outline bottom") << QPoint(180, 127) << QRgb(0x0000FF);
    // The box starts at row 1620 / 15 = 108 and is 20 pixels high: row 127 is its last, and 128 is
    // the window's background again.
    QTest::addRow("below box") << QPoint(180, 128) << QRgb(0xC0C0FF);
    // Labels are transparent; text boxes are opaque, even when empty.
    QTest::addRow("around label text") << QPoint(2, 82) << QRgb(0xC0C0FF);
    // The point lies in both Cover and Shape2: the window's colour here comes from the text box,
    // and white would mean that the card showed through.
    QTest::addRow("opaque box over card") << QPoint(50, 50) << QRgb(0xC0C0FF);
}

void TestRenderer::paintsInStackingOrder()
{
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    TopWindow* top = open(*window);
    QVERIFY(top);
    QCOMPARE(QColor(rgb(grabClient(top), at.x(), at.y())), QColor(colour));
}

void TestRenderer::textBoxEdges()
{
    TopWindow* top = open(*window);
    QVERIFY(top);
    const QImage image = grabClient(top);
    // Single: a black line on the box's outermost pixels, white inside.
    QCOMPARE(QColor(rgb(image, 120, 18)), QColor(Qt::black));
    // The box Name takes columns 120 to 199 and rows 8 to 27, so this point and the next lie on
    // its right and bottom edges.
    QCOMPARE(QColor(rgb(image, 199, 18)), QColor(Qt::black));
    QCOMPARE(QColor(rgb(image, 121, 27)), QColor(Qt::black));
    QCOMPARE(QColor(rgb(image, 122, 18)), QColor(Qt::white));
    // Sunken: grey then dark outside-in at the top left, white at the bottom right.
    QCOMPARE(QColor(rgb(image, 104, 120)), QColor(0x80, 0x80, 0x80));
    QCOMPARE(QColor(rgb(image, 105, 120)), QColor(0x40, 0x40, 0x40));
    // Note is 60 pixels wide from 104, so 163 is its last column.
    QCOMPARE(QColor(rgb(image, 163, 120)), QColor(Qt::white));
}

void TestRenderer::coveredControlTakesNoInput()
{
    TopWindow* top = open(*window);
    QVERIFY(top);
    QWidget* under = top->view()->widget("Under");
    // Nothing in the test hid Under. The widget is hidden because Cover lies over it, which keeps
    // both clicks and Tab away.
    QVERIFY(!under->isVisible());
    clickAt(top, centreOf(*window, "Under"));
    QVERIFY(window->log.isEmpty());
    // Uncovered, the same click presses it.
    window->model().hide("Cover");
    // A change made directly on the model shows in the widgets once the host has synchronised
    // them.
    host->syncAll();
    QVERIFY(under->isVisible());
    clickAt(top, centreOf(*window, "Under"));
    QCOMPARE(window->log, QStringList{"Under"});
}

void TestRenderer::tabFollowsTheChain()
{
    TopWindow* top = open(*window);
    QVERIFY(top);
    QCOMPARE(focused(top), "Esc"); // tab position 0
    QStringList forward;
    // Six presses for six reachable controls: the last one wraps round to the start. No control
    // has tab position 5; the chain goes by order, so the gap does no harm.
    for (int i = 0; i < 6; ++i) {
        key(top, Qt::Key_Tab);
        forward << focused(top);
    }
    // "Under" (1) is covered; the multi-line box passes Tab on too.
    QCOMPARE(forward, (QStringList{"Go", "Name", "Cover", "Note", "Check", "Esc"}));
    key(top, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(top), "Check");
    // Qt commonly reports Shift+Tab as Backtab, so both forms of the key have to step backwards.
    key(top, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(top), "Note");
}

void TestRenderer::keysPressButtons_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("log");
    QTest::addRow("Enter on a button") << "Go" << int(Qt::Key_Return) << QStringList{"Go"};
    QTest::addRow("keypad Enter") << "Go" << int(Qt::Key_Enter) << QStringList{"Go"};
    QTest::addRow("space on a button") << "Go" << int(Qt::Key_Space) << QStringList{"Go"};
    // Enter presses a button that has the focus and no other. Esc, in the rows below, presses the
    // button marked with escapeKey wherever the focus is, even in the multi-line box.
    QTest::addRow("Enter in a text box") << "Name" << int(Qt::Key_Return) << QStringList{};
    QTest::addRow("Esc on a button") << "Go" << int(Qt::Key_Escape) << QStringList{"Esc"};
    QTest::addRow("Esc in a text box") << "Name" << int(Qt::Key_Escape) << QStringList{"Esc"};
    QTest::addRow("Esc in a note") << "Note" << int(Qt::Key_Escape) << QStringList{"Esc"};
}

void TestRenderer::keysPressButtons()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QStringList, log);
    TopWindow* top = open(*window);
    QVERIFY(top);
    top->view()->widget(focus)->setFocus();
    // Qualified because QFETCH has declared a local variable named key, which hides the helper
    // function.
    test::key(top, Qt::Key(key));
    QCOMPARE(window->log, log);
    QVERIFY(top->isVisible()); // a dialog's own Esc would have closed it
}

void TestRenderer::focusMovesOnWhenControlLeaves()
{
    window->hideGo = true;
    TopWindow* top = open(*window);
    QVERIFY(top);
    top->view()->widget("Go")->setFocus();
    // The handler hides Go while Go holds the focus. No syncAll() is needed here: by the time the
    // key press returns, the host has brought the widgets up to date and moved the focus.
    key(top, Qt::Key_Space);
    QCOMPARE(window->log, QStringList{"Go"});
    QVERIFY(!top->view()->widget("Go")->isVisible());
    QCOMPARE(focused(top), "Esc"); // the nearest button left
}

void TestRenderer::anyKeyShowsTheFocusRing_data()
{
    QTest::addColumn<int>("key");
    // Space and Enter also press Esc, whose handler does no more than log, so the window stays
    // open and the focus stays where it is for the next picture.
    QTest::addRow("space") << int(Qt::Key_Space);
    QTest::addRow("Enter") << int(Qt::Key_Return);
    QTest::addRow("Shift alone") << int(Qt::Key_Shift);
    QTest::addRow("a letter") << int(Qt::Key_A);
}

void TestRenderer::anyKeyShowsTheFocusRing()
{
    QFETCH(int, key);
    TopWindow* top = open(*window);
    QVERIFY(top);
    QWidget* esc = top->view()->widget("Esc");
    QCOMPARE(focused(top), "Esc");
    // Has to be taken before any key is sent: the first one turns the ring on for good, as far as
    // this test goes.
    const QImage plain = settled(esc);
    test::key(top, Qt::Key(key));
    QCOMPARE(focused(top), "Esc");
    const QImage afterKey = settled(esc);
    // Tab there and back: the ring as Qt's style draws it.
    test::key(top, Qt::Key_Tab);
    test::key(top, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(top), "Esc");
    const QImage ring = settled(esc);
    // With cues always on, the ring is there from the start and all three pictures must be alike.
    if (cuesAlwaysShown()) {
        QCOMPARE(plain, ring);
        QCOMPARE(afterKey, ring);
        return;
    }
    QVERIFY(plain != ring); // none before the first key
    QCOMPARE(afterKey, ring);
}

void TestRenderer::aWindowOpenedByKeysShowsTheRingAtOnce_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("ring");
    QTest::addRow("opened with a key") << true << true;
    QTest::addRow("opened with a click") << false << false;
}

// Takes one picture of the child's first button as the child opens and another after Tab and
// Shift+Tab, when the ring is sure to be drawn. The two are alike exactly when the ring was there
// from the start.
void TestRenderer::aWindowOpenedByKeysShowsTheRingAtOnce()
{
    QFETCH(bool, byKey);
    QFETCH(bool, ring);
    TestWindow parent(*host, openerDef);
    TestWindow child(*host, dialogDef);
    TopWindow* top = open(parent);
    QVERIFY(top);
    QImage first;
    QImage tabbed;
    QString focus;
    parent.onOnly = [&](TestWindow&) {
        // openModal() blocks until the child closes, so the inspection is queued beforehand and
        // runs in the event loop of the modal window.
        QTimer::singleShot(0, this, [&] {
            TopWindow* childTop = host->topWindow(child);
            QWidget* only = childTop ? childTop->view()->widget("Only") : nullptr;
            // A plain condition rather than QVERIFY, which would return from the lambda before the
            // close below and leave openModal() waiting. If the child does not show, focus stays
            // empty and the comparison after the opening fails.
            if (only && QTest::qWaitFor([only] { return only->hasFocus(); })) {
                first = settled(only);
                key(childTop, Qt::Key_Tab);
                key(childTop, Qt::Key_Tab, Qt::ShiftModifier);
                tabbed = settled(only);
                focus = focused(childTop);
            }
            host->close(child);
        });
        host->openModal(child, &parent);
    };
    // Only is the parent's sole control and holds the focus, so Space presses it. Both ways run
    // the same handler and differ just in the kind of input that came last.
    if (byKey)
        key(top, Qt::Key_Space);
    else
        clickAt(top, centreOf(parent, "Only"));
    QCOMPARE(parent.log, QStringList{"Only"});
    QCOMPARE(focus, "Only");
    // Checked after the focus, because two pictures never taken would be null and compare equal.
    // Opened by a click with cues off, the expected value is false: the first picture must lack
    // the ring.
    QCOMPARE(first == tabbed, ring || cuesAlwaysShown());
    host->close(parent);
}

void TestRenderer::hiddenWidgetsCarryNoText()
{
    TopWindow* top = open(*window);
    QVERIFY(top);
    auto* under = qobject_cast<QPushButton*>(top->view()->widget("Under"));
    // The definition gives Under a caption, but the widget gets it only while it can be seen.
    QVERIFY(under->text().isEmpty());
    QVERIFY(under->accessibleName().isEmpty());
    // Asked of the accessibility interface as well, since Qt falls back to a button's own text
    // when it has no accessible name. A caption left on the hidden widget could still be read out.
    QVERIFY(QAccessible::queryAccessibleInterface(under)->text(QAccessible::Name).isEmpty());
    // Shown controls are named: a caption, a text box's role, else its text.
    QCOMPARE(top->view()->widget("Go")->accessibleName(), "進む");
    QCOMPARE(top->view()->widget("Name")->accessibleName(), "名前");
    QCOMPARE(top->view()->widget("Note")->accessibleName(), "メモ");
    QCOMPARE(top->view()->widget("Check")->accessibleName(), "音");
    // Set and hidden before one and the same sync: the model keeps the text while the widget stays
    // empty, and showing Name again further down brings the text back.
    window->model().setText("Name", "答え");
    window->model().hide("Name");
    host->syncAll();
    auto* name = qobject_cast<QLineEdit*>(top->view()->widget("Name"));
    QVERIFY(name->text().isEmpty());
    QVERIFY(name->accessibleName().isEmpty());
    window->model().hide("Cover");
    window->model().show("Name");
    host->syncAll();
    QCOMPARE(name->text(), "答え");
    QCOMPARE(under->text(), "下");
    QCOMPARE(under->accessibleName(), "下");
}

void TestRenderer::learnersInputReachesTheModel()
{
    TopWindow* top = open(*window);
    QVERIFY(top);
    top->view()->widget("Name")->setFocus();
    QTest::keyClicks(top->view()->widget("Name"), "abc");
    // Typing reaches the model at once, with no sync in between.
    QCOMPARE(window->model().text("Name"), "abc");
    auto* note = qobject_cast<QPlainTextEdit*>(top->view()->widget("Note"));
    note->setFocus();
    // Moves to the end first, so that the new line follows the text already there.
    note->moveCursor(QTextCursor::End);
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, "x");
    // The model holds line breaks as \r\n, while the widget's plain text has \n.
    QCOMPARE(window->model().text("Note"), "メモ\r\nx");
    // A handler's text is shown and read back unchanged, line breaks included.
    window->model().setText("Note", "一\r\n二\r\n");
    host->syncAll();
    QCOMPARE(note->toPlainText(), "一\n二\n");
    QCOMPARE(window->model().text("Note"), "一\r\n二\r\n");
    // A check box takes clicks on its tick and caption, not over all of its 100 x 25 pixels, so
    // the click goes near the left edge and not to the centre. The box starts checked, and one
    // click clears it.
    clickAt(top, pxRect(*window->model().element("Check").def).topLeft() + QPoint(8, 12));
    QCOMPARE(window->model().checked("Check"), false);
}

void TestRenderer::multiLineBoxShowsLinesAsTheCursorMoves()
{
    TopWindow* top = open(*window);
    QVERIFY(top);
    auto* note = qobject_cast<QPlainTextEdit*>(top->view()->widget("Note"));
    // Sixty full-width characters without a space cannot fit across a box 60 pixels wide, so the
    // text has to wrap.
    window->model().setText("Note", QString(60, QChar(u'気')));
    host->syncAll();
    QVERIFY(!note->verticalScrollBar()->isVisible());
    QVERIFY(!note->horizontalScrollBar()->isVisible());
    // Wrapped onto more lines than the box holds.
    const QTextLayout* layout = note->document()->firstBlock().layout();
    QVERIFY2(layout->lineCount() > 3, qPrintable(QString::number(layout->lineCount())));
    QCOMPARE(note->verticalScrollBar()->value(), 0);
    // An angle of -120 is one notch of the wheel downwards. It must not scroll the box, whereas
    // moving the cursor to the end, below, must.
    QWheelEvent wheel(QPointF(10, 10), note->mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(note->viewport(), &wheel);
    QCOMPARE(note->verticalScrollBar()->value(), 0);
    note->setFocus();
    note->moveCursor(QTextCursor::End);
    // The scroll bar is never shown but still holds the scroll position, counted from 0 at the
    // top.
    QVERIFY(note->verticalScrollBar()->value() > 0);
}

void TestRenderer::lineBoxHoldsTheLongestValueRead()
{
    TopWindow* top = open(*window);
    QVERIFY(top);
    auto* name = qobject_cast<QLineEdit*>(top->view()->widget("Name"));
    // As long as the reader hands a value over, its last character unlike the rest.
    const QString value = QString(maxFieldBytes - 1, u'x') + u'y';
    window->model().setText("Name", value);
    host->syncAll();
    // QLineEdit cuts text at its maxLength, which is 32767 characters unless set otherwise. A
    // smaller size here means that the box's limit is below maxFieldBytes.
    QCOMPARE(name->text().size(), value.size());
    QCOMPARE(name->cursorPosition(), 0);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End); // the end comes into view
    QCOMPARE(name->cursorPosition(), value.size());
    // Neither showing the value nor moving the cursor may write a shortened text back to the
    // model.
    QCOMPARE(window->model().text("Name"), value);
}

void TestRenderer::timerClosesItsWindow()
{
    TestWindow timed(*host, timedDef);
    QSignalSpy closed(host.get(), &QtHost::windowClosed);
    QElapsedTimer clock;
    // Started before the window opens, so the time measured includes the whole interval.
    clock.start();
    host->openModeless(timed);
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 3000);
    // The interval is 300 ms; the bound leaves 10 ms for a timer that fires slightly early.
    QVERIFY(clock.elapsed() >= 290);
    QCOMPARE(timed.log, QStringList{"Timer1"}); // once
    QVERIFY(!timed.isOpen());
    // Once a window is closed, the host no longer has a top-level window for it.
    QVERIFY(!host->topWindow(timed));
}

void TestRenderer::closeBoxAsksTheHandler()
{
    TopWindow* top = open(*window);
    QVERIFY(top);
    QSignalSpy closed(host.get(), &QtHost::windowClosed);
    top->close();                // as the window manager's close box does
    QCOMPARE(closed.count(), 1); // the default handler closes the window
    QVERIFY(!window->isOpen());
    // A borderless window has no close box; Alt+F4 and the like do nothing.
    TestWindow timed(*host, timedDef);
    host->openModeless(timed);
    TopWindow* borderless = shown(*host, timed);
    QVERIFY(borderless);
    borderless->close();
    QVERIFY(timed.isOpen());
    QVERIFY(borderless->isVisible());
    QTRY_VERIFY(!timed.isOpen()); // its timer still closes it
    QCOMPARE(timed.log, QStringList{"Timer1"});
}

void TestRenderer::modalOpeningClosedWhileOpeningIsNeverShown()
{
    QSignalSpy shownSpy(host.get(), &QtHost::windowShown);
    // Runs from opened(), before the window has been shown, so openModal() finds it closed again
    // and must not wait for it.
    window->onOpen = [this](TestWindow& w) { host->close(w); };
    host->openModal(*window, nullptr); // returns at once: nothing to wait for
    QCOMPARE(shownSpy.count(), 0);
    QVERIFY(!window->isOpen());

    // A modal window holds its opener's handler until its timer closes it;
    // the opener takes no input meanwhile.
    TestWindow parent(*host, openerDef);
    TestWindow child(*host, timedDef);
    TopWindow* top = open(parent);
    QVERIFY(top);
    QElapsedTimer clock;
    parent.onOnly = [&](TestWindow&) {
        if (parent.log.size() > 1)
            return; // a second press would be a fault; logged above
        // Fires while the child's 300 ms timer is still running, so the click falls on the
        // parent's button while the modal window is open.
        QTimer::singleShot(100, this, [&] {
            QVERIFY(child.isOpen());
            clickAt(top, centreOf(parent, "Only"));
        });
        clock.start();
        host->openModal(child, &parent);
        // Written after openModal() returns, so its place in the log shows that the handler was
        // held until the child had closed.
        parent.log << (child.isOpen() ? "child open" : "child closed");
    };
    clickAt(top, centreOf(parent, "Only"));
    QVERIFY(clock.elapsed() >= 290);
    // A click let through to the parent would have added a second "Only" between these two
    // entries.
    QCOMPARE(parent.log, (QStringList{"Only", "child closed"}));
    QCOMPARE(child.log, QStringList{"Timer1"});
    host->close(parent);
}

void TestRenderer::aModalWindowLeavesTheHelpUsable()
{
    TestWindow parent(*host, openerDef);
    TestWindow child(*host, dialogDef);
    TopWindow* top = open(parent);
    QVERIFY(top);
    const QString here = QDir::currentPath();
    // The help file is named without a directory, so the current directory is changed for this one
    // call and put back at once for the rest of the run.
    QDir::setCurrent(qEnvironmentVariable("ZUVKA_RUNTIME_DIR"));
    host->openHelp(QStringLiteral("zuvka.chm"), parent);
    QDir::setCurrent(here);
    QPointer<QWidget> help;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Found by class name, so the test needs no header of the viewer and also builds without
        // it.
        if (w->inherits("zuvka::HelpViewer"))
            help = w;
    }
    if (!help)
        QSKIP("built without the help viewer");
    QVERIFY(QTest::qWaitForWindowExposed(help));
    PressCounter presses(help);

    parent.onOnly = [&](TestWindow&) {
        if (parent.log.size() > 1)
            return; // the main window took a click while the child was open
        // Queued before openModal() blocks. The child is closed whether or not it became active,
        // as the handler would otherwise never return.
        QTimer::singleShot(0, this, [&] {
            if (TopWindow* childTop = host->topWindow(child);
                childTop && QTest::qWaitForWindowActive(childTop)) {
                // The same moment serves both clicks: the help window must receive this one, and
                // the parent must not receive the next.
                QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, help->rect().center());
                clickAt(top, centreOf(parent, "Only"));
            }
            host->close(child);
        });
        host->openModal(child, &parent);
    };
    clickAt(top, centreOf(parent, "Only"));
    QCOMPARE(parent.log, QStringList{"Only"});
    // Any number above none will do, as one click may be counted more than once.
    QVERIFY(presses.count > 0);
    host->close(parent);
    // The viewer is removed here rather than left to cleanup(). If it has already gone, the
    // guarded pointer is null and the delete does nothing.
    delete help.data();
}

void TestRenderer::messageBoxes_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("pressIndex");
    QTest::addColumn<int>("result");
    QTest::addRow("OK only") << 0 << "すでに実行されています"
                             << "すでに実行されています" << QStringList{"OK"}
                             << int(QMessageBox::NoIcon) << 0 << idOk;
    QTest::addRow("critical") << 16 << "a\r\nb"
                              << "a\nb" << QStringList{"OK"} << int(QMessageBox::Critical) << 0
                              << idOk;
    // A lone \r becomes a line break in the box, just as \r\n does in the row above.
    QTest::addRow("yes") << 36 << "終了しますか？\r"
                         << "終了しますか？\n"
                         << QStringList{"はい(&Y)", "いいえ(&N)"} << int(QMessageBox::Question) << 0
                         << idYes;
    QTest::addRow("no") << 36 << "終了しますか？\r"
                        << "終了しますか？\n"
                        << QStringList{"はい(&Y)", "いいえ(&N)"} << int(QMessageBox::Question) << 1
                        << idNo;
}

void TestRenderer::messageBoxes()
{
    QFETCH(int, style);
    QFETCH(QString, text);
    QFETCH(QString, shownText);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);
    QFETCH(int, pressIndex);
    QFETCH(int, result);
    QString title;
    QString seen;
    QStringList captions;
    // Matches no icon in the table, so the comparison fails if the box was never inspected.
    int seenIcon = -1;
    Qt::TextFormat format = Qt::AutoText;
    // messageBox() blocks until it is answered, so the step that reads and answers the box is
    // queued first and runs inside it.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        seen = box->text();
        format = box->textFormat();
        seenIcon = box->icon();
        QList<QAbstractButton*> list = box->buttons();
        // In the order the learner reads them.
        std::sort(list.begin(), list.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        for (QAbstractButton* b : list)
            captions << b->text();
        // pressIndex counts from the left, as the list has just been sorted by position. The click
        // also ends the box and lets messageBox() return.
        QTest::mouseClick(list.value(pressIndex), Qt::LeftButton);
    });
    // Without this, the guard that testHost() installs would fail the test as soon as the box
    // shows.
    expectMessageBox();
    const int pressed = host->messageBox(text, style, QString());
    QCOMPARE(title, "zuvka");
    QCOMPARE(seen, shownText);
    // As plain text, markup characters in a message appear as they are written.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(captions, buttons);
    QCOMPARE(pressed, result);
}

void TestRenderer::statusBarKeepsCurrent()
{
    FixedClock clock;
    clock.today = QDate(2009, 12, 31);
    // The clock moves only when the test sets it. At 23:59:59.850 the minute has 150 ms left, so
    // the bar's next update is due shortly after.
    clock.now = QTime(23, 59, 59, 850);
    StatusBarWidget bar(clock, nullptr);
    QCOMPARE(bar.dateText(), "2009/12/31");
    QCOMPARE(bar.timeText(), "23:59");
    clock.today = QDate(2010, 1, 1);
    clock.now = QTime(0, 0, 0, 30);
    // One second is enough only if the bar times its update by the turn of the minute; a bar that
    // waited a full minute from its start would fail.
    QTRY_COMPARE_WITH_TIMEOUT(bar.timeText(), "00:00", 1000);
    // Checked without a further wait, so date and time must change in the same update.
    QCOMPARE(bar.dateText(), "2010/01/01");
}

// Creates the QApplication that initTestCase() then sets up. The include after it brings in the
// meta-object code for the test class, which is declared in this source file and not in a header.
QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
