#include "check/console.h"

#include <conio.h>
#include <io.h>
#include <windows.h>

namespace zuvka::check {

namespace {

HANDLE handleOf(std::FILE* to)
{
    return GetStdHandle(to == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

} // namespace

void writeText(std::FILE* to, const QString& text)
{
    const HANDLE handle = handleOf(to);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16 as it is; bytes it would read in its code page.
        std::fflush(to);
        const auto* data = reinterpret_cast<const wchar_t*>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD chunk = DWORD(qMin<qsizetype>(left, 8192));
            if (!WriteConsoleW(handle, data, chunk, &written, nullptr) || written == 0)
                return;
            data += written;
            left -= written;
        }
        return;
    }
    // Redirected to a file or a pipe: UTF-8, the same bytes as on Linux (the
    // C library's text mode would end each line with CR LF).
    std::fflush(to);
    const QByteArray bytes = text.toUtf8();
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, DWORD(qMin<qsizetype>(left, 1 << 20)), &written, nullptr) ||
            written == 0)
            return;
        data += written;
        left -= written;
    }
}

void holdOwnConsole()
{
    // Started from a command prompt, the console has its process as well.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1 || !_isatty(_fileno(stdin)))
        return;
    writeText(stdout, QStringLiteral("\n何かキーを押すと、このウィンドウを閉じます。\n"));
    _getwch();
}

int terminalWidth()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(handleOf(stdout), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

} // namespace zuvka::check
