/*
 * Plays the display, the message boxes and the random generator, so that window handlers run at
 * once and leave their trace in events and messages. Modal and modeless openings share opening(),
 * which keeps open in opening order. After endProgram both return without opening or logging
 * anything.
 */
#include "tests/support/scriptedhost.h"

#include <QTest>

#include <algorithm>

namespace zuvka::test {

float ScriptedRandom::next()
{
    ++draws_;
    if (!values.empty()) {
        const float v = values.front();
        values.pop_front();
        return v;
    }
    if (fallback)
        return *fallback;
    // Fails a test function once only: later draws past the script find it already failed and just
    // get a number.
    if (!QTest::currentTestFailed()) {
        QTest::qFail(
            qPrintable(QStringLiteral("random draw %1 after %2 seeds: the script has run out")
                           .arg(draws_)
                           .arg(seeds.size())),
            __FILE__, __LINE__);
    }
    // The digits round and round, so that a pick drawing until one falls in
    // its range ends, and the test goes on to its end.
    return (float(draws_ % 10) + 0.5f) / 10.0f;
}

void ScriptedHost::fireTimers(Window& window)
{
    if (!window.isOpen())
        return;
    // The names are collected first, since a timer's handler may close the window while the loop
    // would still be walking its elements.
    std::vector<QString> timers;
    for (const Element& e : window.model().elements()) {
        if (e.def->kind == Kind::Timer)
            timers.push_back(e.name);
    }
    for (const QString& t : timers)
        window.activate(t);
}

void ScriptedHost::opening(Window& window)
{
    window.create();
    open.push_back(&window);
    events << QStringLiteral("open ") + window.name();
    // Comes last, so that whatever the handler logs follows this window's own "open" entry.
    window.opened();
}

void ScriptedHost::openModal(Window& window, Window* /*owner*/)
{
    if (ended_)
        return;
    opening(window);
    // The opening handler may already have closed the window or ended the program, and then there
    // is nothing left to drive.
    if (!ended_ && window.isOpen() && duringModal)
        duringModal(window);
}

void ScriptedHost::openModeless(Window& window)
{
    if (!ended_)
        opening(window);
}

void ScriptedHost::close(Window& window)
{
    if (!window.isOpen())
        return;
    window.destroy();
    std::erase(open, &window);
    events << QStringLiteral("close ") + window.name();
}

int ScriptedHost::messageBox(const QString& text, int style, const QString& caption)
{
    messages.push_back({text, style, caption});
    events << QStringLiteral("message");
    if (answers.empty())
        return style == mbYesNoQuestion ? idNo : idOk;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedHost::endProgram()
{
    ended_ = true;
    events << QStringLiteral("end");
    // The copy keeps the loop valid if a destroy changes open. Not going through close() means
    // that no "close" entries follow "end".
    for (Window* w : std::vector<Window*>(open))
        w->destroy();
    open.clear();
}

void ScriptedHost::openHelp(const QString& fileName, Window& /*owner*/)
{
    events << QStringLiteral("help ") + fileName;
}

bool ScriptedHost::isOpen(const Window& window) const
{
    return std::find(open.begin(), open.end(), &window) != open.end();
}

} // namespace zuvka::test
