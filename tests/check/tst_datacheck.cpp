/*
 * Tests the data file checker at two levels: through checkBytes and checkDataFile in this process,
 * and through the real command with its exit status and output. Fixtures start from a good six-gas
 * file in CP932, which helpers decode, split into lines, edit and encode again, so a row differs
 * from a good file by the mistake it names. Findings form a tree: a cause sits at the top and its
 * consequences hang under it in follows. The tests rest on that, since one mistake must give one
 * top-level finding to fix. The last tests cover the conversion from UTF-8 to CP932.
 */
#include "check/datacheck.h"
#include "check/textwidth.h"
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <functional>

using namespace zuvka;
using namespace zuvka::check;
using zuvka::test::cp932;
using zuvka::test::DataFileFixture;

Q_DECLARE_METATYPE(Finding::Kind)

namespace {

// The encoder writes no byte order mark by default, so a row that wants one puts U+FEFF into the
// text.
QByteArray encoded(const char* codec, const QString& text)
{
    QStringEncoder encode(codec);
    return encode.encode(text);
}

QString sixGasText()
{
    return decodeCp932(test::sixGasFile());
}

QStringList sixGasLines()
{
    QStringList lines = sixGasText().split(QStringLiteral("\r\n"));
    // Split leaves an empty string there, which would otherwise count as one more line. Index 0 is
    // then the headings, and line n of the file is at n - 1.
    lines.removeLast(); // after the last line end
    return lines;
}

// Puts back the final line end that sixGasLines takes off, so unedited lines give a complete file
// again.
QByteArray joined(const QStringList& lines)
{
    return cp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The six-gas file with line `line` (from 1) changed by `edit`.
QByteArray editLine(int line, const std::function<QString(QString)>& edit)
{
    // The edit gets the line without its line end and may return text with line ends in it, which
    // turns one line into several.
    QStringList lines = sixGasLines();
    lines[line - 1] = edit(lines[line - 1]);
    return joined(lines);
}

// Every finding, those that follow from others too.
QList<Finding> allFindings(const QList<Finding>& findings)
{
    // Parents come before their consequences, at any depth.
    QList<Finding> all;
    for (const Finding& f : findings)
        all << f << allFindings(f.follows);
    return all;
}

// Empty when the file cannot be opened. Callers take that as a reason to skip.
QByteArray shippedFile()
{
    QFile f(test::sampleDataPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The status stays -1 when the command crashed or did not finish, so it cannot be mistaken for an
// exit code the tests expect.
struct Run {
    int status = -1;
    QString out, err;
};

// Runs the real command and waits for it. The width goes in through COLUMNS, as the output is a
// pipe and has no terminal size to ask for.
Run runCheck(const QStringList& args, int columns = 80)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("COLUMNS"), QString::number(columns));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZUVKA_CHECK_PROGRAM), args);
    Run run;
    // A command that blocks, on a FIFO for example, ends up here after 30 seconds instead of
    // hanging the test run.
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        process.waitForFinished();
        run.err = QStringLiteral("zuvka-check did not end");
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// English words left in a Japanese message, paths (in 「」) aside.
QStringList englishIn(QString text)
{
    // Compared whole and with case. The pattern below takes letters and underscores only, so UTF-8
    // is looked up as UTF, and Shift_JIS stays one word.
    static const QStringList names{"Shift_JIS", "CP932", "UTF",   "BOM",   "USB", "Excel",
                                   "ANSI",      "CSV",   "zuvka", "check", "MiB", "KiB"};
    // Paths go first, since their directory names may well be English. Each match ends at the
    // nearest closing bracket.
    text.remove(QRegularExpression(QStringLiteral("「[^」]*」")));
    QStringList words;
    auto it = QRegularExpression(QStringLiteral("[A-Za-z_]{3,}")).globalMatch(text);
    while (it.hasNext()) {
        const QString word = it.next().captured();
        if (!names.contains(word))
            words << word;
    }
    return words;
}

} // namespace

// QTest calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added.
class TestDataCheck : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void aNinthValueStartsTheNextRecordThere();
    void notes_data();
    void notes();
    void onlyUnanswerableSaidSo();
    void places();
    void cannotOpen_data();
    void cannotOpen();
    void verdictFirst();
    void controlCharactersEscaped();
    void previewFitsTheTerminal_data();
    void previewFitsTheTerminal();
    void shippedFileChecksClean();
    void command();
    void toCp932();
    void toCp932Refuses_data();
    void toCp932Refuses();
};

// One mistake, one finding: the one ✗ a file gets, where it points, what it
// says, and how many others follow from it.
void TestDataCheck::check_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line"); // 0: the whole file
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("follows"); // -1: any

    // The same content in both encodings, for the rows that replace the encoding or put a foreign
    // header in front.
    const QByteArray good = test::sixGasFile();
    const QByteArray utf8 = sixGasText().toUtf8();
    const QStringList lines = sixGasLines();

    // The added first line is plain ASCII, the same bytes in UTF-8 and CP932, so only the lines
    // after it can tell the two apart.
    QTest::addRow("UTF-8") << QByteArray("a,b,c,d,e,f,g,h\r\n" + utf8) << 0 << 0
                           << "UTF-8 で保存されています" << 0;
    QTest::addRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + utf8 << 0 << 0 << "UTF-8 の BOM" << 0;
    // Excel's 「Unicode テキスト」: UTF-16 with tabs.
    QTest::addRow("UTF-16") << encoded("UTF-16LE", QStringLiteral("\uFEFF") +
                                                       QString(sixGasText()).replace(u',', u'\t'))
                            << 0 << 0 << "UTF-16" << 0;
    QTest::addRow("UTF-16 without BOM")
        << encoded("UTF-16BE", sixGasText()) << 0 << 0 << "UTF-16" << 0;
    // The length is given because the header contains zero bytes. Without it the array would end
    // after five of the eight.
    QTest::addRow("renamed .xlsx") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + good << 0 << 0
                                   << "Excel のブック（.xlsx）" << 0;
    QTest::addRow("renamed .xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + good << 0 << 0
                                  << "（.xls）" << 0;
    QTest::addRow("EUC-JP") << encoded("EUC-JP", sixGasText()) << 0 << 0 << "EUC-JP" << 0;
    QTest::addRow("empty") << QByteArray() << 0 << 0 << "ファイルが空です" << 0;
    QTest::addRow("only line ends") << QByteArray("\r\n\r\n") << 0 << 0 << "ファイルが空です" << 0;
    {
        QByteArray mixed = good;
        mixed.replace(cp932(lines[3]), lines[3].toUtf8());
        QTest::addRow("a UTF-8 line") << mixed << 4 << 0 << "この行だけ UTF-8" << 0;
    }
    QTest::addRow("bad CP932 bytes")
        << QByteArray(good).replace(cp932(QStringLiteral("水素-2")), "\x80\x85\x40") << 3 << 2
        << "読めないバイト 80" << 0;
    QTest::addRow("NBSP byte") << QByteArray(good).replace(cp932(QStringLiteral("水素,")),
                                                           cp932(QStringLiteral("水素")) + "\xA0,")
                               << 3 << 1 << "NBSP" << 0;

    QTest::addRow("blank line after the headings")
        << editLine(1, [](const QString& l) { return l + "\r\n"; }) << 2 << 0 << "空行があります"
        << 7;
    // Seven commas separate eight empty values, so this is a full record and the later records
    // move down by a whole row.
    QTest::addRow("empty spreadsheet row")
        << editLine(1, [](const QString& l) { return l + "\r\n,,,,,,,"; }) << 2 << 1
        << "値がすべて空のレコード" << 5;
    QTest::addRow("heading row deleted")
        << joined(lines.mid(1)) << 1 << 0 << "1 件目が見出しではなく、「酸素」のレコード" << -1;
    QTest::addRow("rows swapped") << joined({lines[0], lines[2], lines[1], lines[3], lines[4],
                                             lines[5], lines[6]})
                                  << 2 << 1
                                  << "練習の「酸素」ボタンで水素、「水素」ボタンで酸素の値が表示さ"
                                     "れます（クイズの答えは正しく判定されます）"
                                  << 2;
    QTest::addRow("row duplicated")
        << joined({lines[0], lines[1], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6]})
        << 3 << 1 << "塩素は 8 件目に押し出されて、出題されません。" << 5;
    // The same file as the row above. A row can look for one piece of text only, so the advice in
    // the message gets a row of its own.
    QTest::addRow("duplicate says the fix")
        << joined({lines[0], lines[1], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6]})
        << 3 << 1 << "3 件目を消してください" << 5;
    // Any number of consequences is accepted here. The first of them has its own test below.
    QTest::addRow("nine values in a line")
        << editLine(3, [](const QString& l) { return l + ",extra"; }) << 3 << 0 << "値が 9 個"
        << -1;
    QTest::addRow("tab-separated")
        << cp932(QString(sixGasText()).replace(u',', u'\t')) << 0 << 0 << "タブ区切り" << -1;
    QTest::addRow("one tab-separated line")
        << editLine(4, [](QString l) { return l.replace(u',', u'\t'); }) << 4 << 0 << "タブです"
        << -1;
    QTest::addRow("full-width commas")
        << cp932(QString(sixGasText()).replace(u',', u'，')) << 0 << 0 << "全角の「，」" << -1;
    {
        QStringList padded;
        for (const QString& l : lines)
            padded << l + QStringLiteral(",,");
        padded[3] += QStringLiteral("メモ");
        QTest::addRow("padded by a spreadsheet")
            << joined(padded) << 0 << 0 << "J4 の「メモ」" << -1;
    }
    // The quote goes in right after the first comma, so it opens at the start of column 2 and
    // nothing closes it.
    QTest::addRow("unterminated quote") << editLine(4, [](QString l) {
        return l.replace(l.indexOf(u','), 1, QStringLiteral(",\""));
    }) << 4 << 2 << "閉じられていません" << -1;
    QTest::addRow("misspelt name")
        << editLine(5, [](QString l) { return l.replace(0, 5, QStringLiteral("アンモニヤ")); }) << 5
        << 1 << "「アンモニア」のつもりなら" << 0;
    // The two characters look alike on screen, so the message has to name the code points. This
    // row and the next test both directions.
    QTest::addRow("katakana ni")
        << editLine(4, [](QString l) { return l.replace(0, 1, QStringLiteral("ニ")); }) << 4 << 1
        << "1 文字目がカタカナの「ニ」（U+30CB）です（答えのボタンは漢字の「二」（U+4E8C））" << 0;
    // Index 3 is the fourth character of the name, and the message counts from 1.
    QTest::addRow("kanji ni")
        << editLine(5, [](QString l) { return l.replace(3, 1, QStringLiteral("二")); }) << 5 << 1
        << "4 文字目が漢字の「二」（U+4E8C）です（答えのボタンはカタカナの「ニ」（U+30CB））" << 0;
    QTest::addRow("full-width space")
        << editLine(3, [](QString l) { return l.replace(0, 2, QStringLiteral("\"水素　\"")); }) << 3
        << 1 << "3 文字目が全角スペース（U+3000）" << 0;
    QTest::addRow("half-width katakana")
        << editLine(5, [](QString l) { return l.replace(0, 5, QStringLiteral("ｱﾝﾓﾆｱ")); }) << 5 << 1
        << "半角カタカナで書かれています" << 0;
    QTest::addRow("empty property")
        << editLine(6, [](QString l) { return l.replace(QStringLiteral("窒素-4"), QString()); })
        << 6 << 4 << "D 列「におい」が空です" << 0;
    // 80000 single-byte characters are more than the 65536 bytes of 64 KiB.
    QTest::addRow("over-long field")
        << editLine(
               3,
               [](QString l) { return l.replace(QStringLiteral("水素-2"), QString(80000, u'x')); })
        << 3 << 2 << "64 KiB（全角で約 3 万字）" << 0;
    // The headings and four gases remain, so the last two buttons, nitrogen and chlorine, have no
    // record.
    QTest::addRow("too few records") << joined(lines.mid(0, 5)) << 0 << 0
                                     << "練習の「窒素」「塩素」ボタンでは何も表示されず" << 0;
    {
        // The read's limit cuts the file within the fourth record.
        QStringList big = lines;
        for (int line : {2, 3, 4}) {
            for (int column = 2; column <= 8; ++column)
                big[line - 1].replace(
                    QStringLiteral("%1-%2").arg(test::gasNames[line - 2]).arg(column),
                    QString(30000, u'あ'));
        }
        QTest::addRow("cut by the 1 MiB limit") << joined(big) << 4 << 0 << "1 MiB" << -1;
    }
}

void TestDataCheck::check()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, says);
    QFETCH(int, follows);
    // Its fixture comes from ICU's encoder, which a Qt without ICU lacks.
    if (says == u"EUC-JP" && !QStringEncoder("EUC-JP").isValid())
        QSKIP("no EUC-JP encoder to make the fixture with (Qt without ICU, as on Windows)");

    // Hands over at most maxReadBytes together with the full size, so the checker can tell that a
    // file was cut.
    const CheckResult result = checkBytes(
        QByteArrayView(file).first(std::min<qsizetype>(file.size(), maxReadBytes)), file.size());
    const QString report = reportText(result);
    QVERIFY2(result.status == CheckResult::ToFix, qPrintable(report));
    QList<Finding> toFix;
    // Only the top level is counted. Consequences sit in follows, and notes have toFix unset.
    std::copy_if(result.findings.begin(), result.findings.end(), std::back_inserter(toFix),
                 [](const Finding& f) { return f.toFix; });
    QVERIFY2(toFix.size() == 1, qPrintable(report));
    const Finding& f = toFix[0];
    QVERIFY2(f.place.line == line && f.place.column == column, qPrintable(report));
    QVERIFY2(f.text.contains(says), qPrintable(report));
    if (follows >= 0)
        QVERIFY2(f.follows.size() == follows, qPrintable(report));
    // The teacher is told nothing of quiz answers for a file the windows
    // show as garbage.
    if (f.kind == Finding::Kind::Encoding)
        QVERIFY2(!result.preview && !report.contains(QStringLiteral("練習で表示される内容")),
                 qPrintable(report));
}

// The row "nine values in a line" takes any consequence: the first must be
// the record that now starts at the ninth value, placed there.
void TestDataCheck::aNinthValueStartsTheNextRecordThere()
{
    const QByteArray file = editLine(3, [](const QString& l) { return l + ",extra"; });
    const CheckResult result = checkBytes(file, file.size());
    QVERIFY(!result.findings.isEmpty() && !result.findings[0].follows.isEmpty());
    const Finding& first = result.findings[0].follows[0];
    QVERIFY2(first.text.contains(QStringLiteral("4 件目のレコードが行の途中から始まります")),
             qPrintable(reportText(result)));
    QCOMPARE(first.place.line, 3);
    QCOMPARE(first.place.column, 9);
}

// What changes nothing on screen, or only cuts a value short, is no ✗.
void TestDataCheck::notes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("says"); // empty: no finding at all

    const QByteArray good = test::sixGasFile();
    QTest::addRow("good file") << good << QString();
    // The line end takes the place of the comma before the fifth value. Both separate values, so
    // the record still has eight and the next one starts where it should.
    QTest::addRow("record over two lines") << editLine(4, [](QString l) {
        return l.replace(QStringLiteral(",二酸化炭素-5"), QStringLiteral("\r\n二酸化炭素-5"));
    }) << QString();
    QTest::addRow("one blank line at the end") << good + "\r\n" << QString();
    QTest::addRow("quoted commas and line ends in the tall box") << editLine(7, [](QString l) {
        return l.replace(QStringLiteral("塩素-8"), QStringLiteral("\"a,b\r\nc\"\"d\""));
    }) << QString();
    // One blank line at the end passes without a word in the row above, while three are worth a
    // note.
    QTest::addRow("blank lines at the end") << good + "\r\n\r\n\r\n"
                                            << "空行が 3 行";
    QTest::addRow("Ctrl-Z at the end") << good + "\x1A"
                                       << "Ctrl-Z";
    QByteArray thirty = good;
    // Seven good records and 23 more make 30, past the 22 the expected text gives as the reader's
    // limit.
    for (int i = 0; i < 23; ++i)
        thirty += "r,b,c,d,e,f,g,h\r\n";
    QTest::addRow("30 records") << thirty << "プログラムが読むのも 22 件目まで";
    QTest::addRow("ninth value on the last line")
        << editLine(7, [](const QString& l) { return l + ",memo"; }) << "表示には影響しません";
    QTest::addRow("empty column 8") << editLine(5, [](QString l) {
        return l.replace(QStringLiteral("アンモニア-8"), QString());
    }) << "練習で、この値の枠が空になります（クイズには出ません）";
    // 46 characters: nine a line in the quiz's card, three lines of it.
    QTest::addRow("hint too long for its card")
        << editLine(4,
                    [](QString l) {
                        return l.replace(QStringLiteral("二酸化炭素-3"), QString(46, u'あ'));
                    })
        << "クイズのヒントの枠（1 行 9 文字で 3 行）に見えるのは約 27 文字分で、残りの約 19 "
           "文字分は"
           "隠れます";
    // 30 characters where about 24 fit, which leaves the 6 the message calls hidden.
    QTest::addRow("value too long for the practice") << editLine(4, [](QString l) {
        return l.replace(QStringLiteral("二酸化炭素-2"), QString(30, u'あ'));
    }) << "練習の値の枠（1 行）に見えるのは約 24 文字分で、残りの約 6 文字分は隠れます";
    QTest::addRow("line break in a one-line box") << editLine(3, [](QString l) {
        return l.replace(QStringLiteral("水素-4"), QStringLiteral("\"と\r\nても\""));
    }) << "改行は空白のように見えます";
    QTest::addRow("control character") << editLine(3, [](QString l) {
        return l.replace(QStringLiteral("水素-4"), QStringLiteral("a\x1b[2Jb"));
    }) << "制御文字（U+001B）";
    {
        // The checker is given the bytes up to index maxReadBytes - 1, so it sees a lead byte
        // without its partner. That half character comes from the cut and must not be reported as
        // a bad byte.
        QByteArray big = good + QByteArray(maxReadBytes, 'x');
        big[maxReadBytes - 1] = '\x82'; // the limit falls between a character's two bytes
        big[maxReadBytes] = '\xA0';
        QTest::addRow("large file, seven records within the limit")
            << big << "7 件目までは、その中にあるので";
    }
}

void TestDataCheck::notes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, says);

    const CheckResult result = checkBytes(
        QByteArrayView(file).first(std::min<qsizetype>(file.size(), maxReadBytes)), file.size());
    const QString report = reportText(result);
    // Notes leave the status at Clean, so the status alone does not show that there were no
    // findings.
    QVERIFY2(result.status == CheckResult::Clean, qPrintable(report));
    for (const Finding& f : result.findings)
        QVERIFY2(!f.toFix, qPrintable(report));
    // An empty expectation is stricter than the rest: not even a note may appear.
    if (says.isEmpty())
        QVERIFY2(result.findings.isEmpty(), qPrintable(report));
    else
        QVERIFY2(std::any_of(result.findings.begin(), result.findings.end(),
                             [&](const Finding& f) { return f.text.contains(says); }),
                 qPrintable(report));
}

// Files the quiz answers rightly every time are never said to be
// unanswerable; files with a row no answer button names always are.
void TestDataCheck::onlyUnanswerableSaidSo()
{
    const QStringList l = sixGasLines();
    const QString unanswerable = QStringLiteral("どの答えのボタンも正解になりません");
    // In the third file the copy fills one of the seven rows in use, so record 7 is still l[5], a
    // gas with a button. Its spare x, y and z begin record 8, with the misspelt name behind them.
    // Deleting the copy would move that record up to seventh place, but the report must speak of
    // the file as it is.
    const struct {
        const char* name;
        QByteArray file;
        bool answerable;
    } files[] = {
        {"swapped", joined({l[0], l[2], l[1], l[3], l[4], l[5], l[6]}), true},
        {"duplicated", joined({l[0], l[1], l[1], l[2], l[3], l[4], l[5], l[6]}), true},
        // Mending the copy would bring a misspelt row into sight: not true yet.
        {"duplicated, a misspelt row beyond",
         joined({l[0], l[1], l[1], l[2], l[3], l[4], l[5] + QStringLiteral(",x,y,z"),
                 QStringLiteral("窒宋,a,b,c,d,e,f,g")}),
         true},
        {"misspelt",
         editLine(5, [](QString s) { return s.replace(0, 5, QStringLiteral("アンモニヤ")); }),
         false},
        {"empty row", editLine(1, [](const QString& s) { return s + "\r\n,,,,,,,"; }), false},
        {"heading row deleted", joined(l.mid(1)), false},
    };
    for (const auto& [name, file, answerable] : files) {
        const CheckResult result = checkBytes(file, file.size());
        // The sentence may stand in a consequence, so the top level alone is not enough.
        const QList<Finding> all = allFindings(result.findings);
        const bool said = std::any_of(all.begin(), all.end(), [&](const Finding& f) {
            return f.text.contains(unanswerable);
        });
        QVERIFY2(said == !answerable, qPrintable(name + (u'\n' + reportText(result))));
    }
}

// Places as Notepad and a spreadsheet show them: line, column letter and
// heading, character.
void TestDataCheck::places()
{
    const QByteArray shipped = shippedFile();
    if (shipped.isEmpty())
        QSKIP("no shipped data file yet");
    // The shipped headings line, then a blank line: record 3 begins in the
    // oxygen line's column H, its 32nd character.
    QByteArray file = shipped;
    file.insert(file.indexOf("\r\n") + 2, "\r\n");
    const QString report = reportText(checkBytes(file, file.size()), 1000); // unwrapped
    QVERIFY2(report.contains(QStringLiteral("3 行 32 文字目（H 列「その他の性質」）: 3 件目の"
                                            "レコードが行の途中から始まります")),
             qPrintable(report));
    // A position in bytes would be of no use in an editor, so the report must not fall back on
    // one.
    QVERIFY2(!report.contains(QStringLiteral("バイト目")), qPrintable(report));
}

// What stands in the way of opening the path. Missing sets nothing up, and LongName changes the
// path itself.
enum class Obstacle { Missing, Directory, Fifo, Loop, LongName };
Q_DECLARE_METATYPE(Obstacle)

void TestDataCheck::cannotOpen_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addRow("missing") << Obstacle::Missing;
    QTest::addRow("directory") << Obstacle::Directory;
#ifdef Q_OS_UNIX
    QTest::addRow("FIFO") << Obstacle::Fifo;
    QTest::addRow("symlink loop") << Obstacle::Loop;
    QTest::addRow("name too long") << Obstacle::LongName;
#endif
}

// The same rule as the program's: through the real command, exit 2, in
// Japanese.
void TestDataCheck::cannotOpen()
{
    QFETCH(Obstacle, obstacle);
    DataFileFixture data;
    if (obstacle == Obstacle::Directory)
        QVERIFY(QDir().mkdir(data.path()));
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading can block until a writer comes. A command that waited would run
    // into the limit in runCheck and give -1 instead of 2.
    if (obstacle == Obstacle::Fifo)
        QCOMPARE(mkfifo(QFile::encodeName(data.path()).constData(), 0600), 0);
#endif
    QString path = data.path();
    // The first link points at the path, where nothing stands yet, and the second makes the path
    // point back at the first. Neither leads to a file.
    if (obstacle == Obstacle::Loop) {
        QVERIFY(QFile::link(path, path + QStringLiteral(".loop")));
        QVERIFY(QFile::link(path + QStringLiteral(".loop"), path));
    }
    // 304 characters, more than the 255 bytes that Unix file systems commonly allow for one name.
    if (obstacle == Obstacle::LongName)
        path = data.dir() + u'/' + QString(300, u'a') + QStringLiteral(".csv");
    const Run run = runCheck({path});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(path), qPrintable(run.err));
    // A system error message passed on untranslated would leave English words here.
    QVERIFY2(englishIn(run.err).isEmpty(), qPrintable(run.err));
}

void TestDataCheck::verdictFirst()
{
    // One file for each verdict: nothing to say, a note only, and something to fix. The first
    // sentence has 39 full-width characters, 78 columns, so it still fits one line at the default
    // width of 80.
    const struct {
        QByteArray file;
        const char* first;
    } files[] = {
        {test::sixGasFile(), "直すところはありません。練習とクイズは、このファイルを意図どおりに"
                             "表示します。"},
        {test::sixGasFile() + "\x1A",
         "直すところはありません。気をつけることが 1 つあります（「・」の行）。"},
        {editLine(1, [](const QString& l) { return l + "\r\n"; }),
         "直すところが 1 か所あります（「✗」の行）。"},
    };
    for (const auto& [file, first] : files) {
        DataFileFixture data;
        data.write(file);
        const Run run = runCheck({data.path()});
        QVERIFY2(run.out.section(u'\n', 0, 0) == QString::fromUtf8(first), qPrintable(run.out));
    }
}

// Bytes of the file never reach the terminal as commands.
void TestDataCheck::controlCharactersEscaped()
{
    DataFileFixture data;
    data.write(editLine(3, [](QString l) {
        return l.replace(QStringLiteral("水素-4"),
                         QStringLiteral("\x1b[2J\x1b[H直すところはありません\x07\x7f"));
    }));
    const Run run = runCheck({data.path()});
    // A control character in a value is only a note, so the command still succeeds.
    QCOMPARE(run.status, 0);
    // The line feed is the one control character allowed. ESC, BEL and DEL all belong to this
    // category, and so does a tab.
    for (const QChar c : run.out)
        QVERIFY2(c == u'\n' || c.category() != QChar::Other_Control, qPrintable(run.out));
    // The escape byte appears as its hex value in angle brackets, and the harmless rest of the
    // sequence stays readable.
    QVERIFY2(run.out.contains(QStringLiteral("<1B>[2J<1B>[H直すところ")), qPrintable(run.out));
}

void TestDataCheck::previewFitsTheTerminal_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("fitted"); // what lines must keep within
    QTest::addRow("80") << 80 << 80;
    // 80 is the least width the output is laid out for, so a terminal of 40 columns gets lines of
    // up to 80.
    QTest::addRow("narrower than 80") << 40 << 80;
    QTest::addRow("132") << 132 << 132;
    QTest::addRow("200") << 200 << 200;
}

// The shipped file and a long one: every line within the width, and every
// row of a table with its separators in line.
void TestDataCheck::previewFitsTheTerminal()
{
    QFETCH(int, columns);
    QFETCH(int, fitted);
    // The second file has a hint of 60 characters, too long for its card. That is a note, so both
    // files must give status 0.
    for (const QByteArray& file : {shippedFile(), editLine(4, [](QString l) {
                                       return l.replace(QStringLiteral("二酸化炭素-3"),
                                                        QString(60, u'あ'));
                                   })}) {
        if (file.isEmpty())
            continue;
        DataFileFixture data;
        data.write(file);
        const Run run = runCheck({data.path()}, columns);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        // Separator positions of the current block, taken from its first row. A line without a
        // separator ends the block, and the next row with one starts another.
        QList<int> expected;
        int blocks = 0;
        for (const QString& line : run.out.split(u'\n')) {
            QVERIFY2(displayWidth(line) <= fitted, qPrintable(line));
            if (!line.contains(u'│')) {
                expected.clear();
                continue;
            }
            QList<int> places;
            // Measured in display columns and not in characters, because a full-width character
            // takes two. Rows with different text line up on screen although their string indexes
            // differ.
            for (qsizetype at = line.indexOf(u'│'); at >= 0; at = line.indexOf(u'│', at + 1))
                places << displayWidth(line.left(at));
            if (expected.isEmpty()) {
                expected = places;
                ++blocks;
            }
            QCOMPARE(places, expected);
        }
        // A table too wide for the terminal may be split into more blocks, so two is the minimum.
        // At 200 columns there is room for both tables whole, and the count must be exactly two.
        QVERIFY2(blocks >= 2, qPrintable(run.out));
        // Every value of the file is there to see, somewhere.
        if (columns >= 200)
            QCOMPARE(blocks, 2);
    }
}

// Stricter than a successful exit: the shipped file may not cause even a note. It goes through
// checkDataFile, so the reading from disk is covered too.
void TestDataCheck::shippedFileChecksClean()
{
    const QString path = test::sampleDataPath();
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable(QStringLiteral("no sample data file at %1 yet").arg(path)));
    const CheckResult result = checkDataFile(path);
    QVERIFY2(result.status == CheckResult::Clean && result.findings.isEmpty(),
             qPrintable(reportText(result)));
}

// Without a file it checks the data file beside it: the shipped one.
void TestDataCheck::command()
{
    const Run plain = runCheck({});
    QVERIFY2(plain.status == 0, qPrintable(plain.out + plain.err));
    QVERIFY(plain.out.contains(QStringLiteral("zuvkadata.csv")));
    QVERIFY(plain.out.contains(QStringLiteral("二酸化炭素")));

    const Run help = runCheck({QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.contains(QStringLiteral("--to-cp932")));
    for (const QString& line : help.out.split(u'\n'))
        QVERIFY2(displayWidth(line) <= 80, qPrintable(line));

    // A wrong option gives the same status as a file that cannot be opened.
    const Run wrong = runCheck({QStringLiteral("--no-such-option")});
    QCOMPARE(wrong.status, 2);
}

void TestDataCheck::toCp932()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("utf8.csv"), out = dir.filePath("zuvkadata.csv");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The mark at the front must not reach the output, which is compared with a file that has
    // none. The two values bring in characters whose usual Unicode form differs from the one CP932
    // maps to.
    f.write("\xEF\xBB\xBF" + sixGasText()
                                 .replace(QStringLiteral("水素-3"), QStringLiteral("a〜b"))
                                 .replace(QStringLiteral("水素-4"), QStringLiteral("−—\u00A0¢"))
                                 .toUtf8());
    // Closing flushes the text to disk before the other process reads it.
    f.close();

    const Run run = runCheck({QStringLiteral("--to-cp932"), in, out});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // In the expected bytes below, the literal is split before the b because a hex escape would
    // take that letter as one more digit.
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // What iconv, Python's cp932 and LibreOffice write for these.
    QCOMPARE(written.readAll(),
             QByteArray(test::sixGasFile())
                 .replace(cp932(QStringLiteral("水素-3")), "a\x81\x60"
                                                           "b")
                 .replace(cp932(QStringLiteral("水素-4")), "\x81\x7C\x81\x5C \x81\x91"));
    // Positions count characters from 1 across the whole line. The name and its comma take 1 to 3,
    // the second value and its comma 4 to 8, then a is 9 and the wave dash 10. After b and a comma
    // the next value starts at 13.
    for (const char* said : {"3 行 10 文字目: 「〜」（U+301C）は、「～」（81 60）にしました",
                             "3 行 13 文字目: 「−」（U+2212）は、「－」（81 7C）",
                             "3 行 14 文字目: 「—」（U+2014）は、「―」（81 5C）",
                             "3 行 15 文字目: 「\u00A0」（U+00A0）は、「 」（20）"})
        QVERIFY2(run.out.contains(QString::fromUtf8(said)), qPrintable(run.out));
}

void TestDataCheck::toCp932Refuses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Status 1 means that the input was read but could not be converted, as opposed to 2 for a
    // command that could not start its work.
    QTest::addRow("emoji") << QStringLiteral("酸素😀\r\n").toUtf8() << 1
                           << QStringLiteral("1 行 3 文字目: 「😀」（U+1F600）は Shift_JIS");
    QTest::addRow("outside JIS") << QStringLiteral("a,b\r\n𠮷,한\r\n").toUtf8() << 1
                                 << QStringLiteral("2 行 3 文字目: 「한」（U+D55C）");
    // The good file is CP932 already, and its bytes are not valid UTF-8. Converting a file twice
    // by mistake is refused in this way.
    QTest::addRow("not UTF-8") << test::sixGasFile() << 1 << QStringLiteral("UTF-8 ではありません");
}

// Nothing is written, and the input stays as it was.
void TestDataCheck::toCp932Refuses()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv");
    const QString out = dir.filePath("out.csv");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(input);
    f.close();

    const Run run = runCheck({QStringLiteral("--to-cp932"), in, out});
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("何も書いていません")), qPrintable(run.err));
    // The output must not exist at all, so an empty or partly written file fails the test too.
    QVERIFY(!QFileInfo::exists(out));
    // Opened again after the run, so the comparison is with what is on disk now.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), input);
}

QTEST_GUILESS_MAIN(TestDataCheck)
#include "tst_datacheck.moc"
