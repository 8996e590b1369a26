#include "check/datacheck.h"
#include "check/textwidth.h"
#include "gasdata/readdata.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace zuvka;
using namespace zuvka::check;
using zuvka::test::DataFileFixture;

Q_DECLARE_METATYPE(Finding::Kind)

namespace {

QByteArray cp932(const QString& text)
{
    QStringEncoder encode("windows-31j");
    return encode.encode(text);
}

QString sixGasText()
{
    QStringDecoder decode("windows-31j");
    return decode.decode(test::sixGasFile());
}

// The six-gas file with line `line` (from 1) changed by `edit`.
QByteArray editLine(int line, const std::function<QString(QString)>& edit)
{
    QStringList lines = sixGasText().split(QStringLiteral("\r\n"));
    lines[line - 1] = edit(lines[line - 1]);
    return cp932(lines.join(QStringLiteral("\r\n")));
}

QString describe(const CheckResult& result)
{
    return reportText(result);
}

struct Run {
    int status = -1;
    QString out, err;
};

Run runCheck(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ZUVKA_CHECK_PROGRAM), args);
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("zuvka-check did not end");
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestDataCheck : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void cannotOpen_data();
    void cannotOpen();
    void previewKeepsColumns();
    void shippedFileChecksClean();
    void command();
    void toCp932();
    void toCp932Refuses_data();
    void toCp932Refuses();
};

void TestDataCheck::check_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    // The key finding: its kind and place; column 0 when the line says enough.
    QTest::addColumn<Finding::Kind>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    const auto encoding = Finding::Kind::Encoding;
    const auto structure = Finding::Kind::Structure;
    const auto meaning = Finding::Kind::Meaning;
    const QByteArray good = test::sixGasFile();
    const QByteArray utf8 = sixGasText().toUtf8();

    QTest::addRow("good file") << good << 0 << meaning << 0 << 0;
    // The heading ends "その他の性質\r\n": 酸素 starts line 2.
    QTest::addRow("UTF-8") << QByteArray("a,b,c,d,e,f,g,h\r\n" + utf8) << 1 << encoding << 2 << 1;
    QTest::addRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + utf8 << 1 << encoding << 1 << 1;
    QTest::addRow("bad CP932 bytes")
        << QByteArray(good).replace(cp932(QStringLiteral("水素-2")), "\x80\x85\x40") << 1
        << encoding << 3 << int(cp932(QStringLiteral("水素,")).size() + 1);
    QTest::addRow("blank line") << editLine(1, [](const QString& l) { return l + "\r\n"; }) << 1
                                << structure << 2 << 0;
    QTest::addRow("nine-field line")
        << editLine(3, [](const QString& l) { return l + ",extra"; }) << 1 << structure << 3 << 0;
    QTest::addRow("unterminated quote") << editLine(4, [](QString l) {
        return l.replace(l.indexOf(u','), 1, QStringLiteral(",\""));
    }) << 1 << structure << 4 << int(cp932(QStringLiteral("二酸化炭素,")).size() + 1);
    QTest::addRow("misspelt name")
        << editLine(5, [](QString l) { return l.replace(0, 5, QStringLiteral("アンモニヤ")); }) << 1
        << meaning << 5 << 0;
    QTest::addRow("half-width name")
        << editLine(5, [](QString l) { return l.replace(0, 5, QStringLiteral("ｱﾝﾓﾆｱ")); }) << 1
        << meaning << 5 << 0;
    QTest::addRow("gases out of order")
        << editLine(2, [](QString l) { return l.replace(0, 2, QStringLiteral("水素")); }) << 1
        << meaning << 2 << 0;
    QTest::addRow("empty property")
        << editLine(6, [](QString l) { return l.replace(QStringLiteral("窒素-4"), QString()); })
        << 1 << meaning << 6 << 0;
    {
        QByteArray thirty = good;
        for (int i = 0; i < 23; ++i)
            thirty += "r,b,c,d,e,f,g,h\r\n";
        QTest::addRow("30 records") << thirty << 1 << structure << 23 << 0;
    }
    QTest::addRow("over-long field") << editLine(3, [](QString l) {
        return l.replace(QStringLiteral("水素-2"), QString(80000, u'x'));
    }) << 1 << structure << 3 << 0;
    QTest::addRow("too few records")
        << editLine(5, [](const QString&) { return QString(); }).left(300) << 1 << meaning << 0
        << 0;
    // Read exactly as intended, so nothing to fix.
    QTest::addRow("record over two lines") << editLine(4, [](QString l) {
        return l.replace(QStringLiteral(",二酸化炭素-5"), QStringLiteral("\r\n二酸化炭素-5"));
    }) << 0 << meaning << 0 << 0;
    QTest::addRow("blank line at the end") << good + "\r\n" << 0 << meaning << 0 << 0;
    QTest::addRow("quoted commas and line ends") << editLine(7, [](QString l) {
        return l.replace(QStringLiteral("塩素-8"), QStringLiteral("\"a,b\r\nc\"\"d\""));
    }) << 0 << meaning << 0 << 0;
}

void TestDataCheck::check()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(Finding::Kind, kind);
    QFETCH(int, line);
    QFETCH(int, column);

    DataFileFixture data;
    data.write(file);
    const CheckResult result = checkDataFile(data.path());
    QVERIFY2(result.status == status, qPrintable(describe(result)));
    if (status == CheckResult::Clean) {
        for (const Finding& f : result.findings)
            QVERIFY2(!f.toFix, qPrintable(describe(result)));
        return;
    }
    const bool found =
        std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& f) {
            return f.toFix && f.kind == kind && f.line == line &&
                   (column == 0 || f.column == column);
        });
    QVERIFY2(found, qPrintable(QStringLiteral("no finding at %1:%2 in\n%3")
                                   .arg(line)
                                   .arg(column)
                                   .arg(describe(result))));
}

enum class Obstacle { Missing, Directory, Fifo };
Q_DECLARE_METATYPE(Obstacle)

void TestDataCheck::cannotOpen_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addRow("missing") << Obstacle::Missing;
    QTest::addRow("directory") << Obstacle::Directory;
#ifdef Q_OS_UNIX
    QTest::addRow("FIFO") << Obstacle::Fifo;
#endif
}

// The same rule as the program's: through the real command, exit 2.
void TestDataCheck::cannotOpen()
{
    QFETCH(Obstacle, obstacle);
    DataFileFixture data;
    if (obstacle == Obstacle::Directory)
        QVERIFY(QDir().mkdir(data.path()));
#ifdef Q_OS_UNIX
    if (obstacle == Obstacle::Fifo)
        QCOMPARE(mkfifo(QFile::encodeName(data.path()).constData(), 0600), 0);
#endif
    const Run run = runCheck({data.path()});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(data.path()), qPrintable(run.err));
}

// Full-width characters take two columns: every row's separators line up.
void TestDataCheck::previewKeepsColumns()
{
    DataFileFixture data;
    data.write(editLine(
        3, [](QString l) { return l.replace(QStringLiteral("水素-2"), QStringLiteral("H2")); }));
    const QStringList lines = reportText(checkDataFile(data.path())).split(u'\n');
    QList<int> expected;
    int tables = 0;
    for (const QString& line : lines) {
        if (!line.contains(u'│')) {
            expected.clear();
            continue;
        }
        QList<int> places;
        for (qsizetype at = line.indexOf(u'│'); at >= 0; at = line.indexOf(u'│', at + 1))
            places << displayWidth(line.left(at));
        if (expected.isEmpty()) {
            expected = places;
            ++tables;
        }
        QCOMPARE(places, expected);
    }
    QCOMPARE(tables, 2);
}

void TestDataCheck::shippedFileChecksClean()
{
    const QString path = test::sampleDataPath();
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable(QStringLiteral("no sample data file at %1 yet").arg(path)));
    const CheckResult result = checkDataFile(path);
    QVERIFY2(result.status == CheckResult::Clean, qPrintable(describe(result)));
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

    const Run wrong = runCheck({QStringLiteral("--no-such-option")});
    QCOMPARE(wrong.status, 2);
}

void TestDataCheck::toCp932()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("utf8.csv"), out = dir.filePath("zuvkadata.csv");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF" + sixGasText().toUtf8());
    f.close();

    const Run run = runCheck({QStringLiteral("--to-cp932"), in, out});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), test::sixGasFile());
    QCOMPARE(checkDataFile(out).status, CheckResult::Clean);
}

void TestDataCheck::toCp932Refuses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("outIsIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // U+301C WAVE DASH: CP932 holds only U+FF5E, which ICU writes instead.
    QTest::addRow("wave dash") << QStringLiteral("a,b\r\nc,d〜e\r\n").toUtf8() << false << 1
                               << QStringLiteral("2 行 4 文字目の「〜」（U+301C）");
    QTest::addRow("emoji") << QStringLiteral("酸素😀\r\n").toUtf8() << false << 1
                           << QStringLiteral("1 行 3 文字目の「😀」（U+1F600）");
    QTest::addRow("not UTF-8") << test::sixGasFile() << false << 1
                               << QStringLiteral("UTF-8 ではありません");
    QTest::addRow("out is in") << QByteArray("a,b\r\n") << true << 2
                               << QStringLiteral("上書きしません");
}

// Nothing is written, and the input stays as it was.
void TestDataCheck::toCp932Refuses()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, outIsIn);
    QFETCH(int, status);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv");
    QString out = dir.filePath("out.csv");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(input);
    f.close();
    if (outIsIn) {
        // Also through another name for the same file.
        QVERIFY(QFile::link(in, out));
    }

    const Run run = runCheck({QStringLiteral("--to-cp932"), in, out});
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(QFileInfo::exists(out), outIsIn);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), input);
}

QTEST_GUILESS_MAIN(TestDataCheck)
#include "tst_datacheck.moc"
