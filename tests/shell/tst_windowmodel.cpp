// The element model's rules on a small layout made to show each: covering,
// what is shown and in reach, the tab order, where the focus goes after a
// change, the Esc button and misspelt names.

#include "shell/model/window.h"
#include "shell/model/windowmodel.h"

#include <QTest>

using namespace zuvka;

namespace {

// Checks WindowModel on one fixed table whose elements are placed so that each rule has a case.
// Earlier entries lie above later ones: top holds the whole of under, partly runs to 1200 and so
// sticks out of top by 200, and same lies exactly on same2. Each test builds its own model from
// def, changes it by name, and then asks what is covered, in reach or next in focus. Tab positions
// run in another order than the table, so a chain in table order would fail.
constexpr ElementDef elements[] = {
    {"top", Kind::TextBox, 0, 0, 1000, 1000, &plainStyle, "", 5},
    {"under", Kind::Button, 100, 100, 300, 300, &plainStyle, "u", 0},
    {"partly", Kind::Button, 900, 900, 300, 300, &plainStyle, "p", 1},
    {"same", Kind::Button, 2000, 0, 300, 300, &plainStyle, "s1", 3},
    {"same2", Kind::Button, 2000, 0, 300, 300, &plainStyle, "s2", 2},
    {"back", Kind::Button, 3000, 0, 300, 300, &plainStyle, "b", 4, escapeKey},
    {"hidden", Kind::Button, 4000, 0, 300, 300, &plainStyle, "h", 6, startsHidden},
    {"frame", Kind::Frame, 5000, 0, 2000, 2000},
    {"inFrame", Kind::TextBox, 0, 0, 100, 100, &plainStyle, "", 7, 0, "frame"},
    {"frameLabel", Kind::Label, 100, 0, 100, 100, &plainStyle, "f", -1, 0, "frame"},
    {"prompt", Kind::TextBox, 0, 3000, 1000, 300, &plainStyle, "go back", 8, startsHidden, nullptr,
     nullptr, "back"},
    {"label", Kind::Label, 100, 100, 100, 100, &plainStyle, "l"},
    {"box", Kind::Rectangle, 0, 0, 5000, 5000},
};

constexpr WindowDef def{"test", "t",   WindowKind::FixedDialog, 8000,    6000,
                        {},     false, Placement::CentreScreen, elements};

} // namespace

class WindowModelTest : public QObject {
    Q_OBJECT

private slots:
    // The rows keep three answers apart. covered means that a visible control higher up in the
    // same container holds the whole rectangle. shown means visible, not covered and not inside a
    // hidden frame. reachable means shown and of a kind that takes input, so a label can be shown
    // but not reachable.
    void coveredNeedsAVisibleControlAboveHoldingTheWholeRectangle_data()
    {
        QTest::addColumn<QString>("hide");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("reachable");
        // clang-format off
        QTest::addRow("inside a visible box") << "" << "under" << true << false << false;
        QTest::addRow("freed when the box hides") << "top" << "under" << false << true << true;
        QTest::addRow("only partly covered") << "" << "partly" << false << true << true;
        QTest::addRow("the top one of one place") << "" << "same" << false << true << true;
        QTest::addRow("the lower one of one place") << "" << "same2" << true << false << false;
        QTest::addRow("the lower one takes over") << "same" << "same2" << false << true << true;
        QTest::addRow("hidden: not covered, not shown") << "" << "hidden" << false << false << false;
        // inFrame and top both start at 0, 0, but inFrame has frame as its parent, so the two are
        // not compared.
        QTest::addRow("other container: never covered") << "" << "inFrame" << false << true << true;
        QTest::addRow("inside a hidden frame") << "frame" << "inFrame" << false << false << false;
        QTest::addRow("painted in a hidden frame") << "frame" << "frameLabel" << false << false << false;
        QTest::addRow("painted in a shown frame") << "" << "frameLabel" << false << true << false;
        QTest::addRow("painted elements are not covered") << "" << "label" << false << true << false;
        QTest::addRow("painted elements never take input") << "" << "box" << false << true << false;
        // clang-format on
    }
    void coveredNeedsAVisibleControlAboveHoldingTheWholeRectangle()
    {
        QFETCH(QString, hide);
        QFETCH(QString, name);
        QFETCH(bool, covered);
        QFETCH(bool, shown);
        QFETCH(bool, reachable);
        WindowModel m(def);
        if (!hide.isEmpty())
            m.hide(hide);
        QCOMPARE(m.covered(name), covered);
        QCOMPARE(m.shown(name), shown);
        QCOMPARE(m.reachable(name), reachable);
    }

    void tabChainFollowsTabPositionsOverWhatIsInReach()
    {
        WindowModel m(def);
        // In reach are partly 1, same 3, back 4, top 5 and inFrame 7. under 0 and same2 2 are left
        // out as covered, hidden 6 and prompt 8 as not visible.
        QCOMPARE(m.tabChain(), (std::vector<QString>{"partly", "same", "back", "top", "inFrame"}));
        QCOMPARE(m.firstFocus(), QStringLiteral("partly"));
        m.hide("top");
        m.show("hidden");
        m.hide("same");
        m.show("prompt");
        // Hiding top uncovers under, and hiding same uncovers same2, so both enter at their own
        // positions 0 and 2 although no step showed them by name.
        QCOMPARE(m.tabChain(), (std::vector<QString>{"under", "partly", "same2", "back", "hidden",
                                                     "inFrame", "prompt"}));
        QCOMPARE(m.firstFocus(), QStringLiteral("under"));
    }

    void tabAndShiftTabFollowTheChainRoundItsEnds_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("next");
        QTest::addRow("on along the chain") << "partly" << true << "same";
        QTest::addRow("back along the chain") << "back" << false << "same";
        QTest::addRow("round the end") << "inFrame" << true << "partly";
        QTest::addRow("round the start") << "partly" << false << "inFrame";
        // same2 is covered and so not in the chain, yet its position 2 still marks the place to go
        // on from: same is at 3, partly at 1.
        QTest::addRow("from a covered control, on") << "same2" << true << "same";
        QTest::addRow("from a covered control, back") << "same2" << false << "partly";
        QTest::addRow("from nowhere, on") << "" << true << "partly";
        QTest::addRow("from nowhere, back") << "" << false << "inFrame";
    }
    void tabAndShiftTabFollowTheChainRoundItsEnds()
    {
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, next);
        const WindowModel m(def);
        QCOMPARE(m.nextTabStop(from, forward), next);
    }

    // Each step: "show x" or "hide x"; "focus x" gives x the focus.
    void focusGoesToTheLearnersNextStepWhenItLeavesReach_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("focus");
        // Steps are cut at each comma, so a space after a comma would spoil the verb. addRow takes
        // a printf format, which is why the name goes in through "%s".
        const auto row = [](const char* name, const char* steps, const char* focus) {
            QTest::addRow("%s", name)
                << QString::fromLatin1(steps).split(QLatin1Char(',')) << QString::fromLatin1(focus);
        };
        row("kept while in reach", "focus partly,hide top", "partly");
        row("what takes its place", "focus same,hide same", "same2");
        row("a button that came into reach", "focus back,show hidden,hide back", "hidden");
        // Hiding top uncovers under, but before the focus step, so under does not count as new.
        // With same2 gone too, the next position after same's 3 is back at 4.
        row("a button in reach before counts not", "hide top,focus same,hide same2,hide same",
            "back");
        row("where a prompt that came up points", "focus partly,show prompt,hide partly", "back");
        // prompt points to back, but hidden is a button that also came into reach after the focus
        // step, and such a button wins.
        row("the button before the prompt", "focus partly,show prompt,show hidden,hide partly",
            "hidden");
        row("a prompt up before counts not", "show prompt,focus partly,hide partly", "same");
        row("a button it uncovered", "focus top,hide top", "under");
        row("the next tab stop", "focus same,hide same2,hide same", "back");
        // The next position after back's 4 is top at 5, a text box. From a button the search
        // passes it and takes the next button, hidden at 6.
        row("a button: the next button, past text boxes", "show hidden,focus back,hide back",
            "hidden");
        row("a button: else the button before it", "show hidden,focus hidden,hide hidden", "back");
        // Hiding same uncovers same2, so the row hides that too, while under stays covered by top.
        // With no button in reach, the text box at position 5 is taken.
        row("a button: no button left, the next tab stop",
            "focus back,hide partly,hide same,hide same2,hide back", "top");
        // prompt has the last position, 8, so the search wraps. under at 0 is covered, which
        // leaves partly at 1.
        row("round to the start", "show prompt,focus prompt,hide prompt", "partly");
        row("out with its frame", "focus inFrame,hide frame", "partly");
        row("none when nothing is in reach",
            "focus back,hide top,hide under,hide partly,hide same,hide same2,hide frame,hide back",
            "");
    }
    void focusGoesToTheLearnersNextStepWhenItLeavesReach()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, focus);
        WindowModel m(def);
        for (const QString& step : std::as_const(steps)) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString name = step.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("focus"))
                m.setFocus(name);
            else
                m.setVisible(name, verb == QLatin1String("show"));
        }
        QCOMPARE(m.focusAfterChange(), focus);
        // A misspelt name in a step would change nothing, and the row might still pass. The empty
        // list shows that the steps named only elements of the table.
        QVERIFY(m.misspelt().isEmpty());
    }

    void escapeButtonMustBeInReach()
    {
        WindowModel m(def);
        QCOMPARE(m.escapeButton(), QStringLiteral("back"));
        m.hide("back");
        QVERIFY(m.escapeButton().isEmpty());
    }

    void changesBumpTheRevisionOnlyWhenSomethingChanges()
    {
        WindowModel m(def);
        const auto r = m.revision();
        // top is already visible, and a null QString compares equal to an empty one, so neither
        // call counts as a change.
        m.show("top");
        m.setText("top", QString());
        QCOMPARE(m.revision(), r);
        m.setText("top", QStringLiteral("x"));
        QVERIFY(m.revision() > r);
    }

    void aMisspeltNameChangesNothingAndIsListed()
    {
        WindowModel m(def);
        const auto r = m.revision();
        QVERIFY(!m.has("nope"));
        m.show("nope");
        m.setText("nope", QStringLiteral("x"));
        QCOMPARE(m.revision(), r);
        QVERIFY(!m.visible("nope"));
        QVERIFY(m.text("nope").isEmpty());
        QVERIFY(!m.reachable("nope"));
        QCOMPARE(m.misspelt(), QStringList{QStringLiteral("nope")}); // once, however often
    }
};

QTEST_GUILESS_MAIN(WindowModelTest)
#include "tst_windowmodel.moc"
