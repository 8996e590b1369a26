// Sound without a device, files that are missing, not regular or huge, and a
// sound module that is missing or broken: silence, no message, no crash, and
// no audio library mapped until a sound is first wanted. Runs with
// PULSE_SERVER pointing nowhere.

#include "shell/model/mediaplayer.h"
#include "shell/qt/qtsound.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>

#include <psapi.h> // after windows.h, whose types it needs
#else
#include <sys/stat.h>
#endif

using namespace zuvka;

namespace {

QString moduleDir()
{
    return qEnvironmentVariable("ZUVKA_RUNTIME_DIR");
}

#ifdef Q_OS_WIN
bool audioMapped()
{
    return GetModuleHandleW(L"libzuvka_sound.dll") != nullptr;
}

qint64 peakKiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.PeakWorkingSetSize / 1024);
}
#else
bool audioMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = maps.readAll();
    return all.contains("libQt6Multimedia") || all.contains("libpulse");
}

qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
#endif

// The canonical 44-byte header of a 16-bit mono wave file at 44.1 kHz whose
// data chunk claims `dataBytes`.
QByteArray waveHeader(quint32 dataBytes)
{
    auto little = [](quint32 v, int bytes) {
        QByteArray b(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto le32 = [&](quint32 v) { return little(v, 4); };
    auto le16 = [&](quint16 v) { return little(v, 2); };
    return "RIFF" + le32(dataBytes + 36) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(44100) +
           le32(88200) + le16(2) + le16(16) + "data" + le32(dataBytes);
}

// As a feedback window drives its player.
void playAsFeedback(SoundDevice& sound, const QString& file)
{
    MediaPlayer player(sound);
    player.setCommand("close");
    player.setDeviceType("waveaudio");
    player.setFileName(file);
    player.setCommand("open");
    player.setCommand("play");
    player.setCommand("prev");
}

} // namespace

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void moduleOnFirstUse();
    void missingFile();
    void noDevice_data();
    void noDevice();
    void moduleCannotLoad_data();
    void moduleCannotLoad();
    void refused_data();
    void refused();

private:
    QTemporaryDir dir;
};

void TestSound::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString source = QDir(moduleDir()).filePath("atari.wav");
    QVERIFY2(QFile::copy(source, dir.filePath("atari.wav")), qPrintable(source));
    QFile junk(dir.filePath("junk.wav"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a wave file at all");
    junk.close();
    QVERIFY(QDir::setCurrent(dir.path())); // sounds are named without a directory

#ifndef Q_OS_WIN
    QVERIFY(mkfifo("fifo.wav", 0600) == 0);
    QVERIFY(QFile::link("fifo.wav", "tofifo.wav"));
    QVERIFY(QFile::link("/dev/zero", "zero.wav"));
#endif
    QVERIFY(QDir().mkdir("folder.wav"));
    // A sparse 1.5 GB file whose header claims 4 GB of samples.
    QFile huge("huge.wav");
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write(waveHeader(0xFFFFFF00u));
    QVERIFY(huge.resize(1536LL * 1024 * 1024));
    huge.close();
    // Just over the cap, well formed.
    QFile over("over.wav");
    QVERIFY(over.open(QIODevice::WriteOnly));
    const qint64 overData = QtSound::maxFileSize - 44 + 1;
    over.write(waveHeader(quint32(overData)));
    over.write(QByteArray(overData, '\0'));
    over.close();
    QCOMPARE(QFileInfo("over.wav").size(), QtSound::maxFileSize + 1);
}

void TestSound::missingFile()
{
    QtSound sound(moduleDir());
    QVERIFY(!sound.load("nothere.wav"));
    sound.play("nothere.wav");
    sound.stop();
    QCOMPARE(sound.state(), QtSound::State::NotLoaded); // nothing to play, nothing mapped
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
    QtSound sound(moduleDir());
    playAsFeedback(sound, file);
    QTest::qWait(300);
    sound.play(file);
    sound.stop();
    QTest::qWait(100);
    QVERIFY(QApplication::topLevelWidgets().isEmpty()); // no message of any kind
}

// The first test, before anything here has loaded the module: the test
// program links the Qt layer as the program does.
void TestSound::moduleOnFirstUse()
{
    QtSound sound(moduleDir());
    QVERIFY2(!audioMapped(), "an audio library is mapped before any sound was wanted");
    QSignalSpy ready(&sound, &QtSound::ready);
    QElapsedTimer clock;
    clock.start();
    playAsFeedback(sound, "atari.wav");
    const qint64 returnedAfter = clock.elapsed();
    QCOMPARE(sound.state(), QtSound::State::Loading); // the window goes on meanwhile
    QVERIFY(ready.wait(10000));
    QCOMPARE(sound.state(), QtSound::State::Ready);
    QVERIFY(audioMapped());
    qInfo("the player returned after %lld ms; the module was there after %lld ms", returnedAfter,
          clock.elapsed());
    QVERIFY(sound.load("atari.wav"));
    sound.play("atari.wav");
    sound.stop();
}

void TestSound::moduleCannotLoad_data()
{
    QTest::addColumn<QByteArray>("module"); // the module file's content; null: none
    QTest::addRow("missing") << QByteArray();
    QTest::addRow("not a library") << QByteArray("\x7f"
                                                 "ELF garbage",
                                                 12);
}

void TestSound::moduleCannotLoad()
{
    QFETCH(QByteArray, module);
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    if (!module.isNull()) {
        // The name the program looks for, whatever the platform calls it.
        const QString name =
            QFileInfo(QDir(moduleDir()).entryList({"*zuvka_sound*"}).value(0)).fileName();
        QVERIFY(!name.isEmpty());
        QFile file(QDir(empty.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(module);
    }
    QtSound sound(empty.path());
    QSignalSpy ready(&sound, &QtSound::ready);
    playAsFeedback(sound, "atari.wav");
    QVERIFY(ready.wait(10000));
    QCOMPARE(sound.state(), QtSound::State::Failed);
    QVERIFY(!sound.load("atari.wav")); // silence from now on
    sound.play("atari.wav");
    sound.stop();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSound::refused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addRow("FIFO") << "fifo.wav";
    QTest::addRow("symbolic link to a FIFO") << "tofifo.wav";
    QTest::addRow("character device") << "zero.wav";
    QTest::addRow("directory") << "folder.wav";
    QTest::addRow("1.5 GB claiming 4 GB") << "huge.wav";
    QTest::addRow("one byte over the cap") << "over.wav";
}

// Refused by what stat() says, without opening: no block on a FIFO, nothing
// read into memory, and the module is not even loaded.
void TestSound::refused()
{
    QFETCH(QString, file);
#ifdef Q_OS_WIN
    if (!QFileInfo::exists(file))
        QSKIP("Windows has no FIFOs, devices or symbolic links of this kind");
#endif
    const qint64 before = peakKiB();
    QtSound sound(moduleDir());
    QVERIFY(!sound.load(file));
    playAsFeedback(sound, file);
    QCOMPARE(sound.state(), QtSound::State::NotLoaded);
    QTest::qWait(200);
    const qint64 after = peakKiB();
    QVERIFY2(
        after - before < 16 * 1024,
        qPrintable(QStringLiteral("peak memory rose from %1 to %2 KiB").arg(before).arg(after)));
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
