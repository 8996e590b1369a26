// Sound without a device, and files that are missing or cannot be played:
// silence, no message, no crash. Runs with PULSE_SERVER pointing nowhere.

#include "mediaplayer.h"
#include "qtsound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuvka;

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void missingFile();
    void noDevice_data();
    void noDevice();

private:
    QTemporaryDir dir;
};

void TestSound::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString source = QDir(qEnvironmentVariable("ZUVKA_RUNTIME_DIR")).filePath("atari.wav");
    QVERIFY2(QFile::copy(source, dir.filePath("atari.wav")), qPrintable(source));
    QFile junk(dir.filePath("junk.wav"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a wave file at all");
    QVERIFY(QDir::setCurrent(dir.path())); // sounds are named without a directory
}

void TestSound::missingFile()
{
    QtSound sound;
    QVERIFY(!sound.load("nothere.wav"));
    sound.play("nothere.wav");
    sound.stop();
    // Looked up afresh at each load: a file that goes away is missing again.
    QVERIFY(QFile::copy("atari.wav", "gone.wav"));
    QVERIFY(sound.load("gone.wav"));
    QVERIFY(QFile::remove("gone.wav"));
    QVERIFY(!sound.load("gone.wav"));
}

void TestSound::noDevice_data()
{
    QTest::addColumn<QString>("file");
    QTest::addRow("wave") << "atari.wav";
    QTest::addRow("not a wave") << "junk.wav";
}

void TestSound::noDevice()
{
    QFETCH(QString, file);
    QtSound sound;
    MediaPlayer player(sound); // as the feedback windows drive it
    player.setCommand("close");
    player.setDeviceType("waveaudio");
    player.setFileName(file);
    player.setCommand("open");
    player.setCommand("play");
    player.setCommand("prev");
    QTest::qWait(300);
    sound.play(file);
    sound.stop();
    QTest::qWait(100);
    QVERIFY(QApplication::topLevelWidgets().isEmpty()); // no message of any kind
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
