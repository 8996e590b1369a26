/*
 * Writes text to a stream as UTF-8 bytes and finds the output's width, asking the terminal first
 * and the environment after it.
 */
#include "check/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace zuvka::check {

void writeText(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to);
}

void holdOwnConsole()
{
}

int terminalWidth()
{
    winsize size{};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > 0)
        return size.ws_col;
    // COLUMNS unset, not a number, zero or negative gives 80.
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

} // namespace zuvka::check
