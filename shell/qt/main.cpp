#include "application.h"
#include "program.h"
#include "qthost.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    zuvka::setUpApplication(app);
    zuvka::QtHost host;
    zuvka::Program program(host);
    host.openModeless(program.splash());
    return app.exec(); // the host releases the lock file as it goes
}
