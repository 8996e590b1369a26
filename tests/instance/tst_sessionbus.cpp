/*
 * Runs zuvka::keepToTheSessionBus() on tables of D-Bus addresses and checks what it leaves in the
 * process environment. One table drives DBUS_SESSION_BUS_ADDRESS together with the contents of a
 * temporary runtime folder, the other drives AT_SPI_BUS_ADDRESS. The environment belongs to the
 * whole process and nothing here restores it, so each row sets or unsets its variable before the
 * call and reads it back afterwards.
 */
#include "shell/qt/application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSessionBus : public QObject {
    Q_OBJECT
private slots:
    void neverLaunchesABus_data();
    void neverLaunchesABus();
    void neverLaunchesAnAccessibilityBus_data();
    void neverLaunchesAnAccessibilityBus();
};

void TestSessionBus::neverLaunchesABus_data()
{
    QTest::addColumn<QByteArray>("address"); // as the program finds it
    QTest::addColumn<QString>("runtime");    // what the runtime folder holds
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("a desktop's bus is kept") << QByteArray("unix:path=/run/user/1000/bus") << ""
                                             << QByteArray("unix:path=/run/user/1000/bus");
    // QByteArray() is null and makes the test unset the variable; the QByteArray("") of the next
    // row is empty but not null and sets it to an empty string.
    QTest::newRow("none, nothing in the runtime folder")
        << QByteArray() << "" << QByteArray("disabled:");
    QTest::newRow("set but empty") << QByteArray("") << "" << QByteArray("disabled:");
    // RUNTIME stands for the temporary folder, whose name is known only when the row runs; the
    // test body puts the escaped path in its place.
    QTest::newRow("none, a user bus in the runtime folder")
        << QByteArray() << "socket" << QByteArray("unix:path=RUNTIME/bus");
    QTest::newRow("none, a plain file named bus")
        << QByteArray() << "file" << QByteArray("disabled:");
    // libdbus runs dbus-launch for the one and any program for the other.
    QTest::newRow("autolaunch") << QByteArray("autolaunch:") << "" << QByteArray("disabled:");
    QTest::newRow("autolaunch, a user bus in the runtime folder")
        << QByteArray("autolaunch:scope=*user") << "socket" << QByteArray("unix:path=RUNTIME/bus");
    QTest::newRow("a program to run")
        << QByteArray("unixexec:path=/usr/bin/dbus-daemon,argv1=--session") << ""
        << QByteArray("disabled:");
    QTest::newRow("a bus, autolaunch after it")
        << QByteArray("unix:path=/run/user/1000/bus;autolaunch:") << ""
        << QByteArray("unix:path=/run/user/1000/bus");
    QTest::newRow("a program to run between two buses")
        << QByteArray("unix:abstract=a;unixexec:path=/bin/sh;tcp:host=localhost,port=1") << ""
        << QByteArray("unix:abstract=a;tcp:host=localhost,port=1");
}

void TestSessionBus::neverLaunchesABus()
{
    QFETCH(QByteArray, address);
    QFETCH(QString, runtime);
    QFETCH(QByteArray, expected);
    // Characters a D-Bus address must escape, in the folder's name.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/bus test ~%1-XXXXXX").arg(u'\u00e9'));
    QVERIFY(tmp.isValid());
    const QByteArray dir = QFile::encodeName(tmp.path());
    const QByteArray bus = dir + "/bus";
    int fd = -1;
    if (runtime == u"socket") {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // sun_path is a fixed array and qstrcpy checks no length. The strict comparison leaves a
        // byte for the terminating zero, so a very long temporary path fails here instead of
        // overrunning the array.
        QVERIFY(size_t(bus.size()) < sizeof(addr.sun_path));
        qstrcpy(addr.sun_path, bus.constData());
        // bind() creates the socket file. Nothing listens on it, so the row needs only a socket of
        // that name, not a bus that answers.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    } else if (runtime == u"file") {
        QFile f(QFile::decodeName(bus));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QByteArray escaped = dir;
    // The replacements work on the encoded bytes, where é is the two bytes C3 A9: "bus test ~é-"
    // becomes "bus%20test%20%7E%C3%A9-".
    escaped.replace(" ", "%20").replace("~", "%7E").replace("\xc3\xa9", "%C3%A9");
    expected.replace("RUNTIME", escaped);

    qputenv("XDG_RUNTIME_DIR", dir);
    if (address.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    zuvka::keepToTheSessionBus();
    const QByteArray result = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The socket is closed before the comparison, because a failing QCOMPARE returns from the
    // function at once.
    if (fd >= 0)
        ::close(fd);
    QCOMPARE(result, expected);
}

void TestSessionBus::neverLaunchesAnAccessibilityBus_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("expected"); // null: unset, Qt asks the session bus
    QTest::newRow("unset") << QByteArray() << QByteArray();
    QTest::newRow("a desktop's") << QByteArray("unix:path=/run/user/1000/at-spi/bus_0")
                                 << QByteArray("unix:path=/run/user/1000/at-spi/bus_0");
    // A rejected address leaves this variable unset, not set to "disabled:" as for the session
    // bus.
    QTest::newRow("autolaunch") << QByteArray("autolaunch:") << QByteArray();
    QTest::newRow("a bus, autolaunch after it")
        << QByteArray("unix:abstract=/tmp/dbus-a;autolaunch:")
        << QByteArray("unix:abstract=/tmp/dbus-a");
}

void TestSessionBus::neverLaunchesAnAccessibilityBus()
{
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, expected);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    if (address.isNull())
        qunsetenv("AT_SPI_BUS_ADDRESS");
    else
        qputenv("AT_SPI_BUS_ADDRESS", address);
    zuvka::keepToTheSessionBus();
    // An empty and a null QByteArray compare equal, so the second check alone could not tell a
    // variable set to nothing from one that is unset.
    QCOMPARE(qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS"), !expected.isNull());
    QCOMPARE(qgetenv("AT_SPI_BUS_ADDRESS"), expected);
}

QTEST_APPLESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
