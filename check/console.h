#pragma once

#include <QString>

#include <cstdio>

namespace zuvka::check {

// Writes `text` to `to` (stdout or stderr) so that the terminal shows it:
// UTF-8, or on a Windows console UTF-16, whatever its code page.
void writeText(std::FILE* to, const QString& text);

// Before the program ends: when it was started in a console window of its
// own (a double-click, or a file dropped on it in Explorer), waits for a key
// so the window stays until it is read. Elsewhere it returns at once.
void holdOwnConsole();

// The width of the terminal that stdout shows on, in columns; COLUMNS, or 80
// when it is not a terminal.
int terminalWidth();

} // namespace zuvka::check
