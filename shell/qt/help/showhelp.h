#pragma once

class QString;
class QWidget;

namespace zuvka {

// Opens the help file at its default topic in the help window, modeless,
// beside `owner` and closed with it; a window modal over `owner` leaves it
// usable. A bare name is looked for in the current directory. One help
// window is kept: asking again raises it. A file that cannot be shown is
// reported in a message box over `owner`, and nothing else happens.
void showHelp(const QString& fileName, QWidget* owner);

} // namespace zuvka
