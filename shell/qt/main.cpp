#include "application.h"
#include "program.h"
#include "qthost.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The program logs nothing: Qt's own warnings, such as that there is no
    // sound device, would reach whatever terminal started it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    zuvka::setUpApplication(app);
    zuvka::QtHost host;
    zuvka::Program program(host);
    host.openModeless(program.splash());
    return app.exec(); // the host releases the lock file as it goes
}
