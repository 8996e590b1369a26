#include "shell/program/program.h"
#include "shell/qt/application.h"
#include "shell/qt/qthost.h"
#include "shell/qt/warmup.h"

#include <QApplication>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

int run(int argc, char* argv[])
{
    zuvka::keepToTheSessionBus();
#ifndef Q_OS_WIN // Windows has one platform, which Qt picks itself.
    // On a Wayland desktop its X server (XWayland) keeps each window where
    // it asks to be and with the frame it asks for; a Wayland window can
    // neither place itself nor drop the maximise box. Wayland itself only
    // without an X server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM",
                qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland;xcb" : "xcb;wayland");
#endif
    zuvka::explainNoScreen();
    QApplication app(argc, argv);
    // The program logs nothing: Qt's own warnings, such as that there is no
    // sound device, would reach whatever terminal started it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    zuvka::setUpApplication(app);
    zuvka::QtHost host;
    zuvka::Program program(host);
    host.openModeless(program.splash());
    // Showing the splash can take long enough (a slow bus, a busy X server)
    // for its timer to run the whole start inside it, up to a refused copy's
    // end; exit() is lost before the loop runs, and the loop would then run
    // on with no window.
    if (host.ended())
        return 0;
    zuvka::prepareWhileShown(host, program.splash(), program.mainWindow().def());
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const int code = run(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are looked for now, with every object of the program's gone. At
    // exit the check would race Qt's D-Bus thread: QThread::wait() returns
    // before that thread lets go of its data, and Qt Core deletes the key
    // that lets go of it as the process ends.
    __lsan_do_leak_check();
#endif
    return code;
}
