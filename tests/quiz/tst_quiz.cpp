// A whole quiz question played headless against the quiz window's elements,
// through every state: idle, asked, hint k open, hint k blocked.

#include "quiz/mondai2.h"
#include "tests/support/fixtures.h"
#include "tests/support/scriptedhost.h"

#include <QTest>

using namespace zuvka;
using namespace zuvka::test;

namespace {

// In the order of gasNames and of the file's rows from 2 on: answers[2] is Command3, its caption
// is gasNames[2], and its gas stands in row 4.
const char* const answers[] = {"Command1", "Command2", "Command3",
                               "Command4", "Command5", "Command6"};

// The answer button whose caption is `gas`.
QString buttonFor(const QString& gas)
{
    for (int i = 0; i < 6; ++i) {
        if (gasNames[i] == gas)
            return QString::fromLatin1(answers[i]);
    }
    // A text that is no caption gives an empty name.
    return {};
}

} // namespace

// Each test gets its own host, data file and opened quiz. The host is scripted: random digits come
// from a queue, and windows, messages and sounds are logged, so a test states its draws first and
// then reads what happened.
class QuizTest : public QObject {
    Q_OBJECT

    ScriptedHost* host = nullptr;
    // Tests rewrite or remove this file while the quiz is open, to see when it is read.
    DataFileFixture* file = nullptr;
    Mondai2* quiz = nullptr;

    // Valid between init() and cleanup(), while there is a quiz.
    WindowModel& m() { return quiz->model(); }
    // Reachable is more than visible: a button that is shown but lies under a cover is left out
    // here.
    QStringList reachableAnswers()
    {
        QStringList out;
        for (const char* a : answers) {
            if (m().reachable(a))
                out << QString::fromLatin1(a);
        }
        return out;
    }
    // Starts a question on gas row `row` (2 to 7).
    void start(int row)
    {
        // The accepted digit is one less than the row: row 4 needs a 3. Digits 1 to 6 thus stand
        // for rows 2 to 7.
        host->randomSource.queueDigits({0, 9, row - 1}); // two rejected draws first
        QVERIFY(quiz->activate(u"Command10"));
    }
    // activate() refuses a control that is out of reach, so a press also checks that the learner
    // could have made it.
    void press(const char* name) { QVERIFY2(quiz->activate(QString::fromLatin1(name)), name); }
    // Presses hint button `k` (1 to 4), drawing a panel it may show.
    void hint(int k)
    {
        const char* const buttons[] = {"Command11", "Command12", "Command13", "Command14"};
        // One digit in range for each hint: 2 from 2 or 3, 4 from 4 or 5, then the fixed panels 6
        // and 1. Each is accepted at once, so nothing stays in the queue for the next draw.
        const int digits[] = {2, 4, 6, 1};
        host->randomSource.queueDigits({digits[k - 1]});
        press(buttons[k - 1]);
    }
    // Begins with the first hint, so it suits a question just started; 0 presses nothing.
    void hints(int count)
    {
        for (int k = 1; k <= count; ++k)
            hint(k);
    }

private slots:
    void init()
    {
        host = new ScriptedHost;
        file = new DataFileFixture;
        // Written before the quiz opens, because opening already reads the headings from it.
        file->write(sixGasFile());
        host->dataFile = file->path();
        quiz = new Mondai2(*host);
        // With the scripted host this returns while the quiz is still open, so the tests can go on
        // working with it.
        host->openModal(*quiz, nullptr);
        QVERIFY(quiz->isOpen());
        // Ready before the first answer can come: the sound box is checked.
        QCOMPARE(host->soundDevice.log, QStringList({"prepare"}));
        // From here on the log holds only what the test itself brings about.
        host->soundDevice.log.clear();
    }
    void cleanup()
    {
        // In the reverse of the order in init(), as the quiz was built on a reference to the host.
        delete quiz;
        delete file;
        delete host;
    }

    void opensIdleWithHeadings()
    {
        for (int c = 1; c <= 7; ++c)
            QCOMPARE(m().text(QStringLiteral("Textd%1").arg(c)), quiz->headrows().cell(1, c));
        QCOMPARE(m().text("Textd2"), QStringLiteral("化学式"));
        // Row 1 holds the headings, so this means that no question has been asked yet.
        QCOMPARE(quiz->row(), 1);
        QVERIFY(m().checked("Check1"));
        QCOMPARE(m().firstFocus(), QStringLiteral("Command10"));
        // The first-hint button lies under cover; the answers are hidden.
        QVERIFY(m().visible("Command11"));
        QVERIFY(!m().reachable("Command11"));
        // Being visible is not enough: a covered button does not run its handler.
        QVERIFY(!quiz->activate(u"Command11"));
        QVERIFY(reachableAnswers().isEmpty());
        const auto chain = m().tabChain();
        QCOMPARE(chain.at(0), QStringLiteral("Command10"));
        QCOMPARE(chain.at(1), QStringLiteral("Command19"));
        QVERIFY(std::find(chain.begin(), chain.end(), u"Command11") == chain.end());
        // Neither the answer nor its heading is ever in reach.
        QVERIFY(m().covered("Text1"));
        QVERIFY(m().covered("Textd1"));
    }

    void playsAQuestionThroughEveryState()
    {
        start(4); // 二酸化炭素
        QCOMPARE(quiz->row(), 4);
        // Row r holds gasNames[r - 2], so row 4 gives index 2.
        QCOMPARE(m().text("Text1"), gasNames[2]);
        for (int c = 2; c <= 7; ++c)
            QCOMPARE(m().text(QStringLiteral("Text%1").arg(c)),
                     QStringLiteral("二酸化炭素-%1").arg(c));
        // Asked: the answers are shown but lie under the blank strip.
        QVERIFY(m().visible("Command1"));
        QVERIFY(reachableAnswers().isEmpty());
        QVERIFY(!quiz->activate(u"Command3"));
        QVERIFY(!m().visible("Command10"));
        QVERIFY(m().reachable("Command11"));

        host->randomSource.queueDigits({1, 3}); // 1 is out of 2..3
        press("Command11");
        // Panel p lies under Text1p: Text13 is gone and panel 3 can be read, while Text12 still
        // hides panel 2.
        QVERIFY(!m().visible("Text13")); // panel 3 uncovered
        QVERIFY(m().visible("Text12"));
        QVERIFY(m().visible("Text24"));
        QVERIFY(m().reachable("Command12"));
        QCOMPARE(reachableAnswers().size(), 6);

        // A wrong answer blocks the answers behind the prompt.
        press("Command1");
        // The last two events only, as the opening of the quiz stands before them.
        QCOMPARE(host->events.mid(host->events.size() - 2),
                 QStringList({"open hazure", "close hazure"}));
        QVERIFY(m().visible("Text20"));
        QVERIFY(!m().visible("Command1"));
        QVERIFY(reachableAnswers().isEmpty());
        QVERIFY(m().visible("Text24")); // the hint's banner stays in view

        // The second hint takes 4 or 5; a 5 opens the panel under Text15.
        host->randomSource.queueDigits({5});
        press("Command12");
        QVERIFY(!m().visible("Text15"));
        QVERIFY(!m().visible("Text20"));
        // Command1 stays away for the rest of the question, although the prompt has gone.
        QCOMPARE(reachableAnswers(),
                 QStringList({"Command2", "Command3", "Command4", "Command5", "Command6"}));
        // The banner changes with the hint: Text24 for the first, Text23 for the second and Text21
        // for the fourth.
        QVERIFY(m().visible("Text23") && !m().visible("Text24"));

        press("Command2"); // wrong again
        QVERIFY(m().visible("Text20"));

        // Every other digit comes before the 6, so a third hint that accepted any of them would
        // open the wrong panel.
        host->randomSource.queueDigits({0, 1, 2, 3, 4, 5, 7, 8, 9, 6});
        press("Command13");
        QVERIFY(!m().visible("Text16")); // the third hint is always panel 6
        host->randomSource.queueDigits({9, 0, 2, 1});
        press("Command14");
        QVERIFY(!m().visible("Text11")); // the fourth is always panel 1
        QVERIFY(m().visible("Text21"));
        // No fifth button follows. From here on there is no hint to wait for, so a wrong answer
        // has no reason to block the others.
        QVERIFY(!m().visible("Command14"));
        QVERIFY(!m().visible("Command11") && !m().visible("Command12") &&
                !m().visible("Command13"));

        // After the fourth hint a wrong answer removes only that button.
        press("Command4");
        QVERIFY(!m().visible("Text20"));
        QVERIFY(!m().visible("Command4"));
        QCOMPARE(reachableAnswers(), QStringList({"Command3", "Command5", "Command6"}));

        // The right answer: the start button comes back only as atari closes.
        bool startSeenDuringFeedback = true;
        // Runs while the feedback window is open. It replaces what the host does by itself at that
        // moment, so it has to fire the window's timers too, or atari would stay open.
        host->duringModal = [&](Window& w) {
            startSeenDuringFeedback = m().visible("Command10");
            ScriptedHost::fireTimers(w);
        };
        press("Command3");
        QVERIFY(!startSeenDuringFeedback);
        QCOMPARE(host->events.mid(host->events.size() - 2),
                 QStringList({"open atari", "close atari"}));
        // Back to idle: the start button and both covers are there again, and no answer can be
        // reached.
        QVERIFY(m().visible("Command10"));
        QVERIFY(m().visible("Text10"));
        QVERIFY(m().visible("cover"));
        QVERIFY(reachableAnswers().isEmpty());
        QCOMPARE(m().firstFocus(), QStringLiteral("Command10"));
    }

    // Every timer of a feedback window, with its interval: each window shows
    // for as long as its one timer runs, and that timer closes it.
    void feedbackWindowsLastTheirTime_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("timers"); // name and milliseconds
        QTest::addRow("right") << "atari" << QStringList{"Timer1 1200"};
        QTest::addRow("wrong") << "hazure" << QStringList{"Timer1 700"};
    }
    void feedbackWindowsLastTheirTime()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, timers);
        // The cast lets both branches meet in the common base, Window.
        Window& w = window == "atari" ? static_cast<Window&>(quiz->atari()) : quiz->hazure();
        QCOMPARE(w.name(), window);
        QStringList found;
        // All timers of the table are collected, so a second one would fail the row just as a
        // changed interval would.
        for (const ElementDef& e : w.def().elements) {
            if (e.kind == Kind::Timer)
                found << QStringLiteral("%1 %2").arg(e.name).arg(e.interval());
        }
        QCOMPARE(found, timers);
        // Without the hook no timer fires by itself, and the window stays open for the checks
        // below.
        host->duringModal = nullptr;
        host->openModal(w, quiz);
        QVERIFY(w.isOpen());
        // A timer is fired by its name, through the same call that presses a button.
        QVERIFY(w.activate(u"Timer1"));
        QVERIFY(!w.isOpen());
    }

    // A keyboard learner's focus, moved as the view moves it: wherever the
    // model sends it after each handler.
    // Steps: "start" (carbon dioxide), "hint", "right", an answer button, or
    // "nomatch", a file whose rows name no button.
    void focusGoesWhereTheNextStepIs_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("focus");
        // The steps are written as one string with single spaces between them.
        const auto row = [](const char* name, const char* steps, const char* focus) {
            QTest::addRow("%s", name)
                << QString::fromLatin1(steps).split(QLatin1Char(' ')) << QString::fromLatin1(focus);
        };
        row("start: the first hint", "start", "Command11");
        row("a hint: the next hint", "start hint", "Command12");
        row("the last hint: the first answer", "start hint hint hint hint", "Command1");
        row("right: the start button", "start hint right", "Command10");
        row("right after a wrong one: the start button", "start hint Command1 hint right",
            "Command10");
        row("wrong: the hint button", "start hint Command1", "Command12");
        row("wrong again: the hint button", "start hint Command1 hint Command2", "Command13");
        row("wrong after the last hint: the next answer", "start hint hint hint hint Command1",
            "Command2");
        row("next question from the start button", "start hint right start", "Command11");
        // Command6 has no answer after it, so the focus goes back to Command5.
        row("wrong on the last answer: the one before", "start hint hint hint hint Command6",
            "Command5");
        row("wrong again: the nearest one left", "start hint hint hint hint Command5 Command6",
            "Command4");
        row("every answer gone: back",
            "nomatch start hint hint hint hint Command1 Command2 Command3 Command4 Command5 "
            "Command6",
            "Command19");
    }
    void focusGoesWhereTheNextStepIs()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, focus);
        // What the view does on opening: the model names the first focus and the view sets it.
        m().setFocus(m().firstFocus());
        // Names the next hint button: with two pressed, "hint" means Command13.
        int hintsPressed = 0;
        for (const QString& step : std::as_const(steps)) {
            if (step == u"nomatch") { // headings only
                // The quiz is open already, but a start reads the file again, so the next question
                // finds no gas in row 4.
                file->writeText(QStringLiteral("h1,h2,h3,h4,h5,h6,h7,h8\r\n"));
                continue;
            }
            // "right" is Command3 because the questions here are started on row 4, whose gas is
            // the third caption.
            const QString pressed = step == u"start" ? QStringLiteral("Command10")
                                    : step == u"hint"
                                        ? QStringLiteral("Command1%1").arg(hintsPressed + 1)
                                    : step == u"right" ? QStringLiteral("Command3")
                                                       : step;
            // Start and hint need no Tab: the focus is there already. An
            // answer the learner picks, with Tabs or a click.
            if (step == u"start" || step == u"hint")
                QCOMPARE(m().focus(), pressed);
            else
                m().setFocus(pressed);
            if (step == u"start") {
                // A new question begins again at Command11.
                hintsPressed = 0;
                start(4);
            } else if (step == u"hint") {
                hint(++hintsPressed);
            } else {
                press(qPrintable(pressed));
            }
            // The step the view takes after each handler. Without it the focus would stay on a
            // button that may just have been hidden.
            m().setFocus(m().focusAfterChange());
            if (&step != &steps.last())
                QVERIFY(m().reachable(m().focus()));
        }
        QCOMPARE(m().focus(), focus);
        QVERIFY(quiz->misspelt().isEmpty());
    }

    void hintsPickTheirPanels_data()
    {
        QTest::addColumn<int>("hint");
        QTest::addColumn<QList<int>>("digits");
        QTest::addColumn<int>("panel");
        QTest::addRow("first, 2") << 1 << QList<int>{2} << 2;
        // 0, 9 and 4 are outside 2 to 3 and are drawn again.
        QTest::addRow("first, 3 after rejects") << 1 << QList<int>{0, 9, 4, 3} << 3;
        QTest::addRow("second, 4") << 2 << QList<int>{4} << 4;
        // 3 and 6 are the neighbours just outside 4 to 5, so they check both ends of the range.
        QTest::addRow("second, 5 after rejects") << 2 << QList<int>{3, 6, 5} << 5;
        QTest::addRow("third, whatever is drawn") << 3 << QList<int>{1, 2, 3, 6} << 6;
        QTest::addRow("fourth, whatever is drawn") << 4 << QList<int>{5, 0, 1} << 1;
    }
    void hintsPickTheirPanels()
    {
        QFETCH(int, hint);
        QFETCH(QList<int>, digits);
        QFETCH(int, panel);
        start(2);
        // The hints before the one under test use up their own digits, so the queue is empty when
        // the row's digits go in.
        hints(hint - 1);
        for (int d : digits)
            host->randomSource.queueDigits({d});
        const QString button = QStringLiteral("Command1%1").arg(hint);
        QVERIFY(quiz->activate(button));
        QVERIFY(!m().visible(QStringLiteral("Text1%1").arg(panel)));
        // Every digit was taken, which shows that the rejected ones led to a new draw and that
        // drawing stopped at the accepted one.
        QVERIFY(host->randomSource.values.empty());
    }

    void aNewStartShowsTheNextHintInSequence()
    {
        start(3);
        hints(2);
        // Row 3 has the second gas, so this is Command2; a right answer ends the question with two
        // hints still unused.
        press(qPrintable(buttonFor(m().text("Text1"))));
        start(5);
        // Command13 is still visible from the last question but lies under Command11.
        QVERIFY(m().visible("Command13"));
        QVERIFY(m().reachable("Command11"));
        // Visible but covered: were it in reach, the learner could skip the first two hints.
        QVERIFY(!m().reachable("Command13"));
        host->randomSource.queueDigits({3});
        press("Command11");
        QVERIFY(m().reachable("Command12"));
        QVERIFY(!m().reachable("Command13"));
        // All six answers are back after the new start.
        QCOMPARE(reachableAnswers().size(), 6);
    }

    void aRowMatchingNoCaptionLetsEveryButtonGo()
    {
        // A short file: rows 5 to 7 do not exist in it.
        file->writeText(QStringLiteral("h1,h2,h3,h4,h5,h6,h7,h8\r\n酸素,a,b,c,d,e,f,g\r\n"));
        start(6);
        // The file written in init() had this row, yet the text is empty: opening the quiz takes
        // only the headings, and the gases are read at a start.
        QVERIFY(m().text("Text1").isEmpty());
        // After the fourth hint a wrong answer no longer blocks the others, so all six can be
        // pressed one after the other.
        hints(4);
        for (const char* a : answers)
            press(a);
        QVERIFY(reachableAnswers().isEmpty());
        // The start button comes back with a right answer, and here there is none.
        QVERIFY(!m().visible("Command10"));
        QCOMPARE(host->events.count("open atari"), 0);
        QCOMPARE(m().firstFocus(), QStringLiteral("Command19")); // only Back leaves
    }

    void soundOnlyWhenTheBoxIsChecked_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QStringList>("log");
        QTest::addRow("on") << true
                            << QStringList({"load hazure.wav", "play hazure.wav", "load atari.wav",
                                            "play atari.wav"});
        // An unticked box keeps the sound from being loaded at all, not just from being played.
        QTest::addRow("off") << false << QStringList();
    }
    void soundOnlyWhenTheBoxIsChecked()
    {
        QFETCH(bool, checked);
        QFETCH(QStringList, log);
        m().setChecked("Check1", checked);
        // Row 2 is 酸素, the caption of Command1.
        start(2);
        hints(1);
        press("Command2"); // wrong
        hint(2);           // frees the answers again
        press("Command1"); // right
        QCOMPARE(host->soundDevice.log, log);
        // The box governs the sound alone; both windows open in either row.
        QCOMPARE(host->events.count("open hazure"), 1);
        QCOMPARE(host->events.count("open atari"), 1);
    }

    void anUnplayableSoundIsSilent()
    {
        // No file can be played now. Loading is still tried, and its failure must neither show a
        // message nor hold up the question.
        host->soundDevice.playable.clear();
        start(2);
        host->randomSource.queueDigits({2});
        press("Command11");
        press("Command1");
        QCOMPARE(host->soundDevice.log, QStringList({"load atari.wav"}));
        QVERIFY(host->messages.empty());
        QVERIFY(m().visible("Command10"));
    }

    void escapePressesBackAndStopsTheSound()
    {
        QVERIFY(quiz->escape());
        QVERIFY(!quiz->isOpen());
        // Leaving by the back button stops a sound that may still be playing; the next test shows
        // that the close box does not.
        QCOMPARE(host->soundDevice.log, QStringList({"stop"}));
        // Back leaves the quiz, not the program.
        QVERIFY(!host->ended());
    }

    void theCloseBoxClosesWithoutStopping()
    {
        quiz->closeBox();
        QVERIFY(!quiz->isOpen());
        QVERIFY(host->soundDevice.log.isEmpty());
    }

    void reopensAfreshWhileTheTablesKeepTheirTexts()
    {
        // Reads the gas rows from the full file; the texts of row 7 come from here when it is
        // asked again below.
        start(7);
        // The tick, the open panel and the banner are all changed first, so that the checks after
        // reopening have something to find.
        m().setChecked("Check1", false);
        host->randomSource.queueDigits({3});
        press("Command11");
        quiz->closeBox();
        // A shorter file now: row 7 of the table keeps its old texts.
        file->writeText(QStringLiteral("新1,新2,新3,新4,新5,新6,新7,新8\r\n"));
        host->openModal(*quiz, nullptr);
        QVERIFY(m().checked("Check1"));
        QVERIFY(m().visible("cover"));
        QVERIFY(m().visible("Command10"));
        QVERIFY(!m().visible("Text24"));
        // The panel opened above is covered again.
        QVERIFY(m().visible("Text13"));
        QCOMPARE(m().text("Textd2"), QStringLiteral("新2"));
        QVERIFY(m().text("Text1").isEmpty());
        QCOMPARE(quiz->gasrows().cell(7, 1), gasNames[5]);
        start(7);
        // The file has no row 7 any more, so the start leaves the table's old row in place and
        // asks it.
        QCOMPARE(m().text("Text1"), gasNames[5]);
    }

    void aMissingFileAtOpeningEndsTheProgram()
    {
        // init() has already opened the quiz with its file present, so it is closed and then
        // opened again without it.
        quiz->closeBox();
        file->remove();
        host->openModal(*quiz, nullptr);
        QCOMPARE(host->messages.size(), std::size_t(1));
        QCOMPARE(host->messages[0].text,
                 QStringLiteral("読み込みに必要なCSVファイルが見つかりません。"));
        QCOMPARE(host->messages[0].style, mbOk);
        QCOMPARE(host->messages[0].caption, QStringLiteral("zuvka"));
        QVERIFY(host->ended());
        QVERIFY(!quiz->isOpen());
        // The message comes before the end, or the learner would see the program vanish without a
        // reason.
        QCOMPARE(host->events.mid(host->events.size() - 2), QStringList({"message", "end"}));
    }

    void aMissingFileAtAStartReportsAndEnds()
    {
        file->remove();
        // True although the file is missing: the button was in reach and its handler ran, and it
        // is the handler that reports and ends.
        QVERIFY(quiz->activate(u"Command10"));
        QCOMPARE(host->messages.size(), std::size_t(1));
        // Unlike the fixed text at opening, this message names the file.
        QVERIFY(host->messages[0].text.contains(file->path()));
        QVERIFY(host->ended());
        QVERIFY(!quiz->isOpen());
        QVERIFY(!quiz->activate(u"Command19")); // no further handler runs
    }

    void answersAreComparedExactly_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("right");
        QTest::addRow("same") << QByteArray("酸素") << true;
        // The quotes belong to the CSV syntax and are taken off before the comparison.
        QTest::addRow("quoted") << QByteArray("\"酸素\"") << true;
        // Inside quotes the space is part of the field, and no trimming makes it match.
        QTest::addRow("quoted half-width space") << QByteArray("\"酸素 \"") << false;
        QTest::addRow("full-width space") << QByteArray("酸素　") << false;
        QTest::addRow("another gas") << QByteArray("水素") << false;
    }
    void answersAreComparedExactly()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, right);
        // In time for the start below, which reads the file anew; the field becomes the answer in
        // row 2.
        file->writeText(QStringLiteral("h,h,h,h,h,h,h,h\r\n%1,a,b,c,d,e,f,g\r\n")
                            .arg(QString::fromUtf8(field)));
        start(2);
        hints(1);
        press("Command1");
        QCOMPARE(host->events.count("open atari"), right ? 1 : 0);
        QCOMPARE(host->events.count("open hazure"), right ? 0 : 1);
    }
};

// Runs with a QCoreApplication and needs no display, since the quiz is tested through its model
// and not through widgets.
QTEST_GUILESS_MAIN(QuizTest)
#include "tst_quiz.moc"
