#pragma once

class QApplication;

namespace zuvka {

// Once, before QApplication: without a session bus in the environment,
// D-Bus is turned off, so that libdbus never launches a bus of its own (which
// writes into the home and runtime folders, and is slow enough to hold up
// the start). A systemd user bus in the runtime folder is still used. An
// address that would start a bus or a program ("autolaunch:", "unixexec:")
// counts as none, for the session bus and the accessibility bus alike.
void keepToTheSessionBus();

// Once, before QApplication: when no display can be opened (none set, a
// dead one, garbage), Qt's abort becomes a line in Japanese on stderr that
// names the variables tried, and the program ends with status 1.
void explainNoScreen();

// Once, before any window: the font names of the layouts mapped to fonts the
// system has, Qt's standard texts in Japanese, and no quitting behind the
// program's back when a window closes.
void setUpApplication(QApplication& app);

} // namespace zuvka
