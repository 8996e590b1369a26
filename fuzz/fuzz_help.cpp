// Feeds arbitrary bytes to the help file reader, as a damaged or hostile
// help file: opening, the default topic, every object and the contents; and
// every page as the viewer takes it, cleaned, weighed, laid out at two
// widths and drawn, so that a page Qt would spend long over runs into
// libFuzzer's time limit per input (fuzz/run.sh).
#include "shell/qt/help/chmfile.h"
#include "shell/qt/help/cleanpage.h"
#include "shell/qt/help/helpdocument.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// As the viewer does with a page: its layout at the window's width and
// at a narrower one, and the part a window shows drawn.
void show(zuvka::HelpResources& resources, const QUrl& url)
{
    zuvka::HelpDocument page(resources);
    page.setBaseUrl(url.adjusted(QUrl::RemoveFilename));
    page.setHtml(resources.page(url));
    page.setTextWidth(530);
    page.size();
    page.setTextWidth(380);
    page.size();
    QImage window(380, 480, QImage::Format_RGB32);
    QPainter painter(&window);
    page.drawContents(&painter, QRectF(window.rect()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Text layout needs fonts, and fonts a QGuiApplication. It lives as
    // long as the process: destroyed at exit, it would leave fontconfig's
    // caches unreachable, which LeakSanitizer would report.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zuvka_fuzz_help";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // NOLINT(cppcoreguidelines-owning-memory)
    return 0;
}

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
    zuvka::HelpResources resources(chm);
    for (const QString& file : chm.files()) {
        bool ok = false;
        const QByteArray object = chm.read(file, &ok);
        check(ok || object.isEmpty());
        if (!file.endsWith(u".html", Qt::CaseInsensitive) &&
            !file.endsWith(u".htm", Qt::CaseInsensitive))
            continue;
        // The cleaner's own promise: what it writes, it reads as written.
        const zuvka::CleanPage clean = zuvka::cleanPage(zuvka::ChmFile::decodeHtml(object));
        if (clean.fault == zuvka::PageFault::None)
            check(zuvka::cleanPage(clean.html).html == clean.html);
        show(resources, zuvka::HelpResources::urlFor(file));
    }
    chm.contents();
    chm.read(QStringLiteral("/#SYSTEM"));
    return 0;
}
