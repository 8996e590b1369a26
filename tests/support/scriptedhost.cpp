#include "tests/support/scriptedhost.h"

#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace zuvka::test {

float ScriptedRandom::next()
{
    ++draws_;
    if (values.empty()) {
        if (fallback)
            return *fallback;
        const QString message =
            QStringLiteral("random draw %1 after %2 seeds: the script has run out")
                .arg(draws_)
                .arg(seeds.size());
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        throw std::logic_error(message.toStdString()); // leaves the handler at once
    }
    const float v = values.front();
    values.pop_front();
    return v;
}

void ScriptedHost::fireTimers(Window& window)
{
    if (!window.isOpen())
        return;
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
    window.opened();
}

void ScriptedHost::openModal(Window& window, Window* /*owner*/)
{
    if (ended_)
        return;
    opening(window);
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
