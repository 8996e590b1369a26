#pragma once

// The program's windows for tests that cover each of them: a data row per
// window and a window by its name, all from Program::windows(), so that a
// new window is in every such test once the program has it.

#include "shell/program/program.h"
#include "tests/support/scriptedhost.h"

#include <QStringList>
#include <QTest>

namespace zuvka::test {

inline QStringList windowNames()
{
    ScriptedHost host;
    Program program(host);
    QStringList names;
    for (const Window* w : program.windows())
        names << w->name();
    return names;
}

// A column "window" and one row per window, named by it.
inline void addWindowRows()
{
    QTest::addColumn<QString>("window");
    for (const QString& name : windowNames())
        QTest::newRow(qPrintable(name)) << name;
}

inline Window& windowNamed(Program& program, const QString& name)
{
    for (Window* w : program.windows()) {
        if (w->name() == name)
            return *w;
    }
    qFatal("no window %s", qPrintable(name));
}

} // namespace zuvka::test
