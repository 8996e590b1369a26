// Every window's table and handlers at once: names are unique, frames and
// prompts name elements that exist, and running every handler in reach asks
// for no name the table lacks. A misspelt name shows here, never at a click.

#include "tests/support/fixtures.h"
#include "tests/support/programwindows.h"
#include "tests/support/scriptedhost.h"

#include <QTest>

#include <set>
#include <string_view>

using namespace zuvka;
using namespace zuvka::test;

namespace {

// What is wrong with a table, one line each.
QStringList problems(const WindowDef& def)
{
    QStringList found;
    std::set<std::string_view> names;
    std::set<int> tabs;
    const auto find = [&def](const char* name) -> const ElementDef* {
        for (const ElementDef& e : def.elements) {
            if (std::string_view(e.name) == name)
                return &e;
        }
        return nullptr;
    };
    for (const ElementDef& e : def.elements) {
        const QString name = QString::fromUtf8(e.name);
        if (!names.insert(e.name).second)
            found << name + QStringLiteral(": named twice");
        if (e.parent && (!find(e.parent) || find(e.parent)->kind != Kind::Frame))
            found << name + QStringLiteral(": no frame ") + QString::fromUtf8(e.parent);
        if (e.pointsTo && !find(e.pointsTo))
            found << name + QStringLiteral(": points to nothing called ") +
                         QString::fromUtf8(e.pointsTo);
        if (e.tab >= 0 && !takesInput(e.kind))
            found << name + QStringLiteral(": a tab stop that takes no input");
        if (e.tab >= 0 && !tabs.insert(e.tab).second)
            found << name + QStringLiteral(": tab position %1 twice").arg(e.tab);
    }
    for (const MenuDef& m : def.menus) {
        if (!names.insert(m.name).second)
            found << QString::fromUtf8(m.name) + QStringLiteral(": named twice");
        if (m.parent && std::ranges::none_of(def.menus, [&m](const MenuDef& other) {
                return std::string_view(other.name) == m.parent;
            }))
            found << QString::fromUtf8(m.name) + QStringLiteral(": no menu ") +
                         QString::fromUtf8(m.parent);
    }
    return found;
}

} // namespace

class TablesTest : public QObject {
    Q_OBJECT

    ScriptedHost host;
    DataFileFixture file;
    Program program{host};

private slots:
    void initTestCase()
    {
        file.write(sixGasFile());
        host.dataFile = file.path();
    }

    void everyWindow_data() { addWindowRows(); }
    void everyWindow()
    {
        QFETCH(QString, window);
        Window& w = windowNamed(program, window);
        QCOMPARE(problems(w.def()), QStringList());
        QCOMPARE(w.misspelt(), QStringList()); // handlers bound to names that exist

        // Every handler: one not yet run if one is in reach, else the next in
        // reach in turn. One that closes the window runs once, and the window
        // opens again.
        QStringList ran, closing;
        const QStringList actions = w.actionNames();
        const auto inReach = [&w](const QString& a) {
            const WindowModel& m = w.model();
            return !m.has(a) || !isControl(m.element(a).def->kind) || m.reachable(a);
        };
        for (int step = 0; step < 200 && ran.size() < actions.size(); ++step) {
            if (!w.isOpen())
                host.openModeless(w);
            QStringList now;
            for (const QString& a : actions) {
                if (!closing.contains(a) && inReach(a))
                    now << a;
            }
            if (now.isEmpty())
                break;
            QString action = now.at(step % now.size());
            for (const QString& a : std::as_const(now)) {
                if (!ran.contains(a)) {
                    action = a;
                    break;
                }
            }
            // Any pick may draw; each step picks another gas.
            for (int k = 0; k < 7; ++k)
                host.randomSource.queueDigits({(step + k) % 7 + 1});
            QVERIFY2(w.activate(action), qPrintable(action));
            if (!ran.contains(action))
                ran << action;
            if (!w.isOpen())
                closing << action;
            host.randomSource.values.clear();
        }
        QCOMPARE(w.misspelt(), QStringList());
        QStringList missed;
        for (const QString& action : actions) {
            if (!ran.contains(action))
                missed << action;
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u' ')));
        QVERIFY(!host.ended());
        for (Window* open : std::vector<Window*>(host.open))
            host.close(*open);
    }
};

QTEST_GUILESS_MAIN(TablesTest)
#include "tst_tables.moc"
