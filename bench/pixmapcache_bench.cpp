// The style's pixmap cache over 1,000 window openings: the practice, the quiz
// and the About window in turn, each opened through the Qt host, painted and
// closed. Fusion keys its cached bevels and frames by the palette, so a
// palette made afresh for every widget of every opening fills the cache up
// to its limit (10 MiB). Prints the cache's size every 100 openings; never
// fails.
//
// zuvka_bench_pixmapcache [data file] [openings]

// The cache's size is reported by a hook Qt keeps for its own tests; the
// library exports it always.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>

#include "shell/program/program.h"
#include "shell/qt/application.h"
#include "shell/qt/qthost.h"
#include "shell/qt/windowview.h"

#include <QApplication>
#include <QDir>
#include <QProxyStyle>

#include <cstdio>

using namespace zuvka;

namespace {

QString baseStyleName()
{
    QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style->name();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    QtHost host;
    host.setLockName(QStringLiteral("zuvka-bench-%1.lock").arg(QCoreApplication::applicationPid()));
    const QStringList args = app.arguments();
    host.setDataFilePath(
        args.size() > 1 ? args[1] : QDir::current().filePath(QStringLiteral("zuvkadata.csv")));

    // Far above Qt's 10 MiB, so that growth shows instead of evictions.
    std::printf("pixmapcache style=%s, Qt's limit %d MiB, raised to 1 GiB here\n",
                qPrintable(baseStyleName()), QPixmapCache::cacheLimit() / 1024);
    QPixmapCache::setCacheLimit(1024 * 1024);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Qt 6.8 (Debian 13) no longer exports QPixmapCache::totalUsed().
    std::printf("pixmapcache: Qt %s does not tell the cache's use; not measured\n", qVersion());
    return 0;
#else
    const int openings = args.size() > 2 ? std::max(1, args[2].toInt()) : 1000;
    Program program(host);
    Window* windows[] = {&program.practice(), &program.quiz(), &program.about()};
    int kib0 = -1;
    for (int i = 1; i <= openings; ++i) {
        Window& window = *windows[i % 3];
        host.openModeless(window);
        if (TopWindow* top = host.topWindow(window))
            top->grab(); // paints every widget through the style
        host.close(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i == 10)
            kib0 = QPixmapCache::totalUsed();
        if (i % 100 == 0)
            std::printf("pixmapcache openings=%d used=%d MiB\n", i, QPixmapCache::totalUsed());
    }
    // totalUsed() counts whole MiB, rounded up.
    std::printf("pixmapcache growth from opening 10 to %d: %d MiB\n", openings,
                QPixmapCache::totalUsed() - kib0);
    return 0;
#endif
}
