// What assistive technology finds in the program's windows, read through
// QAccessible as a screen reader's bridge reads it: every control that is
// shown has a name, the feedback windows say 正解 or 残念, the painted labels
// (the reference table, About, the splash) are static texts at their places
// and in reading order, and nothing the learner cannot see (the quiz's
// answer, covered values and headings, hidden banners and buttons) is there
// to be read.

#include "tests/qt/qtsupport.h"
#include "tests/support/fixtures.h"
#include "tests/support/programwindows.h"
#include "tests/support/scriptedhost.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zuvka;
using namespace zuvka::test;

namespace {

// One accessible object and every string it hands out.
struct Node {
    QAccessibleInterface* iface;
    QAccessible::Role role;
    bool invisible;
    QString name;
    QStringList strings;
};

void collect(QAccessibleInterface* iface, std::vector<Node>& nodes, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    Node node{
        iface, iface->role(), bool(iface->state().invisible), iface->text(QAccessible::Name), {}};
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                QAccessible::Help, QAccessible::Accelerator}) {
        node.strings << iface->text(t);
    }
    if (QAccessibleTextInterface* text = iface->textInterface())
        node.strings << text->text(0, text->characterCount());
    if (QAccessibleValueInterface* value = iface->valueInterface())
        node.strings << value->currentValue().toString();
    node.strings.removeAll(QString());
    nodes.push_back(node);
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), nodes, depth + 1);
}

// The whole application, every top-level window with all its children,
// hidden ones too: a bridge lists those as well.
std::vector<Node> applicationTree()
{
    std::vector<Node> nodes;
    collect(QAccessible::queryAccessibleInterface(qApp), nodes);
    return nodes;
}

std::vector<Node> windowTree(QWidget* top)
{
    std::vector<Node> nodes;
    collect(QAccessible::queryAccessibleInterface(top), nodes);
    return nodes;
}

QString describe(const Node& n)
{
    const QObject* o = n.iface->object();
    return QStringLiteral("%1 [%2] role %3%4: %5")
        .arg(o ? o->objectName() : QString(), o ? o->metaObject()->className() : "?")
        .arg(int(n.role))
        .arg(n.invisible ? " (invisible)" : "")
        .arg(n.strings.join(" | "));
}

// The data file of these tests: every heading and value a marker found
// nowhere else, so that a search for it finds only the box that holds it.
QString heading(int column)
{
    return QStringLiteral("みだし%1").arg(column);
}

QString value(int row, int column)
{
    return QStringLiteral("ひみつ%1-%2").arg(row).arg(column);
}

QString markerFile()
{
    QStringList lines;
    QStringList cells;
    for (int c = 1; c <= 8; ++c)
        cells << heading(c);
    lines << cells.join(',');
    for (int row = 2; row <= 7; ++row) {
        cells = {gasNames[row - 2]};
        for (int c = 2; c <= 8; ++c)
            cells << value(row, c);
        lines << cells.join(',');
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QStringList allMarkers()
{
    QStringList markers;
    for (int c = 1; c <= 8; ++c)
        markers << heading(c);
    for (int row = 2; row <= 7; ++row) {
        for (int c = 2; c <= 8; ++c)
            markers << value(row, c);
    }
    return markers;
}

// The markers that any node of `nodes` hands out, with where each was found.
QStringList markersIn(const std::vector<Node>& nodes, QStringList* where = nullptr)
{
    QStringList found;
    for (const QString& marker : allMarkers()) {
        for (const Node& n : nodes) {
            if (n.strings.filter(marker).isEmpty())
                continue;
            found << marker;
            if (where)
                *where << describe(n);
            break;
        }
    }
    found.sort();
    return found;
}

// The gas names that some node other than a shown button named exactly so
// hands out: the answer box, or a hidden answer button.
QStringList gasNamesOutsideShownButtons(const std::vector<Node>& nodes, bool buttonsAllowed)
{
    QStringList leaks;
    for (const Node& n : nodes) {
        for (const QString& gas : gasNames) {
            if (n.strings.filter(gas).isEmpty())
                continue;
            const bool answerButton =
                n.role == QAccessible::Button && !n.invisible && n.name == gas;
            if (!buttonsAllowed || !answerButton)
                leaks << describe(n);
        }
    }
    return leaks;
}

// What a screen reader announces by name. Containers (the client area, a
// text box's viewport) and the menu bar are announced by their role, and an
// empty status bar panel holds nothing to read.
bool needsName(const Node& n)
{
    switch (n.role) {
    case QAccessible::Client:
    case QAccessible::MenuBar:
        return false;
    case QAccessible::StaticText:
        return !n.strings.isEmpty();
    default:
        return true;
    }
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// What a control's accessible name must be: its caption, the role of a text
// box (its text where it has no role), a name for the status bar.
QString expectedName(const Element& e)
{
    switch (e.def->kind) {
    case Kind::TextBox:
        return e.def->role ? QString::fromUtf8(e.def->role) : withoutMnemonic(e.text);
    case Kind::StatusBar:
        return QStringLiteral("ステータスバー");
    default:
        return withoutMnemonic(e.text);
    }
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The painted labels of a container as its accessible interface lists them:
// the children after its widgets that stand for no object.
std::vector<QAccessibleInterface*> labelsOf(QWidget* container)
{
    std::vector<QAccessibleInterface*> labels;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(container);
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child && !child->object())
            labels.push_back(child);
    }
    return labels;
}

QStringList textsOf(const std::vector<QAccessibleInterface*>& labels)
{
    QStringList texts;
    for (QAccessibleInterface* label : labels)
        texts << label->text(QAccessible::Name);
    return texts;
}

// Twips of the layouts to pixels at scale 1; every place checked is a
// multiple of 15.
QPoint pixels(int left, int top)
{
    return {left / 15, top / 15};
}

QRect pixels(QRect twips)
{
    return {pixels(twips.left(), twips.top()), QSize(twips.width() / 15, twips.height() / 15)};
}

QString rectText(QRect r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The extent of the dark pixels (text, black or dark blue) inside `area`.
QRect inkIn(const QImage& image, QRect area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).lightness() < 160)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

// Runs one step of a scenario and ends the test at its first failure, so
// that later steps do not fail for want of the earlier ones.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyTextBoxHasAJapaneseRole();
    void shownControlsAreNamed_data();
    void shownControlsAreNamed();
    void feedbackWindowsAnnounceTheAnswer_data();
    void feedbackWindowsAnnounceTheAnswer();
    void quizExposesOnlyWhatIsShown_data();
    void quizExposesOnlyWhatIsShown();
    void practiceExposesOnlyUncoveredValues();
    void tableLabelsLieInTheirCells_data();
    void tableLabelsLieInTheirCells();
    void tableReadsRowByRow();
    void windowLabelsAreRead_data();
    void windowLabelsAreRead();
    void hiddenLabelsAndFramesAreNotRead();

private:
    TopWindow* open(Window& w);
    Window& byName(const QString& name) { return windowNamed(*program, name); }
    // Presses a shown button of `top` through its accessible action, as a
    // screen reader does, and waits until its handler (and any window it
    // opened modally) has run.
    void press(TopWindow* top, const QString& element);
    void checkNames(TopWindow* top, const QString& state);
    // Digits 1 to 6 over and over: every draw finds its range at once or
    // soon; the first start draws row 2.
    void cycleDigits();

    std::unique_ptr<DataFileFixture> data;
    std::unique_ptr<QtHost> host;
    std::unique_ptr<Program> program;
    ScriptedSound sound;
    FixedClock clock;
    ScriptedRandom random;
};

void TestAccessibility::initTestCase()
{
    setUpLikeTheProgram();
    data = std::make_unique<DataFileFixture>();
    data->writeText(markerFile());
}

void TestAccessibility::init()
{
    host = testHost();
    host->setDataFilePath(data->path());
    host->setSound(&sound);
    host->setClock(&clock);
    random.values.clear();
    host->setRandom(&random);
    program = std::make_unique<Program>(*host);
}

void TestAccessibility::cleanup()
{
    if (!host->ended()) {
        for (Window* w : program->windows())
            host->close(*w);
    }
    program.reset();
    host.reset();
}

TopWindow* TestAccessibility::open(Window& w)
{
    TopWindow* top = openHeld(*host, w);
    return top && QTest::qWaitForWindowActive(top) ? top : nullptr;
}

void TestAccessibility::press(TopWindow* top, const QString& element)
{
    QWidget* widget = top->view()->widget(element);
    QVERIFY2(widget && widget->isVisible(), qPrintable(element + " is not shown"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface && iface->actionInterface());
    const QString action = QAccessibleActionInterface::pressAction();
    QVERIFY2(iface->actionInterface()->actionNames().contains(action), qPrintable(element));
    // A bridge's press is an animated click: the handler runs from a timer,
    // and a modal window it opens runs inside that.
    bool clicked = false;
    QObject watching;
    connect(qobject_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, &watching,
            [&clicked] { clicked = true; });
    iface->actionInterface()->doAction(action);
    QTRY_VERIFY_WITH_TIMEOUT(clicked, 3000);
}

void TestAccessibility::cycleDigits()
{
    for (int i = 0; i < 20; ++i)
        random.queueDigits({1, 2, 3, 4, 5, 6});
}

void TestAccessibility::checkNames(TopWindow* top, const QString& state)
{
    const Window& w = top->view()->source();
    const std::vector<Node> nodes = windowTree(top);
    QVERIFY(!nodes.empty());
    QCOMPARE(nodes.front().name, QString::fromUtf8(w.def().caption));
    int named = 0;
    for (const Node& n : nodes) {
        if (n.invisible)
            continue;
        if (needsName(n))
            QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(state + ": unnamed " + describe(n)));
        auto* widget = qobject_cast<QWidget*>(n.iface->object());
        const QString element = top->view()->elementOf(widget);
        if (element.isEmpty() || top->view()->widget(element) != widget)
            continue;
        QCOMPARE(n.name, expectedName(w.model().element(element)));
        ++named;
    }
    // Every control shown by the renderer was among them.
    int shownControls = 0;
    for (const Element& e : w.model().elements()) {
        QWidget* widget = top->view()->widget(e.name);
        shownControls += widget && widget->isVisible();
    }
    QCOMPARE(named, shownControls);
    // Every painted label the learner sees is read, and no other.
    QStringList read, painted;
    for (const Node& n : nodes) {
        if (n.role == QAccessible::StaticText && !n.iface->object() && !n.invisible)
            read << n.name;
    }
    for (const Element& e : w.model().elements()) {
        if (e.def->kind == Kind::Label && w.model().shown(e.name) && !e.text.isEmpty())
            painted << e.text;
    }
    QCOMPARE(sorted(read), sorted(painted));
}

void TestAccessibility::everyTextBoxHasAJapaneseRole()
{
    int boxes = 0;
    for (Window* w : program->windows()) {
        for (const ElementDef& e : w->def().elements) {
            if (e.kind != Kind::TextBox)
                continue;
            ++boxes;
            // A box without a role is named by its own fixed text.
            const QString name = QString::fromUtf8(e.role ? e.role : e.text);
            QVERIFY2(!name.isEmpty(), qPrintable(w->name() + ' ' + e.name));
            const bool japanese =
                std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0x2FFF; });
            QVERIFY2(japanese, qPrintable(w->name() + ' ' + e.name + ": " + name));
        }
    }
    QVERIFY(boxes > 50);
}

void TestAccessibility::shownControlsAreNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("presses");
    for (const QString& w : windowNames())
        QTest::newRow(qPrintable(w)) << w << QStringList{};
    QTest::addRow("practice, gas chosen")
        << "mondai1" << QStringList{"Command13", "Command2", "Command8"};
    QTest::addRow("quiz asked") << "mondai2" << QStringList{"Command10"};
    QTest::addRow("quiz hint 1") << "mondai2" << QStringList{"Command10", "Command11"};
    // Row 2 is 酸素, so 水素 is wrong: the prompt replaces the buttons.
    QTest::addRow("quiz blocked") << "mondai2" << QStringList{"Command10", "Command11", "Command2"};
    QTest::addRow("quiz hint 4") << "mondai2"
                                 << QStringList{"Command10", "Command11", "Command12", "Command13",
                                                "Command14"};
    QTest::addRow("quiz answered")
        << "mondai2" << QStringList{"Command10", "Command11", "Command1"};
}

void TestAccessibility::shownControlsAreNamed()
{
    QFETCH(QString, window);
    QFETCH(QStringList, presses);
    cycleDigits(); // row 2, 酸素
    TopWindow* top = open(byName(window));
    QVERIFY(top);
    STEP(checkNames(top, QStringLiteral("opened")));
    for (const QString& element : presses) {
        STEP(press(top, element));
        STEP(checkNames(top, element));
    }
}

void TestAccessibility::feedbackWindowsAnnounceTheAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("announced");
    // Row 2 is 酸素 (Command1).
    QTest::addRow("right") << "Command1"
                           << "atari"
                           << "正解";
    QTest::addRow("wrong") << "Command4"
                           << "hazure"
                           << "残念";
}

void TestAccessibility::feedbackWindowsAnnounceTheAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QString, window);
    QFETCH(QString, announced);
    cycleDigits();
    TopWindow* top = open(program->quiz());
    QVERIFY(top);
    STEP(press(top, "Command10"));
    STEP(press(top, "Command11"));

    // While it is open: what the bridge finds of it.
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    bool invisible = true;
    QStringList strings;
    QTimer::singleShot(300, this, [&] {
        TopWindow* feedback = host->topWindow(byName(window));
        if (!feedback)
            return;
        const std::vector<Node> nodes = windowTree(feedback);
        name = nodes.front().name;
        role = nodes.front().role;
        invisible = nodes.front().invisible;
        for (const Node& n : nodes)
            strings << n.strings;
    });
    STEP(press(top, answer));
    QCOMPARE(name, announced);
    QVERIFY(!invisible);
    // A window of its own that a screen reader presents as it appears.
    QVERIFY2(role == QAccessible::Dialog || role == QAccessible::Window ||
                 role == QAccessible::AlertMessage,
             qPrintable(QString::number(int(role))));
    // Nothing in it names the gas.
    for (const QString& gas : gasNames)
        QVERIFY2(strings.filter(gas).isEmpty(), qPrintable(strings.join(" | ")));
}

void TestAccessibility::quizExposesOnlyWhatIsShown_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first");  // panel of the first hint, 2 or 3
    QTest::addColumn<int>("second"); // panel of the second, 4 or 5
    QTest::addColumn<QString>("wrong");
    QTest::addRow("酸素, panels 2 and 4") << 2 << 2 << 4 << "Command6";
    QTest::addRow("アンモニア, panels 3 and 5") << 5 << 3 << 5 << "Command1";
    QTest::addRow("塩素, panels 3 and 4") << 7 << 3 << 4 << "Command3";
}

void TestAccessibility::quizExposesOnlyWhatIsShown()
{
    QFETCH(int, row);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, wrong);
    // Panel p shows column p + 1.
    auto panel = [row](int p) { return QStringList{heading(p + 1), value(row, p + 1)}; };
    QStringList expected;
    auto check = [&](const char* state, bool buttonsAllowed) {
        const std::vector<Node> nodes = applicationTree();
        QStringList where;
        const QStringList found = markersIn(nodes, &where);
        QVERIFY2(found == sorted(expected),
                 qPrintable(QStringLiteral("%1: found %2, expected %3\n%4")
                                .arg(state, found.join(' '), sorted(expected).join(' '),
                                     where.join('\n'))));
        const QStringList leaks = gasNamesOutsideShownButtons(nodes, buttonsAllowed);
        QVERIFY2(leaks.isEmpty(), qPrintable(QString(state) + ":\n" + leaks.join('\n')));
    };

    TopWindow* top = open(program->quiz());
    QVERIFY(top);
    STEP(check("opened", false));

    random.queueDigits({row - 1});
    STEP(press(top, "Command10"));
    QCOMPARE(program->quiz().row(), row);
    QCOMPARE(program->quiz().model().text("Text1"), gasNames[row - 2]);
    STEP(check("asked", false));

    random.queueDigits({first});
    STEP(press(top, "Command11"));
    expected << panel(first);
    STEP(check("hint 1", true));

    // While the wrong answer's window is open, and after it: the buttons lie
    // under the prompt, and no gas name is left to read.
    QStringList duringWrong;
    QTimer::singleShot(300, this, [&] { duringWrong = markersIn(applicationTree()); });
    STEP(press(top, wrong));
    QCOMPARE(duringWrong, sorted(expected));
    STEP(check("blocked", false));

    random.queueDigits({second});
    STEP(press(top, "Command12"));
    expected << panel(second);
    STEP(check("hint 2", true));
    random.queueDigits({6});
    STEP(press(top, "Command13"));
    expected << panel(6);
    STEP(check("hint 3", true));
    random.queueDigits({1});
    STEP(press(top, "Command14"));
    expected << panel(1);
    STEP(check("hint 4", true));

    const QString right = QStringLiteral("Command%1").arg(row - 1);
    QStringList duringRight;
    QTimer::singleShot(300, this, [&] { duringRight = markersIn(applicationTree()); });
    STEP(press(top, right));
    QCOMPARE(duringRight, sorted(expected));
    // Answered: everything lies under the cover again.
    expected.clear();
    STEP(check("answered", false));
}

void TestAccessibility::practiceExposesOnlyUncoveredValues()
{
    TopWindow* top = open(program->practice());
    QVERIFY(top);
    QStringList expected;
    auto check = [&](const char* state) {
        QStringList where;
        const QStringList found = markersIn(applicationTree(), &where);
        QVERIFY2(found == sorted(expected),
                 qPrintable(QStringLiteral("%1: found %2, expected %3\n%4")
                                .arg(state, found.join(' '), sorted(expected).join(' '),
                                     where.join('\n'))));
    };
    STEP(check("opened"));

    QStringList headings;
    for (int c = 1; c <= 8; ++c)
        headings << heading(c);
    press(top, "Command13"); // 水素, row 3
    expected = headings;
    STEP(check("row 3 chosen"));
    STEP(press(top, "Command4"));
    expected << value(3, 4);
    STEP(check("item 4 uncovered"));
    STEP(press(top, "Command8"));
    expected << value(3, 8);
    STEP(check("item 8 uncovered"));

    // Another gas covers every value again, the new ones too.
    press(top, "Command16"); // 窒素, row 6
    expected = headings;
    STEP(check("row 6 chosen"));
    STEP(press(top, "Command2"));
    expected << value(6, 2);
    STEP(check("item 2 uncovered"));
}

void TestAccessibility::tableLabelsLieInTheirCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("place"); // twips in the frame
    QTest::addColumn<QRect>("cell");   // between its grid lines, twips in the frame
    QTest::addColumn<QRect>("alone");  // the part of the cell with no other text
    QTest::addColumn<bool>("sized");   // as large as its text, not a box of its own
    auto cell = [](int left, int top, int right, int bottom) {
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    QTest::addRow("heading 化学式")
        << "化学式" << QPoint(1680, 720) << cell(1560, 480, 2640, 1080) << QRect() << false;
    QTest::addRow("酸素") << "酸　　素" << QPoint(480, 1320) << cell(240, 1080, 1560, 1680)
                          << QRect() << true;
    // A formula's letters and its subscript share a cell.
    QTest::addRow("Ｏ of O2") << "Ｏ" << QPoint(1920, 1320) << cell(1560, 1080, 2640, 1680)
                              << cell(1560, 1080, 2145, 1680) << true;
    QTest::addRow("2 of O2") << "2" << QPoint(2160, 1400) << cell(1560, 1080, 2640, 1680)
                             << cell(2160, 1080, 2640, 1680) << true;
    QTest::addRow("無色 of O2") << "無色" << QPoint(2880, 1320) << cell(2640, 1080, 3600, 1680)
                                << QRect() << true;
    QTest::addRow("とても軽い of H2")
        << "とても軽い" << QPoint(4800, 1920) << cell(4560, 1680, 6000, 2280) << QRect() << true;
    QTest::addRow("刺激臭 of NH3")
        << "刺激臭" << QPoint(3840, 3120) << cell(3600, 2880, 4560, 3480) << QRect() << true;
    // The second line of a two-line cell.
    QTest::addRow("よく溶ける of NH3")
        << "よく溶ける" << QPoint(6120, 3240) << cell(6000, 2880, 7080, 3480)
        << cell(6000, 3240, 7080, 3480) << true;
    QTest::addRow("黄緑色 of Cl2")
        << "黄緑色" << QPoint(2760, 4320) << cell(2640, 4080, 3600, 4680) << QRect() << true;
    QTest::addRow("下方置換 of Cl2")
        << "下方置換" << QPoint(7200, 4320) << cell(7080, 4080, 8160, 4680) << QRect() << true;
}

void TestAccessibility::tableLabelsLieInTheirCells()
{
    QFETCH(QString, text);
    QFETCH(QPoint, place);
    QFETCH(QRect, cell);
    QFETCH(QRect, alone);
    QFETCH(bool, sized);
    TopWindow* top = open(program->mainWindow());
    QVERIFY(top);
    QWidget* frame = top->view()->widget("Frame1");
    QVERIFY(frame);
    // The frame lies at 120, 240 in the client area.
    const QPoint origin = top->view()->mapToGlobal(pixels(120, 240));
    QCOMPARE(frame->mapToGlobal(QPoint(0, 0)), origin);

    QAccessibleInterface* label = nullptr;
    for (QAccessibleInterface* l : labelsOf(frame)) {
        if (l->text(QAccessible::Name) == text &&
            l->rect().topLeft() == origin + pixels(place.x(), place.y()))
            label = l;
    }
    QVERIFY2(label, qPrintable(text + " is not read at its place"));
    QCOMPARE(label->role(), QAccessible::StaticText);
    QVERIFY(label->state().readOnly);
    QVERIFY(!label->state().invisible);
    QCOMPARE(label->parent(), QAccessible::queryAccessibleInterface(frame));
    QCOMPARE(label->parent()->child(label->parent()->indexOfChild(label)), label);

    // Where it is read is where it is painted: around the ink of its text,
    // inside its cell.
    const QRect rect = label->rect().translated(-origin);
    const QRect inside = pixels(cell).adjusted(2, 2, -2, -2);
    QVERIFY2(inside.contains(rect), qPrintable(rectText(rect)));
    const QRect ink =
        inkIn(frame->grab().toImage(), alone.isNull() ? inside : pixels(alone).intersected(inside));
    QVERIFY(!ink.isEmpty());
    QVERIFY2(rect.contains(ink), qPrintable(rectText(rect) + " around ink " + rectText(ink)));
    // Sized to its text: no wider than its ink and a side bearing, no taller
    // than a line.
    if (sized) {
        QVERIFY2(rect.width() <= ink.width() + 4 && rect.height() <= ink.height() + 8,
                 qPrintable(rectText(rect) + " around ink " + rectText(ink)));
    }
    // A screen reader's pointer review finds it there.
    QCOMPARE(label->parent()->childAt(label->rect().center().x(), label->rect().center().y()),
             label);
}

void TestAccessibility::tableReadsRowByRow()
{
    TopWindow* top = open(program->mainWindow());
    QVERIFY(top);
    // Each row left to right, a two-line cell top line first; a subscript
    // after its letters.
    const QList<QStringList> rows = {
        {"化学式", "色", "におい", "空気と比べた時", "水に対する", "溶け方", "集め方",
         "その他の性質"},
        {"酸　　素", "Ｏ", "2", "無色", "なし", "少し重い", "ほとんど", "溶けない", "水上置換"},
        {"水　　素", "Ｈ", "2", "無色", "なし", "とても軽い", "ほとんど", "溶けない", "水上置換"},
        {"二酸化炭素", "ＣＯ", "2", "無色", "なし", "重い", "少し溶ける", "水上置換", "下方置換"},
        {"アンモニア", "ＮＨ", "3", "無色", "刺激臭", "軽い", "とても", "よく溶ける", "上方置換"},
        {"窒　　素", "Ｎ", "2", "無色", "なし", "少し軽い", "ほとんど", "溶けない", "水上置換"},
        {"塩　　素", "Ｃｌ", "2", "黄緑色", "刺激臭", "重い", "少し溶ける", "下方置換"},
    };
    QStringList expected;
    for (const QStringList& row : rows)
        expected << row;
    QCOMPARE(textsOf(labelsOf(top->view()->widget("Frame1"))), expected);
    // The frame's widgets come first; the client area paints no label itself.
    QAccessibleInterface* frame =
        QAccessible::queryAccessibleInterface(top->view()->widget("Frame1"));
    const int widgets = frame->childCount() - int(expected.size());
    QVERIFY(widgets > 0);
    for (int i = 0; i < frame->childCount(); ++i)
        QCOMPARE(frame->child(i)->object() != nullptr, i < widgets);
    QCOMPARE(frame->role(), QAccessible::Grouping);
    QCOMPARE(frame->text(QAccessible::Name), "ソルメナ");
    QVERIFY(labelsOf(top->view()).empty());
}

void TestAccessibility::windowLabelsAreRead_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<QRect>>("boxes"); // twips in the client area
    QTest::addRow("About") << "ver"
                           << QStringList{"ソルメナ", "Ver.1.20", "気体の性質をたのしく覚えよう。"}
                           << QList<QRect>{{1080, 480, 2310, 300},
                                           {1080, 840, 2280, 300},
                                           {240, 1440, 3330, 300}};
    QTest::addRow("splash") << "opening" << QStringList{"ソルメナ", "Ver.1.20"}
                            << QList<QRect>{{1080, 480, 2295, 300}, {1080, 840, 2280, 300}};
}

void TestAccessibility::windowLabelsAreRead()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(QList<QRect>, boxes);
    TopWindow* top = open(byName(window));
    QVERIFY(top);
    const std::vector<QAccessibleInterface*> labels = labelsOf(top->view());
    QCOMPARE(textsOf(labels), texts);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QRect box = pixels(boxes[qsizetype(i)]);
        QCOMPARE(labels[i]->rect(), QRect(top->view()->mapToGlobal(box.topLeft()), box.size()));
        QCOMPARE(labels[i]->role(), QAccessible::StaticText);
    }
    // They are the window's children: a bridge walking the window finds them.
    QStringList names;
    for (const Node& n : windowTree(top)) {
        if (n.role == QAccessible::StaticText && !n.invisible)
            names << n.name;
    }
    QCOMPARE(names, texts);
}

void TestAccessibility::hiddenLabelsAndFramesAreNotRead()
{
    TopWindow* about = open(program->about());
    QVERIFY(about);
    QAccessibleInterface* version = labelsOf(about->view()).at(1);
    QCOMPARE(version->text(QAccessible::Name), "Ver.1.20");
    program->about().model().hide("Label3");
    about->view()->sync();
    QCOMPARE(textsOf(labelsOf(about->view())),
             (QStringList{"ソルメナ", "気体の性質をたのしく覚えよう。"}));
    QVERIFY(!version->isValid());
    QVERIFY(version->text(QAccessible::Name).isEmpty());
    QVERIFY(version->state().invisible);
    program->about().model().show("Label3");
    about->view()->sync();
    QCOMPARE(labelsOf(about->view()).at(1), version);
    QVERIFY(version->isValid());
    host->close(program->about());

    // A hidden frame takes its labels with it.
    TopWindow* top = open(program->mainWindow());
    QVERIFY(top);
    QWidget* frame = top->view()->widget("Frame1");
    const auto& elements = program->mainWindow().model().elements();
    const auto inFrame = std::count_if(elements.begin(), elements.end(), [](const Element& e) {
        return e.def->kind == Kind::Label && e.def->parent;
    });
    QCOMPARE(qsizetype(labelsOf(frame).size()), qsizetype(inFrame));
    program->mainWindow().model().hide("Frame1");
    top->view()->sync();
    QVERIFY(labelsOf(frame).empty());
    for (const Node& n : applicationTree())
        QVERIFY2(!n.strings.contains("刺激臭"), qPrintable(describe(n)));
}

QTEST_MAIN(TestAccessibility)
#include "tst_a11y.moc"
