// A feedback sound through the real sound module into a private PulseAudio
// server's null sink, recorded from its monitor and measured with sox: the
// sound must arrive from its beginning and play to its end.

#include "shell/model/mediaplayer.h"
#include "shell/qt/qtsound.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zuvka;

namespace {

constexpr int rate = 44100;

// The length in seconds that sox reports after `effects`.
double soxLength(const QStringList& input, const QStringList& effects)
{
    QProcess sox;
    sox.start("sox", input + QStringList{"-n"} + effects + QStringList{"stat"});
    if (!sox.waitForFinished(20000))
        return -1;
    const QString report = QString::fromLocal8Bit(sox.readAllStandardError());
    const auto m = QRegularExpression(R"(Length \(seconds\):\s*([0-9.]+))").match(report);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

const QStringList trimBoth{"silence", "1", "0.001", "1%", "reverse",
                           "silence", "1", "0.001", "1%", "reverse"};
const QStringList trimFront{"silence", "1", "0.001", "1%"};

} // namespace

class TestSoundSink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void feedbackSoundArrivesWhole_data();
    void feedbackSoundArrivesWhole();

private:
    QTemporaryDir dir;
    QProcess server;
    QString skipReason;
    std::unique_ptr<QtSound> sound;
};

void TestSoundSink::initTestCase()
{
    for (const char* tool : {"pulseaudio", "parec", "sox"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            skipReason = QStringLiteral("%1 is not installed").arg(tool);
            return;
        }
    }
    QVERIFY(dir.isValid());
    const QString home = dir.filePath("home");
    const QString runtime = dir.filePath("runtime");
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = QDir(runtime).filePath("native");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.remove("PULSE_SERVER");
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::MergedChannels);
    // -n: none of the system's configuration; no real device is touched.
    // As root it warns and runs as a per-user server all the same.
    server.start("pulseaudio",
                 {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=false",
                  "--system=false", "-F", "/dev/null", "--log-target=stderr",
                  "--load=module-null-sink sink_name=zuvka_null",
                  "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket});
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(socket) && server.state() != QProcess::NotRunning &&
           waited.elapsed() < 10000)
        QTest::qWait(50);
    if (!QFile::exists(socket)) {
        skipReason =
            "PulseAudio did not start: " + QString::fromLocal8Bit(server.readAll()).left(400);
        return;
    }
    // Before the sound module loads: it connects once.
    qputenv("PULSE_SERVER", QByteArray("unix:") + socket.toLocal8Bit());
    const QString sounds = qEnvironmentVariable("ZUVKA_RUNTIME_DIR");
    QVERIFY(QFile::exists(QDir(sounds).filePath("atari.wav")));
    QVERIFY(QDir::setCurrent(sounds));
}

void TestSoundSink::cleanupTestCase()
{
    sound.reset(); // while the server is still there
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
    }
}

void TestSoundSink::feedbackSoundArrivesWhole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addRow("atari") << "atari.wav";
    QTest::addRow("hazure") << "hazure.wav";
}

void TestSoundSink::feedbackSoundArrivesWhole()
{
    if (!skipReason.isEmpty())
        QSKIP(qPrintable(skipReason));
    QFETCH(QString, file);
    // Kept across both sounds, as the host keeps it for the program's life.
    if (!sound)
        sound = std::make_unique<QtSound>(qEnvironmentVariable("ZUVKA_RUNTIME_DIR"));

    const QString recording = dir.filePath(file + ".raw");
    QProcess recorder;
    recorder.setStandardOutputFile(recording);
    recorder.start("parec",
                   {"-d", "zuvka_null.monitor", "--format=s16le", "--rate=" + QString::number(rate),
                    "--channels=1", "--latency-msec=10"});
    QVERIFY(recorder.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > 8820, 5000); // flowing
    QTest::qWait(200);

    const qint64 before = QFileInfo(recording).size() / 2; // samples recorded so far
    {
        // As a feedback window does it: a player that is gone straight after play.
        MediaPlayer player(*sound);
        player.setCommand("close");
        player.setDeviceType("waveaudio");
        player.setFileName(file);
        player.setCommand("open");
        QVERIFY(player.isOpen());
        player.setCommand("play");
        player.setCommand("prev");
    }
    const double fileLength = soxLength({file}, {});
    QTest::qWait(int(fileLength * 1000) + 800);
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(5000));

    const QStringList raw{"-t", "raw", "-r",     QString::number(rate), "-e", "signed", "-b", "16",
                          "-c", "1",   recording};
    const double total = soxLength(raw, {});
    const double heard = soxLength(raw, trimBoth);
    const double expected = soxLength({file}, trimBoth);
    QVERIFY2(total > 0 && heard > 0 && expected > 0, "sox could not measure");
    const double onset = total - soxLength(raw, trimFront) - double(before) / rate;
    const QString figures = QStringLiteral("file %1 s, heard %2 s, onset %3 s after play()")
                                .arg(expected)
                                .arg(heard)
                                .arg(onset);
    qInfo("%s", qPrintable(figures));
    // Nothing cut off at either end, and it starts about when asked.
    QVERIFY2(qAbs(heard - expected) < 0.05, qPrintable(figures));
    QVERIFY2(onset > -0.05 && onset < 0.5, qPrintable(figures));
}

QTEST_GUILESS_MAIN(TestSoundSink)
#include "tst_soundsink.moc"
