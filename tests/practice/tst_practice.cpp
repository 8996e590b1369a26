// The practice window driven headless against its elements: opening with
// headings, gas and random choices, uncovering values, closing and reopening.

#include "practice/mondai1.h"
#include "tests/support/fixtures.h"
#include "tests/support/scriptedhost.h"

#include <QTest>

#include <algorithm>

using namespace zuvka;
using namespace zuvka::test;

namespace {

// The index ties three things together: gasButtons[i] belongs to gasNames[i] and shows row i + 2,
// so Command12 shows row 2 and Command17 row 7.
const char* const gasButtons[] = {"Command12", "Command13", "Command14",
                                  "Command15", "Command16", "Command17"};

// Covers are numbered one below their item: item 2 lies under Text11 and item 8 under Text17. Item
// 1, the gas name, has no cover, so the argument runs from 2 to 8.
QString coverOf(int item)
{
    return QStringLiteral("Text1%1").arg(item - 1);
}

// Valid for items 2 to 8, giving Command2 to Command8, the buttons that uncover the values.
QString arrowOf(int item)
{
    return QStringLiteral("Command%1").arg(item);
}

// The six gases in reverse order of rows, so that no row holds the gas its
// button is named after.
QByteArray reversedGasFile()
{
    QString text =
        QStringLiteral("気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他\r\n");
    // The headings are row 1, so i = 5 lands in row 2 and i = 0 in row 7: row r holds gasNames[7 -
    // r]. Each cell names its gas and column, so a misplaced value shows up in a comparison.
    for (int i = 5; i >= 0; --i) {
        text += gasNames[i];
        for (int column = 2; column <= 8; ++column)
            text += QStringLiteral(",%1-%2").arg(gasNames[i]).arg(column);
        text += QStringLiteral("\r\n");
    }
    return cp932(text);
}

} // namespace

class PracticeTest : public QObject {
    Q_OBJECT

    ScriptedHost* host = nullptr;
    DataFileFixture* file = nullptr;
    Mondai1* practice = nullptr;

    WindowModel& m() { return practice->model(); }
    // A refused press is recorded as a failure, but QVERIFY2 returns only from this helper; the
    // calling test runs on.
    void press(const QString& name) { QVERIFY2(practice->activate(name), qPrintable(name)); }
    QStringList coversShown()
    {
        // Collects the names in item order, so that the result can be compared directly with
        // allCovers.
        QStringList out;
        for (int item = 2; item <= 8; ++item) {
            if (m().visible(coverOf(item)))
                out << coverOf(item);
        }
        return out;
    }
    const QStringList allCovers{"Text11", "Text12", "Text13", "Text14",
                                "Text15", "Text16", "Text17"};
    // The values of items 1 to 8 as the window holds them.
    QStringList values()
    {
        QStringList out;
        for (int item = 1; item <= 8; ++item)
            out << m().text(QStringLiteral("Text%1").arg(item));
        return out;
    }
    // Builds the eight values expected for a gas, in the cell format of the data files: the name
    // itself, then name-2 to name-8.
    static QStringList gasValues(const QString& gas)
    {
        QStringList out{gas};
        for (int column = 2; column <= 8; ++column)
            out << QStringLiteral("%1-%2").arg(gas).arg(column);
        return out;
    }

private slots:
    // Runs before each test function and each data row, so no window state, message or queued
    // digit carries over. The window is constructed on the host, which therefore has to exist
    // first.
    void init()
    {
        host = new ScriptedHost;
        file = new DataFileFixture;
        file->write(sixGasFile());
        host->dataFile = file->path();
        practice = new Mondai1(*host);
    }
    void cleanup()
    {
        // The window goes before the host it was constructed on.
        delete practice;
        delete file;
        delete host;
    }

    // Invariants of the layout table that the handlers rely on.
    void layoutKeepsCoversOverTheirValues()
    {
        host->openModal(*practice, nullptr);
        // Reads the rectangle from the layout definition, not from the present state of the
        // window.
        const auto rectOf = [&](const QString& name) { return m().element(name).def->rect(); };
        const QRect side = rectOf("cover");
        std::vector<int> tabs;
        bool paintedSeen = false;
        for (const Element& e : m().elements()) {
            // A negative tab value marks an element without a place in the tab order.
            if (e.def->tab >= 0)
                tabs.push_back(e.def->tab);
            if (isPainted(e.def->kind))
                paintedSeen = true;
            else
                QVERIFY2(!paintedSeen, qPrintable(e.name)); // controls come first
            // A control starts at or beyond the left edge of cover exactly when cover contains it
            // whole. One that starts on the right but sticks out would stay in reach before a
            // choice, and fails here.
            if (isControl(e.def->kind) && e.name != u"cover")
                QCOMPARE(side.contains(e.def->rect()), e.def->a >= side.left());
        }
        std::sort(tabs.begin(), tabs.end());
        QCOMPARE(tabs.size(), std::size_t(40));
        // Sorted values that equal their index prove that 0 to 39 each occur once: with two 5s,
        // tabs[6] would be 5 and fail.
        for (int i = 0; i < 40; ++i)
            QCOMPARE(tabs[i], i);
        for (int item = 2; item <= 8; ++item) {
            const QString value = QStringLiteral("Text%1").arg(item);
            // The cover has exactly the rectangle of its value, so no edge of the value shows. The
            // heading shares the value's top, and the arrow must reach across the value's vertical
            // centre.
            QCOMPARE(rectOf(coverOf(item)), rectOf(value));
            QCOMPARE(rectOf(QStringLiteral("Textd%1").arg(item)).top(), rectOf(value).top());
            QVERIFY(rectOf(arrowOf(item)).contains(QPoint(4800, rectOf(value).center().y())));
        }
        QCOMPARE(m().escapeButton(), QStringLiteral("Command19"));
    }

    void opensIdleWithHeadings()
    {
        // The scripted host returns from openModal while the window is still open, which lets the
        // test go on to press buttons and read the model.
        host->openModal(*practice, nullptr);
        QVERIFY(practice->isOpen());
        // Row 1 is the heading row and means that no gas is chosen; the gases take rows 2 to 7.
        QCOMPARE(practice->row(), 1);
        QCOMPARE(m().text("Textd1"), QStringLiteral("気体"));
        QCOMPARE(m().text("Textd8"), QStringLiteral("その他の性質"));
        for (int item = 1; item <= 8; ++item)
            QCOMPARE(m().text(QStringLiteral("Textd%1").arg(item)),
                     practice->headrows().cell(1, item));
        // QStringList(8) is a list of eight empty strings, one for each item.
        QCOMPARE(values(), QStringList(8));
        QVERIFY(m().visible("cover"));
        QCOMPARE(m().text("cover"), QStringLiteral("左のボタンを押して始めましょう。"));
        // Everything on the right lies under cover, out of reach.
        for (const char* name : {"Text25", "Textd1", "Text1", "Text8", "Text17", "Textd8"})
            QVERIFY2(m().covered(name), name);
        QVERIFY(host->messages.empty());
    }

    void arrowsAreOutOfReachBeforeAChoice()
    {
        host->openModal(*practice, nullptr);
        for (int item = 2; item <= 8; ++item) {
            // Visible and reachable differ: the arrows are not hidden but lie under cover, and
            // activate() turns down a press on them.
            QVERIFY(m().visible(arrowOf(item)));
            QVERIFY(!m().reachable(arrowOf(item)));
            QVERIFY(!practice->activate(arrowOf(item)));
        }
        QCOMPARE(coversShown(), allCovers);
        QVERIFY(m().visible("cover"));
    }

    void tabChainOnOpeningHoldsTheLeftColumnAndCover()
    {
        host->openModal(*practice, nullptr);
        QCOMPARE(m().firstFocus(), QStringLiteral("Command11"));
        // The arrows are missing because they are covered, while cover itself is a stop at the end
        // of the chain.
        const std::vector<QString> expected{"Command11", "Command12", "Command13",
                                            "Command14", "Command15", "Command16",
                                            "Command17", "Command19", "cover"};
        QCOMPARE(m().tabChain(), expected);
    }

    void tabChainAfterAChoiceReachesTheArrows()
    {
        host->openModal(*practice, nullptr);
        press("Command12");
        const auto chain = m().tabChain();
        // Compares only the first 15 stops: the eight buttons of the left column, then the seven
        // arrows. The element cover has dropped out, since the choice hid it.
        const std::vector<QString> head(chain.begin(), chain.begin() + 15);
        const std::vector<QString> expected{"Command11", "Command12", "Command13", "Command14",
                                            "Command15", "Command16", "Command17", "Command19",
                                            "Command2",  "Command3",  "Command4",  "Command5",
                                            "Command6",  "Command7",  "Command8"};
        QCOMPARE(head, expected);
        // Covered values stay out of the chain until uncovered.
        QVERIFY(std::find(chain.begin(), chain.end(), u"Text4") == chain.end());
        press("Command4");
        QVERIFY(m().reachable("Text4"));
    }

    void gasButtonShowsItsFixedRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        for (int i = 0; i < 6; ++i)
            QTest::addRow("%s", qPrintable(gasNames[i]))
                << QString::fromLatin1(gasButtons[i]) << i + 2;
    }
    void gasButtonShowsItsFixedRow()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        // Rows in reverse order: 窒素 (row 6) shows 水素, whatever its caption says.
        file->write(reversedGasFile());
        host->openModal(*practice, nullptr);
        press(button);
        QCOMPARE(practice->row(), row);
        // Undoes the reversal: row 6 gives gasNames[1], row 2 gives gasNames[5].
        const QString& inFile = gasNames[7 - row];
        QCOMPARE(values(), gasValues(inFile));
        QVERIFY(!m().visible("cover"));
        QCOMPARE(coversShown(), allCovers);
        QVERIFY(m().reachable("Text1"));
        QVERIFY(m().reachable("Text25"));
        // The gas name in Text1 is in the open at once, while the value in Text2 still has its
        // cover on top.
        QVERIFY(m().covered("Text2"));
    }

    void randomChoiceDrawsAGasRow_data()
    {
        QTest::addColumn<int>("digit");
        for (int d = 1; d <= 6; ++d)
            QTest::addRow("digit %d", d) << d;
    }
    void randomChoiceDrawsAGasRow()
    {
        QFETCH(int, digit);
        host->openModal(*practice, nullptr);
        // 0 would be the headings and 7 to 9 lie past the gases: all rejected.
        host->randomSource.queueDigits({0, 7, 8, 9, digit});
        press("Command11");
        // An accepted digit is moved past the heading row: 1 gives row 2 and 6 gives row 7.
        QCOMPARE(practice->row(), digit + 1);
        QCOMPARE(values(), gasValues(gasNames[digit - 1]));
        // An empty queue shows that the four unsuitable digits were drawn and passed over before
        // the last one was taken, and that the generator was seeded just once.
        QVERIFY(host->randomSource.values.empty());
        QCOMPARE(host->randomSource.seeds.size(), std::size_t(1));
        QVERIFY(!m().visible("cover"));
        QCOMPARE(coversShown(), allCovers);
    }

    void everyChoiceCoversAllValuesAgain_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("digit"); // for the random choice
        QTest::addColumn<QString>("gas");
        QTest::addRow("another gas") << "Command13" << 0 << gasNames[1];
        QTest::addRow("same gas twice") << "Command12" << 0 << gasNames[0];
        // Digit 5 leads to row 6, which holds gasNames[4]. In the other rows 0 means that nothing
        // is queued.
        QTest::addRow("random") << "Command11" << 5 << gasNames[4];
    }
    void everyChoiceCoversAllValuesAgain()
    {
        QFETCH(QString, next);
        QFETCH(int, digit);
        QFETCH(QString, gas);
        host->openModal(*practice, nullptr);
        press("Command12");
        press(arrowOf(3));
        press(arrowOf(8));
        // Items 3 and 8 have lost their covers Text12 and Text17; the other five still stand.
        QCOMPARE(coversShown(), QStringList({"Text11", "Text13", "Text14", "Text15", "Text16"}));
        QVERIFY(m().reachable("Text3"));
        QVERIFY(m().reachable("Text8"));
        // Uncovering is one way: a second press changes nothing.
        press(arrowOf(3));
        QVERIFY(!m().visible(coverOf(3)));

        if (digit)
            host->randomSource.queueDigits({digit});
        press(next);
        QCOMPARE(coversShown(), allCovers);
        QCOMPARE(values(), gasValues(gas));
        QVERIFY(m().covered("Text3"));
        QVERIFY(m().covered("Text8"));
    }

    void noteOnACoverStaysUntilTheWindowCloses()
    {
        host->openModal(*practice, nullptr);
        press("Command12");
        // Writes on the cover of item 3 as a user could, in place of its empty text.
        m().setText("Text12", QStringLiteral("無色かな"));
        press(arrowOf(3));
        QVERIFY(!m().visible("Text12"));
        // Uncovering only hides the element, so the next choice brings the cover back with the
        // note still on it.
        press("Command14");
        QVERIFY(m().visible("Text12"));
        QCOMPARE(m().text("Text12"), QStringLiteral("無色かな"));

        press("Command19");
        // Opening the same window object again resets the texts, which a mere choice does not do.
        host->openModal(*practice, nullptr);
        QCOMPARE(m().text("Text12"), QString());
    }

    void headingOnlyFileGivesEmptyValues_data()
    {
        QTest::addColumn<QString>("button");
        for (const char* b : gasButtons)
            QTest::addRow("%s", b) << QString::fromLatin1(b);
        QTest::addRow("Command11") << QStringLiteral("Command11");
    }
    void headingOnlyFileGivesEmptyValues()
    {
        QFETCH(QString, button);
        // Only row 1 exists, so rows 2 to 7 are missing for all seven buttons. That is no error:
        // the values come out empty and no message appears.
        file->write(cp932(QStringLiteral("気体,化学式,色,におい,重さ,溶け方,集め方,その他\r\n")));
        host->openModal(*practice, nullptr);
        QCOMPARE(m().text("Textd5"), QStringLiteral("重さ"));
        // Used by the random choice, where 3 leads to row 4, a row this file does not have.
        host->randomSource.queueDigits({3});
        press(button);
        QCOMPARE(values(), QStringList(8));
        QCOMPARE(coversShown(), allCovers);
        QVERIFY(host->messages.empty());
    }

    void shorterFileLeavesEarlierRowsAsTheyStood()
    {
        host->openModal(*practice, nullptr);
        press("Command17"); // 塩素, row 7
        // This file has two rows, the headings and one gas. The next press reads it anew and
        // overwrites row 2, but nothing in it replaces row 7.
        file->write(cp932(QStringLiteral("気体,a,b,c,d,e,f,g\r\n酸素,新,新,新,新,新,新,新\r\n")));
        press("Command12");
        QCOMPARE(m().text("Text2"), QStringLiteral("新"));
        // Row 7 comes from the first reading, because rows past the end of the file are not
        // cleared.
        press("Command17");
        QCOMPARE(values(), gasValues(gasNames[5]));
    }

    void missingFileAtOpeningEndsTheProgram()
    {
        file->remove();
        host->openModal(*practice, nullptr);
        QCOMPARE(host->messages.size(), std::size_t(1));
        QCOMPARE(host->messages[0].text,
                 QStringLiteral("読み込みに必要なCSVファイルが見つかりません。"));
        QCOMPARE(host->messages[0].style, mbOk);
        QCOMPARE(host->messages[0].caption, QStringLiteral("zuvka"));
        // The opening is broken off: a message, then the end of the program, with no closing event
        // in between.
        QCOMPARE(host->events, QStringList({"open mondai1", "message", "end"}));
        QVERIFY(host->ended());
        QVERIFY(!practice->isOpen());
    }

    void missingFileAtAChoiceEndsAfterAReport_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addRow("gas") << QStringLiteral("Command15");
        QTest::addRow("random") << QStringLiteral("Command11");
    }
    void missingFileAtAChoiceEndsAfterAReport()
    {
        QFETCH(QString, button);
        host->openModal(*practice, nullptr);
        // The window opened with the file in place; it disappears before the choice, which reads
        // it again.
        file->remove();
        host->randomSource.queueDigits({2});
        // The press counts as accepted although its handler ends the program. Unlike the message
        // at opening, this one names the file's path.
        QVERIFY(practice->activate(button));
        QCOMPARE(host->messages.size(), std::size_t(1));
        QVERIFY(host->messages[0].text.contains(file->path()));
        QCOMPARE(host->events.mid(host->events.size() - 2), QStringList({"message", "end"}));
        QVERIFY(!practice->isOpen());
        // After the end the window takes no more presses, not even on a button that was in reach.
        QVERIFY(!practice->activate(u"Command12"));
    }

    void closes_data()
    {
        QTest::addColumn<int>("way");
        QTest::addRow("back button") << 0;
        QTest::addRow("Esc") << 1;
        QTest::addRow("close box") << 2;
    }
    void closes()
    {
        QFETCH(int, way);
        host->openModal(*practice, nullptr);
        // Each way out is tried from a used window, with a gas chosen and a value uncovered, not
        // from the idle one.
        press("Command13");
        press(arrowOf(5));
        switch (way) {
        case 0:
            press("Command19");
            break;
        case 1:
            QVERIFY(practice->escape());
            break;
        default:
            practice->closeBox();
        }
        QVERIFY(!practice->isOpen());
        QCOMPARE(host->events.last(), QStringLiteral("close mondai1"));
        // Closing leaves the program running, in contrast to a missing file, which ends it.
        QVERIFY(!host->ended());
        QVERIFY(host->messages.empty());
    }

    void reopensIdleWithHeadingsReadAnew()
    {
        host->openModal(*practice, nullptr);
        press("Command16");
        press(arrowOf(2));
        press("Command19");

        // The new file has headings only, with other names, so what comes from this reading can be
        // told from what the first one left.
        file->write(cp932(QStringLiteral("名前,式,色,におい,重さ,溶け方,集め方,その他\r\n")));
        host->openModal(*practice, nullptr);
        QVERIFY(practice->isOpen());
        // The same object goes back to the idle state: heading row, cover shown, all seven value
        // covers back and the values empty.
        QCOMPARE(practice->row(), 1);
        QCOMPARE(m().text("Textd1"), QStringLiteral("名前"));
        QCOMPARE(m().text("Textd8"), QStringLiteral("その他"));
        QVERIFY(m().visible("cover"));
        QCOMPARE(coversShown(), allCovers);
        QCOMPARE(values(), QStringList(8));
        QCOMPARE(m().firstFocus(), QStringLiteral("Command11"));
        // The tables outlive the closing: the gas rows still hold the first file.
        QCOMPARE(practice->gasrows().cell(6, 1), gasNames[4]);
        // The heading table took in the gas rows too at the first opening. The second file
        // replaced only its row 1, so row 2 still names the first gas.
        QCOMPARE(practice->headrows().cell(2, 1), gasNames[0]);
        // And a choice now overwrites only the heading row; row 6 stands.
        press("Command16");
        QCOMPARE(values(), gasValues(gasNames[4]));
    }
};

// Needs no display: the tests work on the window's model and never put up a real window.
QTEST_GUILESS_MAIN(PracticeTest)
#include "tst_practice.moc"
