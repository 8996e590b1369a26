// The preparation during the splash, with the real timers: the learner sees
// the same start as without it, and a copy that is refused prepares nothing.

#include "shell/program/program.h"
#include "shell/qt/singleinstance.h"
#include "shell/qt/warmup.h"
#include "tests/qt/qtsupport.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace zuvka;
using namespace zuvka::test;

class TestWarmup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void start_data();
    void start();

private:
    QTemporaryDir dir;
};

void TestWarmup::initTestCase()
{
    QVERIFY(dir.isValid());
    setUpLikeTheProgram();
}

void TestWarmup::start_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addRow("first copy") << false;
    QTest::addRow("second copy") << true;
}

void TestWarmup::start()
{
    QFETCH(bool, refused);
    const QString lock = dir.filePath(QStringLiteral("%1.lock").arg(QTest::currentDataTag()));
    SingleInstance other(lock);
    if (refused)
        QVERIFY(!other.anotherCopyRunning()); // holds the lock from now on

    QtHost host;
    host.setLockName(lock);
    QStringList seen; // what the learner sees, in order
    connect(&host, &QtHost::windowShown, this, [&](const QString& n) { seen << "shown " + n; });
    connect(&host, &QtHost::windowClosed, this, [&](const QString& n) { seen << "closed " + n; });
    QTimer answer; // the refusal's message, read and dismissed
    connect(&answer, &QTimer::timeout, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                seen << "message " + box->text();
                box->accept();
            }
        }
    });
    answer.start(20);

    Program program(host);
    host.openModeless(program.splash());
    QObject* preparation = prepareWhileShown(host, program.splash(), program.mainWindow().def());
    QVERIFY(preparation);
    QSignalSpy done(preparation, SIGNAL(done(bool)));

    QTRY_VERIFY_WITH_TIMEOUT(host.ended() || program.mainWindow().isOpen(), 10000);
    if (refused) {
        // Its first step, 490 ms before the splash's timer.
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toBool(), false);
        QCOMPARE(seen, QStringList({"shown opening", "closed opening",
                                    "message すでに実行されています", "closed zuvkamain"}));
    } else {
        // A machine slow enough closes the splash first, and the rest goes with it.
        if (done.isEmpty())
            qInfo("the splash closed before the preparation had finished");
        else
            QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(seen, QStringList({"shown opening", "closed opening", "shown zuvkamain"}));
        QCOMPARE(program.mainWindow().helpFile(), QStringLiteral("zuvka.chm"));
        host.close(program.mainWindow());
    }
}

QTEST_MAIN(TestWarmup)
#include "tst_warmup.moc"
