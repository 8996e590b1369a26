// Covering, reach, the tab chain and the Esc button of the element model, on
// a small layout made to show each rule.

#include "window.h"
#include "windowmodel.h"

#include <QTest>

using namespace zuvka;

namespace {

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
    {"label", Kind::Label, 100, 100, 100, 100, &plainStyle, "l"},
    {"box", Kind::Rectangle, 0, 0, 5000, 5000},
};

constexpr WindowDef def{"test", "t",   WindowKind::FixedDialog, 8000,    6000,
                        {},     false, Placement::CentreScreen, elements};

} // namespace

class WindowModelTest : public QObject {
    Q_OBJECT

private slots:
    void coveredNeedsAVisibleControlAboveHoldingTheWholeRectangle_data()
    {
        QTest::addColumn<QString>("hide");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<bool>("reachable");
        QTest::addRow("inside a visible box") << ""
                                              << "under" << true << false;
        QTest::addRow("freed when the box hides") << "top"
                                                  << "under" << false << true;
        QTest::addRow("only partly covered") << ""
                                             << "partly" << false << true;
        QTest::addRow("the top one of one place") << ""
                                                  << "same" << false << true;
        QTest::addRow("the lower one of one place") << ""
                                                    << "same2" << true << false;
        QTest::addRow("the lower one takes over") << "same"
                                                  << "same2" << false << true;
        QTest::addRow("hidden: not covered, out of reach") << ""
                                                           << "hidden" << false << false;
        QTest::addRow("other container: never covered") << ""
                                                        << "inFrame" << false << true;
        QTest::addRow("inside a hidden frame") << "frame"
                                               << "inFrame" << false << false;
        QTest::addRow("painted elements are not covered") << ""
                                                          << "label" << false << false;
        QTest::addRow("painted elements never take input") << ""
                                                           << "box" << false << false;
    }
    void coveredNeedsAVisibleControlAboveHoldingTheWholeRectangle()
    {
        QFETCH(QString, hide);
        QFETCH(QString, name);
        QFETCH(bool, covered);
        QFETCH(bool, reachable);
        WindowModel m(def);
        if (!hide.isEmpty())
            m.hide(hide);
        QCOMPARE(m.covered(name), covered);
        QCOMPARE(m.reachable(name), reachable);
    }

    void tabChainFollowsTabPositionsOverWhatIsInReach()
    {
        WindowModel m(def);
        QCOMPARE(m.tabChain(), (std::vector<QString>{"partly", "same", "back", "top", "inFrame"}));
        QCOMPARE(m.firstFocus(), QStringLiteral("partly"));
        m.hide("top");
        m.show("hidden");
        m.hide("same");
        QCOMPARE(m.tabChain(),
                 (std::vector<QString>{"under", "partly", "same2", "back", "hidden", "inFrame"}));
        QCOMPARE(m.firstFocus(), QStringLiteral("under"));
    }

    void focusMovesToWhatTakesThePlaceElseOnAlongTheChain()
    {
        WindowModel m(def);
        m.hide("same");
        QCOMPARE(m.focusSuccessor("same"), QStringLiteral("same2")); // the same place
        m.hide("back");
        QCOMPARE(m.focusSuccessor("back"), QStringLiteral("top")); // next tab position
        m.hide("top");
        m.hide("frame");
        QCOMPARE(m.focusSuccessor("top"), QStringLiteral("under")); // wraps to the start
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
        m.show("top");
        m.setText("top", QString());
        QCOMPARE(m.revision(), r);
        m.setText("top", QStringLiteral("x"));
        QVERIFY(m.revision() > r);
    }

    void aMisspeltNameIsAProgrammingError()
    {
        WindowModel m(def);
        QVERIFY(!m.has("nope"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.show("nope"));
    }
};

QTEST_GUILESS_MAIN(WindowModelTest)
#include "tst_windowmodel.moc"
