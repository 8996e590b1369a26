#include "fixtures.h"
#include "readdata.h"
#include "recordtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <algorithm>
#include <memory>

using namespace zuvka;
using zuvka::test::DataFileFixture;
using zuvka::test::gasNames;

using Rows = QList<QStringList>;

namespace {

QByteArray cp932(const QString& text)
{
    QStringEncoder encode("windows-31j");
    return encode.encode(text);
}

const QStringList headings =
    QStringLiteral("気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質")
        .split(u',');

// The rows that sixGasFile() holds.
Rows sixGasRows()
{
    Rows rows{headings};
    for (const QString& gas : gasNames) {
        QStringList row{gas};
        for (int column = 2; column <= 8; ++column)
            row << QStringLiteral("%1-%2").arg(gas).arg(column);
        rows << row;
    }
    return rows;
}

// `count` records "r<row>c<column>", one per line.
QByteArray numberedRecords(int count)
{
    QByteArray file;
    for (int row = 1; row <= count; ++row) {
        for (int column = 1; column <= 8; ++column)
            file += "r" + QByteArray::number(row) + "c" + QByteArray::number(column) +
                    (column < 8 ? "," : "\r\n");
    }
    return file;
}

Rows numberedRows(int count)
{
    Rows rows;
    for (int row = 1; row <= count; ++row) {
        QStringList cells;
        for (int column = 1; column <= 8; ++column)
            cells << QStringLiteral("r%1c%2").arg(row).arg(column);
        rows << cells;
    }
    return rows;
}

// Columns 1 to 9 of a row, so that a record spilling past column 8 shows.
QString rowText(const RecordTable& table, int row)
{
    QStringList cells;
    for (int column = 1; column <= 9; ++column)
        cells << table.cell(row, column);
    return cells.join(QStringLiteral(" | "));
}

QString rowText(const Rows& rows, int row)
{
    QStringList cells = rows.value(row - 1);
    while (cells.size() < 9)
        cells << QString();
    return cells.join(QStringLiteral(" | "));
}

} // namespace

class TestReaddata : public QObject {
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
    void refill_data();
    void refill();
    void openFailure_data();
    void openFailure();
    void longField_data();
    void longField();
    void hugeFileIsReadOnlyToTheLastRow();
    void sampleFileHoldsTheSixGases();
};

void TestReaddata::fill_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("nrec");
    QTest::addColumn<Rows>("rows");

    const QByteArray heading = cp932(headings.join(u',') + QStringLiteral("\r\n"));
    const Rows gas{{"a", "b", "c", "d", "e", "f", "g", "h"}};

    QTest::addRow("empty file") << QByteArray() << 0 << Rows{};
    QTest::addRow("heading record only") << heading << 1 << Rows{headings};
    QTest::addRow("six gases") << test::sixGasFile() << 7 << sixGasRows();
    {
        Rows rows = sixGasRows();
        std::reverse(rows.begin() + 1, rows.end());
        QString text;
        for (const QStringList& row : rows)
            text += row.join(u',') + QStringLiteral("\r\n");
        QTest::addRow("gas rows in another order") << cp932(text) << 7 << rows;
    }
    QTest::addRow("one record per line") << heading + "a,b,c,d,e,f,g,h\r\n"
                                         << 2 << Rows{headings} + gas;
    QTest::addRow("record split over two lines") << heading + "a,b,c,d\r\ne,f,g,h\r\n"
                                                 << 2 << Rows{headings} + gas;
    QTest::addRow("line ends LF only") << QByteArray("a,b,c,d\ne,f,g,h\n") << 1 << gas;
    QTest::addRow("no line end at the end") << QByteArray("a,b,c,d,e,f,g,h") << 1 << gas;
    // Line structure does not count: a ninth field starts the next record.
    QTest::addRow("line of nine fields")
        << QByteArray("1,2,3,4,5,6,7,8,9\r\na,b,c,d,e,f,g,h\r\n") << 3
        << Rows{{"1", "2", "3", "4", "5", "6", "7", "8"},
                {"9", "a", "b", "c", "d", "e", "f", "g"},
                {"h"}};
    QTest::addRow("quoted fields")
        << QByteArray(R"("NH3, ammonia","say ""hi""","",",","two)"
                      "\r\n"
                      R"(lines",x,y,z)"
                      "\r\n")
        << 1 << Rows{{"NH3, ammonia", "say \"hi\"", "", ",", "two\r\nlines", "x", "y", "z"}};
    QTest::addRow("blanks around fields")
        << QByteArray("  a  ,\tb\t, \"  c  \" ,d,e,f,g,h\r\n") << 1
        << Rows{{"a", "b", "  c  ", "d", "e", "f", "g", "h"}};
    QTest::addRow("CP932 fields go on after bad bytes")
        << QByteArray("\x81\x60,\x87\x40\x87\x82,\x5C,\xB6\xDE\xBD,x\x82,\x80y,a\x1A"
                      "b,end\r\n")
        << 1
        << Rows{{QStringLiteral("\uFF5E"), QStringLiteral("①№"), QStringLiteral("\\"),
                 QStringLiteral("ｶﾞｽ"), QStringLiteral("x\uFFFD"), QStringLiteral("\uFFFDy"),
                 QStringLiteral("a\x1A"
                                "b"),
                 QStringLiteral("end")}};
    QTest::addRow("truncated last record") << heading + "a,b,c,d,e,f,g,h\r\nx,y,z\r\n"
                                           << 3 << Rows{headings} + gas + Rows{{"x", "y", "z"}};
    QTest::addRow("22 records") << numberedRecords(22) << 22 << numberedRows(22);
    // The 23rd record is begun, finds no row and ends the read.
    QTest::addRow("30 records") << numberedRecords(30) << 23 << numberedRows(22);
}

void TestReaddata::fill()
{
    QFETCH(QByteArray, file);
    QFETCH(int, nrec);
    QFETCH(Rows, rows);

    DataFileFixture data;
    data.write(file);
    auto table = std::make_unique<RecordTable>();
    qint16 records = -1;
    const ReadResult result = readdata(*table, records, data.path());
    QVERIFY(result);
    QCOMPARE(result.path, data.path());
    QCOMPARE(records, nrec);
    for (int row = 1; row <= RecordTable::rows; ++row)
        QCOMPARE(rowText(*table, row), rowText(rows, row));
}

void TestReaddata::refill_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("nrec");
    QTest::addColumn<Rows>("rows");

    Rows rows = sixGasRows();
    rows[0] = {"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8"};
    QTest::addRow("headings only") << QByteArray("h1,h2,h3,h4,h5,h6,h7,h8\r\n") << 1 << rows;

    rows[1] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    rows[2] = {"i", "j", "k", "l", "m", "n", "o", "p"};
    QTest::addRow("three records")
        << QByteArray("h1,h2,h3,h4,h5,h6,h7,h8\r\na,b,c,d,e,f,g,h\r\ni,j,k,l,m,n,o,p\r\n") << 3
        << rows;

    rows = sixGasRows();
    rows[0] = {"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8"};
    for (int column = 0; column < 3; ++column)
        rows[1][column] = QStringLiteral("new%1").arg(column + 1);
    QTest::addRow("truncated second record")
        << QByteArray("h1,h2,h3,h4,h5,h6,h7,h8\r\nnew1,new2,new3") << 2 << rows;
}

// A later read overwrites only the cells its file reaches.
void TestReaddata::refill()
{
    QFETCH(QByteArray, second);
    QFETCH(int, nrec);
    QFETCH(Rows, rows);

    DataFileFixture data;
    auto table = std::make_unique<RecordTable>();
    qint16 records = -1;
    data.write(test::sixGasFile());
    QVERIFY(readdata(*table, records, data.path()));
    QCOMPARE(records, 7);

    data.write(second);
    QVERIFY(readdata(*table, records, data.path()));
    QCOMPARE(records, nrec);
    for (int row = 1; row <= RecordTable::rows; ++row)
        QCOMPARE(rowText(*table, row), rowText(rows, row));
}

enum class Obstacle { Missing, Directory, Unreadable };
Q_DECLARE_METATYPE(Obstacle)

void TestReaddata::openFailure_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("reason");

    QTest::addRow("missing file") << Obstacle::Missing
                                  << QStringLiteral("ファイルが見つかりません。");
    QTest::addRow("directory") << Obstacle::Directory
                               << QStringLiteral("ファイルではなくフォルダーです。");
    QTest::addRow("unreadable file")
        << Obstacle::Unreadable << QStringLiteral("ファイルを読み取る権限がありません。");
}

void TestReaddata::openFailure()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, reason);

    DataFileFixture data;
    switch (obstacle) {
    case Obstacle::Missing:
        break;
    case Obstacle::Directory:
        QVERIFY(QDir(data.dir()).mkdir(QFileInfo(data.path()).fileName()));
        break;
    case Obstacle::Unreadable:
#ifdef Q_OS_UNIX
        if (geteuid() == 0)
            QSKIP("running as root, which reads a file whatever its permissions");
#else
        QSKIP("file permissions do not keep this system from reading a file");
#endif
        data.write(test::sixGasFile());
        QVERIFY(QFile::setPermissions(data.path(), QFileDevice::Permissions()));
        break;
    }

    auto table = std::make_unique<RecordTable>();
    table->setCell(1, 1, QStringLiteral("kept"));
    qint16 records = 5;
    const ReadResult result = readdata(*table, records, data.path());
    QVERIFY(!result);
    QCOMPARE(result.path, data.path());
    QCOMPARE(result.reason, reason);
    QCOMPARE(table->cell(1, 1), QStringLiteral("kept"));
    QCOMPARE(records, 5);
}

void TestReaddata::longField_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("close");
    QTest::addColumn<int>("length");

    QTest::addRow("plain, 1 MB") << QByteArray() << QByteArray() << 1024 * 1024;
    QTest::addRow("quoted, 1 MB") << QByteArray("\"") << QByteArray("\"") << 1024 * 1024;
    QTest::addRow("plain, one byte over") << QByteArray() << QByteArray() << int(maxFieldBytes) + 1;
    QTest::addRow("plain, exactly the cap") << QByteArray() << QByteArray() << int(maxFieldBytes);
    QTest::addRow("quoted, exactly the cap")
        << QByteArray("\"") << QByteArray("\"") << int(maxFieldBytes);
}

// A field longer than 64 KiB keeps its first 64 KiB, and the read ends there
// quietly: the rest of the file is not scanned. A field of exactly 64 KiB is
// an ordinary field.
void TestReaddata::longField()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, close);
    QFETCH(int, length);

    DataFileFixture data;
    data.write(open + QByteArray(length, 'x') + close + ",b,c,d,e,f,g,h\r\nnext\r\n");
    auto table = std::make_unique<RecordTable>();
    qint16 records = -1;
    QVERIFY(readdata(*table, records, data.path()));
    QCOMPARE(table->cell(1, 1), QString(maxFieldBytes, u'x'));
    const bool readsOn = length <= maxFieldBytes;
    QCOMPARE(records, readsOn ? 2 : 1);
    QCOMPARE(table->cell(1, 2), readsOn ? QStringLiteral("b") : QString());
    QCOMPARE(table->cell(2, 1), readsOn ? QStringLiteral("next") : QString());
}

void TestReaddata::hugeFileIsReadOnlyToTheLastRow()
{
    DataFileFixture data;
    {
        QFile file(data.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        qint64 size = file.write(numberedRecords(30));
        const QByteArray filler = QByteArray("filler,").repeated(8 * 1024 * 1024 / 7);
        while (size < 100 * 1024 * 1024) {
            QCOMPARE(file.write(filler), filler.size());
            size += filler.size();
        }
    }
    QVERIFY(QFileInfo(data.path()).size() >= 100 * 1024 * 1024);

    auto table = std::make_unique<RecordTable>();
    qint16 records = -1;
    QVERIFY(readdata(*table, records, data.path()));
    QCOMPARE(records, 23);
    const Rows rows = numberedRows(22);
    for (int row = 1; row <= RecordTable::rows; ++row)
        QCOMPARE(rowText(*table, row), rowText(rows, row));
}

void TestReaddata::sampleFileHoldsTheSixGases()
{
    const QString path = test::sampleDataPath();
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable(QStringLiteral("no sample data file at %1 yet").arg(path)));

    auto table = std::make_unique<RecordTable>();
    qint16 records = -1;
    const ReadResult result = readdata(*table, records, path);
    QVERIFY2(result, qPrintable(result.reason));
    QVERIFY(records >= 7);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(table->cell(i + 2, 1), gasNames[i]);
    // An empty property or a bad byte would show in the practice window.
    for (int row = 1; row <= 7; ++row) {
        for (int column = 1; column <= 8; ++column) {
            const QString& text = table->cell(row, column);
            QVERIFY2(
                !text.isEmpty() && !text.contains(u'\uFFFD'),
                qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(column).arg(text)));
        }
    }
}

QTEST_GUILESS_MAIN(TestReaddata)
#include "tst_readdata.moc"
