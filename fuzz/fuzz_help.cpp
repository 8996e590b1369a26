// Feeds arbitrary bytes to the help file reader, as a damaged or hostile
// help file: opening, the default topic, every object and the contents.
#include "shell/qt/help/chmfile.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of its own, so that ASan sees any read past the file's end.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    zuvka::ChmFile chm;
    if (!chm.openData(bytes)) {
        check(!chm.errorString().isEmpty() && !chm.isOpen());
        return 0;
    }
    check(chm.defaultTopic().startsWith(u'/'));
    for (const QString& file : chm.files()) {
        bool ok = false;
        const QByteArray object = chm.read(file, &ok);
        check(ok || object.isEmpty());
        if (file.endsWith(u".html", Qt::CaseInsensitive))
            zuvka::ChmFile::decodeHtml(object);
    }
    chm.contents();
    chm.read(QStringLiteral("/#SYSTEM"));
    return 0;
}
