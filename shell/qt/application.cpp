#include "shell/qt/application.h"

#include "shell/qt/accessible.h"
#include "shell/qt/look.h"
#include "shell/qt/sharedpalettes.h"

#include <QAccessible>
#include <QApplication>
#include <QLibraryInfo>
#include <QStyle>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zuvka {

namespace {

// A D-Bus address value: bytes outside a few safe ones as %XX.
QByteArray busAddressValue(const QByteArray& raw)
{
    return raw.toPercentEncoding("/*", "~");
}

} // namespace

void keepToTheSessionBus()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // libdbus would look for this socket itself before autolaunching.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray socket = runtime + "/bus";
    struct stat st {};
    if (!runtime.isEmpty() && ::lstat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_uid == ::geteuid()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busAddressValue(socket));
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#endif
}

void setUpApplication(QApplication& app)
{
    // Windows has the font itself; elsewhere IPAPGothic has the same metrics.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")});
    QApplication::setFont(elementFont(plainStyle));
    // The platform's style, drawing every window's controls with shared palettes.
    QApplication::setStyle(new SharedPaletteStyle(QApplication::style()->name()));
    // はい(Y), いいえ(N) on the message boxes whatever the locale.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    // Painted labels reach screen readers as static texts of their window or frame.
    QAccessible::installFactory(&accessibleSurface);
    // The program ends when its handlers say so, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace zuvka
