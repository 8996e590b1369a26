#include "shell/qt/application.h"

#include "shell/qt/accessible.h"
#include "shell/qt/look.h"
#include "shell/qt/sharedpalettes.h"

#include <QAccessible>
#include <QApplication>
#include <QLibraryInfo>
#include <QStyle>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zuvka {

namespace {

#ifdef Q_OS_UNIX
// A D-Bus address value: bytes outside a few safe ones as %XX.
QByteArray busAddressValue(const QByteArray& raw)
{
    return raw.toPercentEncoding("/*", "~");
}

// The entries of a D-Bus address list that only connect. For "autolaunch:"
// libdbus runs dbus-launch, which leaves a bus running and writes into the
// home folder; for "unixexec:" it runs whatever program the entry names.
QByteArray connectingOnly(const QByteArray& addresses)
{
    QList<QByteArray> kept;
    for (const QByteArray& entry : addresses.split(';')) {
        const QByteArray method = entry.left(entry.indexOf(':'));
        if (!entry.isEmpty() && method != "autolaunch" && method != "unixexec")
            kept.push_back(entry);
    }
    return kept.join(';');
}
#endif

QtMessageHandler qtOutput = nullptr;

// The displays the platforms of QT_QPA_PLATFORM were to open.
QString triedDisplays()
{
    QStringList platforms = qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
    if (platforms.isEmpty())
        platforms = {QStringLiteral("xcb"), QStringLiteral("wayland")};
    QStringList tried;
    for (const QString& platform : platforms) {
        const char* var = platform == u"xcb"                ? "DISPLAY"
                          : platform.startsWith(u"wayland") ? "WAYLAND_DISPLAY"
                                                            : "QT_QPA_PLATFORM";
        const QString name = QString::fromLatin1(var);
        tried << (qEnvironmentVariableIsSet(var)
                      ? QStringLiteral("%1=\"%2\"").arg(name, qEnvironmentVariable(var))
                      : QStringLiteral("%1 は未設定").arg(name));
    }
    tried.removeDuplicates();
    return tried.join(u'、');
}

// Qt's fatal message while QApplication is made: no platform could start.
void noScreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        qtOutput(type, context, message);
        return;
    }
    const QString text =
        QStringLiteral("zuvka: 画面を開けませんでした（%1）\n").arg(triedDisplays());
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1); // rather than Qt's abort and its core dump
}

} // namespace

void explainNoScreen()
{
    qtOutput = qInstallMessageHandler(noScreen);
}

void keepToTheSessionBus()
{
#ifdef Q_OS_UNIX
    // Without it Qt asks the session bus for the accessibility bus.
    const QByteArray accessibility = connectingOnly(qgetenv("AT_SPI_BUS_ADDRESS"));
    if (accessibility.isEmpty())
        qunsetenv("AT_SPI_BUS_ADDRESS");
    else
        qputenv("AT_SPI_BUS_ADDRESS", accessibility);
    const QByteArray session = connectingOnly(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    if (!session.isEmpty()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", session);
        return;
    }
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
