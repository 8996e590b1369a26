#include "check/console.h"

namespace zuvka::check {

void writeText(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to);
}

void holdOwnConsole()
{
}

} // namespace zuvka::check
