// The splash hands over to the main window; the main window's commands.

#include "shell/model/mediaplayer.h"
#include "shell/program/program.h"
#include "tests/support/fixtures.h"
#include "tests/support/scriptedhost.h"

#include <QTest>

using namespace zuvka;
using namespace zuvka::test;

// Runs the program's windows against a ScriptedHost, without a display: elements are activated by
// name, and the host's events, messages and ended flag are compared. Each window test builds the
// host first, as Program takes it, and sets its script before the step that reads it. The splash's
// Timer1 is fired through activate, so no test waits for real time. The order of the entries in
// events is part of what is checked. The media player test stands apart and drives MediaPlayer on
// a ScriptedSound alone.
class StartupTest : public QObject {
    Q_OBJECT

    // The scripted host opens a modal window and leaves it open for the test.
    static void stayOpen(Window&) {}

private slots:
    void theSplashHandsOverOnceAfter500ms()
    {
        ScriptedHost host;
        Program program(host);
        host.openModeless(program.splash());
        QCOMPARE(program.splash().model().element("Timer1").def->interval(), 500);
        QVERIFY(!program.mainWindow().isOpen());
        QVERIFY(program.splash().activate(u"Timer1"));
        // The main window opens before the splash closes, so there is no moment in the handover
        // with no window open.
        QCOMPARE(host.events, QStringList({"open opening", "open zuvkamain", "close opening"}));
        QVERIFY(!program.splash().isOpen());
        QVERIFY(!program.splash().activate(u"Timer1")); // its timer went with it
        QCOMPARE(program.mainWindow().helpFile(), QStringLiteral("zuvka.chm"));
        QCOMPARE(program.mainWindow().model().firstFocus(), QStringLiteral("Command8"));
        QVERIFY(host.messages.empty());
    }

    void aSecondCopyIsRefused()
    {
        ScriptedHost host;
        host.otherCopy = true;
        Program program(host);
        host.openModeless(program.splash());
        program.splash().activate(u"Timer1");
        QCOMPARE(host.messages.size(), std::size_t(1));
        QCOMPARE(host.messages[0].text, QStringLiteral("すでに実行されています"));
        QCOMPARE(host.messages[0].style, mbOk);
        QCOMPARE(host.messages[0].caption, QStringLiteral("zuvka"));
        // The refusal comes after the handover, so the window events precede it. There is no
        // "close zuvkamain", because endProgram destroys the open windows directly and logs only
        // "end".
        QCOMPARE(host.events, QStringList({"open opening", "open zuvkamain", "close opening",
                                           "message", "end"}));
        QVERIFY(program.mainWindow().helpFile().isEmpty());
    }

    void aCopyThatCannotTakeTheLockSaysWhy()
    {
        ScriptedHost host;
        // A non-empty lockFailure text is shown as it stands and with the critical style, where a
        // second copy gets a fixed text with mbOk.
        host.failedLock = QStringLiteral("（理由）");
        Program program(host);
        host.openModeless(program.splash());
        program.splash().activate(u"Timer1");
        QCOMPARE(host.messages.size(), std::size_t(1));
        QCOMPARE(host.messages[0].text, QStringLiteral("（理由）"));
        QCOMPARE(host.messages[0].style, mbOkCritical);
        QCOMPARE(host.messages[0].caption, QStringLiteral("zuvka"));
        QCOMPARE(host.events, QStringList({"open opening", "open zuvkamain", "close opening",
                                           "message", "end"}));
    }

    void quittingAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addRow("yes") << idYes << true;
        QTest::addRow("no") << idNo << false;
    }
    void quittingAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, ends);
        ScriptedHost host;
        Program program(host);
        host.openModeless(program.mainWindow());
        // Must be queued before endme is activated, since messageBox takes its answer at once.
        // With an empty queue the host answers idNo to this question, and the "yes" row would
        // fail.
        host.answers.push_back(answer);
        QVERIFY(program.mainWindow().activate(u"endme"));
        QCOMPARE(host.messages.at(0).text, QStringLiteral("終了しますか？\r"));
        QCOMPARE(host.messages.at(0).style, mbYesNoQuestion);
        QCOMPARE(host.messages.at(0).caption, QStringLiteral("終了"));
        // Yes ends the program, and endProgram destroys the main window with it; No leaves both
        // going. That is why isOpen is the opposite of ends.
        QCOMPARE(host.ended(), ends);
        QCOMPARE(program.mainWindow().isOpen(), !ends);
    }

    void theCloseBoxEndsWithoutAsking()
    {
        ScriptedHost host;
        Program program(host);
        host.openModeless(program.mainWindow());
        program.mainWindow().closeBox();
        QVERIFY(host.messages.empty());
        QVERIFY(host.ended());
    }

    void commandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("event");
        QTest::addRow("practice") << "Command8"
                                  << "open mondai1";
        QTest::addRow("quiz") << "Command1"
                              << "open mondai2";
        QTest::addRow("about") << "verme"
                               << "open ver";
        QTest::addRow("help") << "helpme"
                              << "help zuvka.chm";
    }
    void commandsOpenTheirWindows()
    {
        QFETCH(QString, element);
        QFETCH(QString, event);
        ScriptedHost host;
        DataFileFixture file;
        file.write(sixGasFile());
        host.dataFile = file.path();
        // The default duringModal fires the window's timers, which can close it and leave a
        // "close" entry last. With stayOpen the opening itself stays last in the log.
        host.duringModal = stayOpen;
        Program program(host);
        // Going through the splash, not straight to the main window, gives it zuvka.chm as its
        // help file, the name the help row expects.
        host.openModeless(program.splash());
        program.splash().activate(u"Timer1");
        QVERIFY(program.mainWindow().activate(element));
        QCOMPARE(host.events.last(), event);
        QVERIFY(!host.ended());
    }

    void aboutClosesOnOkOnly()
    {
        ScriptedHost host;
        host.duringModal = stayOpen;
        Program program(host);
        host.openModal(program.about(), nullptr);
        QCOMPARE(program.about().model().firstFocus(), QStringLiteral("Command1"));
        QVERIFY(!program.about().escape());
        QVERIFY(program.about().isOpen());
        QVERIFY(program.about().activate(u"Command1"));
        QVERIFY(!program.about().isOpen());
    }

    void theMediaPlayerPlaysOnlyAnOpenWaveFile_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("log");
        QTest::addRow("wave audio")
            << "waveaudio"
            << "atari.wav" << QStringList({"load atari.wav", "play atari.wav", "stop"});
        // The mixed case shows that the device name is matched without regard to case, as the load
        // is still tried. none.wav is not in ScriptedSound's playable list, so load returns false
        // and neither play nor stop reaches the device.
        QTest::addRow("missing file") << "WaveAudio"
                                      << "none.wav" << QStringList({"load none.wav"});
        QTest::addRow("other device") << "cdaudio"
                                      << "atari.wav" << QStringList();
    }
    void theMediaPlayerPlaysOnlyAnOpenWaveFile()
    {
        QFETCH(QString, device);
        QFETCH(QString, file);
        QFETCH(QStringList, log);
        ScriptedSound sound;
        MediaPlayer player(sound);
        player.setCommand(QStringLiteral("close")); // nothing open yet: nothing to stop
        player.setDeviceType(device);
        player.setFileName(file);
        player.setCommand(QStringLiteral("open"));
        player.setCommand(QStringLiteral("play"));
        // Reaches the device in no row: after "play atari.wav" the next entry is the "stop" that
        // close causes.
        player.setCommand(QStringLiteral("prev"));
        player.setCommand(QStringLiteral("close"));
        QCOMPARE(sound.log, log);
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
