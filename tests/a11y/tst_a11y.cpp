// What assistive technology finds in the program's windows, read through
// QAccessible as a screen reader's bridge reads it: every control that is
// shown has a name, the feedback windows say 正解 or 残念, and nothing the
// learner cannot see (the quiz's answer, covered values and headings,
// hidden banners and buttons) is there to be read.

#include "fixtures.h"
#include "program.h"
#include "qtsupport.h"
#include "scriptedhost.h"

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

private:
    TopWindow* open(Window& w);
    Window& byName(const QString& name);
    std::vector<Window*> windows();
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
    host = std::make_unique<QtHost>();
    host->setLockName(QStringLiteral("zuvka-a11y-%1.lock").arg(QCoreApplication::applicationPid()));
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
        for (Window* w : windows())
            host->close(*w);
    }
    program.reset();
    host.reset();
}

std::vector<Window*> TestAccessibility::windows()
{
    Program& p = *program;
    return {&p.quiz().atari(), &p.quiz().hazure(), &p.quiz(),  &p.practice(),
            &p.about(),        &p.mainWindow(),    &p.splash()};
}

Window& TestAccessibility::byName(const QString& name)
{
    for (Window* w : windows()) {
        if (w->name() == name)
            return *w;
    }
    qFatal("no window %s", qPrintable(name));
}

TopWindow* TestAccessibility::open(Window& w)
{
    host->openModeless(w);
    TopWindow* top = shown(*host, w);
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
}

void TestAccessibility::everyTextBoxHasAJapaneseRole()
{
    int boxes = 0;
    for (Window* w : windows()) {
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
    for (const char* w : {"opening", "zuvkamain", "mondai1", "mondai2", "ver"})
        QTest::addRow("%s", w) << QString::fromLatin1(w) << QStringList{};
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

QTEST_MAIN(TestAccessibility)
#include "tst_a11y.moc"
