// The check's preview against the program's own windows: the practice and
// the quiz, with their real handlers and reader, driven as a learner would
// over shipped, shifted, misspelt, swapped and over-long files.

#include "check/datacheck.h"
#include "check/problems.h"
#include "gasdata/cp932.h"
#include "practice/mondai1.h"
#include "quiz/mondai2.h"
#include "tests/support/fixtures.h"
#include "tests/support/scriptedhost.h"

#include <QFile>
#include <QTest>

using namespace zuvka;
using namespace zuvka::check;
using namespace zuvka::test;

namespace {

QStringList shippedLines()
{
    QFile f(sampleDataPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = decodeCp932(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

QByteArray joined(const QStringList& lines)
{
    return cp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace

class TestCheckWindows : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheWindows_data();
    void sameAsTheWindows();
};

void TestCheckWindows::sameAsTheWindows_data()
{
    QTest::addColumn<QByteArray>("file");
    const QStringList l = shippedLines();
    if (l.size() != 7)
        QSKIP("no shipped data file yet");
    QStringList edited;
    QTest::addRow("shipped") << joined(l);
    QTest::addRow("shifted by a blank line") << joined(QStringList{l[0], QString()} + l.mid(1));
    edited = l;
    edited[4].replace(0, 5, QStringLiteral("アンモニヤ"));
    QTest::addRow("misspelt") << joined(edited);
    edited = l;
    edited[3].replace(0, 1, QStringLiteral("ニ"));
    QTest::addRow("katakana ni") << joined(edited);
    QTest::addRow("swapped") << joined({l[0], l[2], l[1], l[3], l[4], l[5], l[6]});
    QTest::addRow("duplicated") << joined({l[0], l[1], l[1], l[2], l[3], l[4], l[5], l[6]});
    QTest::addRow("heading row deleted") << joined(l.mid(1));
    edited = l;
    for (QString& line : edited)
        line.replace(u',', QStringLiteral("。長い説明が続いて、ボックスに収まらない値,"));
    QTest::addRow("over-long") << joined(edited);
}

// Each gas button shows the row the preview gives it, cell for cell, and the
// quiz accepts an answer for exactly the rows the preview does not mark.
void TestCheckWindows::sameAsTheWindows()
{
    QFETCH(QByteArray, file);
    DataFileFixture data;
    data.write(file);
    const CheckResult result = checkDataFile(data.path());
    const PreviewRows rows = previewRows(*result.table);

    ScriptedHost host;
    host.dataFile = data.path();
    Mondai1 practice(host);
    host.openModal(practice, nullptr);
    for (int column = 1; column <= 8; ++column)
        QCOMPARE(visible(practice.model().text(QStringLiteral("Textd%1").arg(column))),
                 rows.practice[0][column]);
    for (int gas = 0; gas < 6; ++gas) {
        const QString button = QStringLiteral("Command%1").arg(12 + gas);
        QCOMPARE(practice.model().text(button), rows.practice[gas + 1][0]);
        QVERIFY(practice.activate(button));
        for (int column = 1; column <= 8; ++column)
            QCOMPARE(visible(practice.model().text(QStringLiteral("Text%1").arg(column))),
                     rows.practice[gas + 1][column]);
    }

    Mondai2 quiz(host);
    host.openModal(quiz, nullptr);
    for (int column = 2; column <= 7; ++column)
        QCOMPARE(visible(quiz.model().text(QStringLiteral("Textd%1").arg(column))),
                 rows.quiz[0][column - 1]);
    for (int row = 2; row <= 7; ++row) {
        host.events.clear();
        host.randomSource.queueDigits({row - 1}); // pickrandom(1, 6) + 1 is `row`
        QVERIFY(quiz.activate(u"Command10"));
        // Every hint, so that every panel is open and every answer in reach.
        host.randomSource.queueDigits({2, 4, 6, 1});
        for (int hint = 1; hint <= 4; ++hint)
            QVERIFY(quiz.activate(QStringLiteral("Command1%1").arg(hint)));
        for (int column = 2; column <= 7; ++column)
            QCOMPARE(visible(quiz.model().text(QStringLiteral("Text%1").arg(column))),
                     rows.quiz[row - 1][column - 1]);
        for (int answer = 1; answer <= 6 && !host.events.contains(QStringLiteral("open atari"));
             ++answer)
            quiz.activate(QStringLiteral("Command%1").arg(answer));
        const bool accepted = host.events.contains(QStringLiteral("open atari"));
        QVERIFY2(accepted != rows.quiz[row - 1][0].startsWith(unanswerable),
                 qPrintable(QStringLiteral("row %1: %2").arg(row).arg(rows.quiz[row - 1][0])));
        if (!accepted) { // every answer removed: back to idle for the next start
            quiz.activate(u"Command19");
            host.openModal(quiz, nullptr);
        }
    }
}

QTEST_GUILESS_MAIN(TestCheckWindows)
#include "tst_checkwindows.moc"
