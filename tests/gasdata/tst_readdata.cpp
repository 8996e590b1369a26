/*
 * Runs readdata() mostly on files written through a DataFileFixture and checks the cells of the
 * RecordTable, the record count and the ReadResult. The slots ending in _data build tables of
 * cases, and QtTest runs the partner slot once per case with that case's columns. Expected cells
 * are held as Rows and compared through the two rowText() overloads, which bring both sides to the
 * same nine-column text. The later slots cover refused paths, capped fields and very large files,
 * and the last one checks the sample data file if it exists.
 */
#include "gasdata/readdata.h"
#include "gasdata/recordtable.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

using namespace zuvka;
using zuvka::test::cp932;
using zuvka::test::DataFileFixture;
using zuvka::test::gasNames;

using Rows = QList<QStringList>;

namespace {

// Splitting at the commas gives eight strings, one per column. fill_data() joins them again to
// write its heading record, so there input and expectation change together, whereas sixGasFile()
// has to hold the same text for its cases to match.
const QStringList headings =
    QStringLiteral("気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質")
        .split(u',');

// The rows that sixGasFile() holds.
Rows sixGasRows()
{
    Rows rows{headings};
    for (const QString& gas : gasNames) {
        QStringList row{gas};
        // The name itself is column 1, so numbering starts at 2. Each cell carries its gas and
        // column, so a cell that lands in the wrong place cannot compare equal.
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
        // Column 8 ends the line instead of adding a comma, so a file of 2 records starts
        // "r1c1,r1c2" and its first line closes with "r1c8" and CR LF. There is no heading record.
        for (int column = 1; column <= 8; ++column)
            file += "r" + QByteArray::number(row) + "c" + QByteArray::number(column) +
                    (column < 8 ? "," : "\r\n");
    }
    return file;
}

// What numberedRecords() should read back as. The two counts can differ: a file of 30 records is
// compared with 22 rows, because later records find no row in the table.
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

// The expected side of the comparison. value() gives an empty list past the end, and padding to
// nine makes a missing row or a short one equal to blank cells: {"h"} becomes "h" and eight empty
// cells. Column 9 is thus expected to be empty for every row of up to eight cells.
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
    void readStopsAtItsBound();
    void hugeFileIsReadOnlyToTheLastRow();
    void sampleFileHoldsTheSixGases();
};

void TestReaddata::fill_data()
{
    // The order of the columns is the order in which the cases stream their values, and the names
    // and types must match the QFETCH lines in fill().
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("nrec");
    QTest::addColumn<Rows>("rows");

    const QByteArray heading = cp932(headings.join(u',') + QStringLiteral("\r\n"));
    const Rows gas{{"a", "b", "c", "d", "e", "f", "g", "h"}};

    // An empty file is a successful read of 0 records, not a failure.
    QTest::addRow("empty file") << QByteArray() << 0 << Rows{};
    QTest::addRow("heading record only") << heading << 1 << Rows{headings};
    QTest::addRow("six gases") << test::sixGasFile() << 7 << sixGasRows();
    {
        // Reversing from the second element keeps the heading first. The expected rows are the
        // reversed ones, so the table has to follow the order of the file.
        Rows rows = sixGasRows();
        std::reverse(rows.begin() + 1, rows.end());
        QString text;
        for (const QStringList& row : rows)
            text += row.join(u',') + QStringLiteral("\r\n");
        QTest::addRow("gas rows in another order") << cp932(text) << 7 << rows;
    }
    QTest::addRow("one record per line") << heading + "a,b,c,d,e,f,g,h\r\n"
                                         << 2 << Rows{headings} + gas;
    // The line end after "d" separates fields just as a comma does, and the record goes on until
    // it has eight.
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
    // Traces the quoting rules in one record: a comma inside quotes is text, a doubled quote gives
    // one quote, "" is an empty field, and a line end inside quotes stays in the value as CR LF.
    QTest::addRow("quoted fields")
        << QByteArray(R"("NH3, ammonia","say ""hi""","",",","two)"
                      "\r\n"
                      R"(lines",x,y,z)"
                      "\r\n")
        << 1 << Rows{{"NH3, ammonia", "say \"hi\"", "", ",", "two\r\nlines", "x", "y", "z"}};
    // Blanks and tabs outside the quotes are dropped on both sides, while those inside the quotes
    // are kept.
    QTest::addRow("blanks around fields")
        << QByteArray("  a  ,\tb\t, \"  c  \" ,d,e,f,g,h\r\n") << 1
        << Rows{{"a", "b", "  c  ", "d", "e", "f", "g", "h"}};
    // A lead byte with no valid second byte becomes U+FFFD and must not swallow what follows:
    // after "x\x82" the comma still ends the field. Byte 0x1A is ordinary text and does not end
    // the file. The literals are split after \x1A because the "b" would otherwise be read as
    // another hex digit.
    QTest::addRow("CP932 fields go on after bad bytes")
        << QByteArray("\x81\x60,\x87\x40\x87\x82,\x5C,\xB6\xDE\xBD,x\x82,\x80y,a\x1A"
                      "b,end\r\n")
        << 1
        << Rows{{QStringLiteral("\uFF5E"), QStringLiteral("①№"), QStringLiteral("\\"),
                 QStringLiteral("ｶﾞｽ"), QStringLiteral("x\uFFFD"), QStringLiteral("\uFFFDy"),
                 QStringLiteral("a\x1A"
                                "b"),
                 QStringLiteral("end")}};
    // The record that breaks off after three fields still counts, hence 3, and its columns 4 to 8
    // stay empty.
    QTest::addRow("truncated last record") << heading + "a,b,c,d,e,f,g,h\r\nx,y,z\r\n"
                                           << 3 << Rows{headings} + gas + Rows{{"x", "y", "z"}};
    // The line end after record 22 does not begin another record, so a file that exactly fills the
    // table counts 22.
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
    // No successful read leaves -1, so even the count of 0 for an empty file shows that readdata()
    // set it.
    qint16 records = -1;
    const ReadResult result = readdata(*table, records, data.path());
    QVERIFY(result);
    QCOMPARE(result.path, data.path());
    QCOMPARE(records, nrec);
    // Goes through every row of the table, not just those the file fills, so that a stray write
    // further down is noticed.
    for (int row = 1; row <= RecordTable::rows; ++row)
        QCOMPARE(rowText(*table, row), rowText(rows, row));
}

void TestReaddata::refill_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("nrec");
    QTest::addColumn<Rows>("rows");

    // The expected rows begin as the first file's content, and each case replaces just the cells
    // its second file reaches. The count describes the second file alone: 1 here, although rows 2
    // to 7 still hold gases.
    Rows rows = sixGasRows();
    rows[0] = {"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8"};
    QTest::addRow("headings only") << QByteArray("h1,h2,h3,h4,h5,h6,h7,h8\r\n") << 1 << rows;

    rows[1] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    rows[2] = {"i", "j", "k", "l", "m", "n", "o", "p"};
    QTest::addRow("three records")
        << QByteArray("h1,h2,h3,h4,h5,h6,h7,h8\r\na,b,c,d,e,f,g,h\r\ni,j,k,l,m,n,o,p\r\n") << 3
        << rows;

    // Starts afresh because the case before changed rows 1 and 2 of the list. The second record
    // ends after three fields, so columns 4 to 8 of that table row keep the first gas's values.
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

// What openFailure() puts at the data path before the read. The values from Fifo on have their own
// cases on Unix; elsewhere the default branch of the switch takes them.
enum class Obstacle {
    Missing,
    Directory,
    Unreadable,
    Fifo,
    SymlinkToFifo,
    Socket,
    Device,
    DanglingSymlink
};
Q_DECLARE_METATYPE(Obstacle)

void TestReaddata::openFailure_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("reason");

    const QString missing = QStringLiteral("ファイルが見つかりません。");
    const QString fifo = QStringLiteral("ファイルではなく名前付きパイプです。");
    QTest::addRow("missing file") << Obstacle::Missing << missing;
    QTest::addRow("directory") << Obstacle::Directory
                               << QStringLiteral("ファイルではなくフォルダーです。");
    QTest::addRow("unreadable file")
        << Obstacle::Unreadable << QStringLiteral("ファイルを読み取る権限がありません。");
#ifdef Q_OS_UNIX
    QTest::addRow("FIFO") << Obstacle::Fifo << fifo;
    // The link is followed, so the reason is that of its target. A dangling link likewise reports
    // a missing file.
    QTest::addRow("symlink to a FIFO") << Obstacle::SymlinkToFifo << fifo;
    QTest::addRow("socket") << Obstacle::Socket << QStringLiteral("ファイルではなくソケットです。");
    QTest::addRow("device") << Obstacle::Device << QStringLiteral("ファイルではなくデバイスです。");
    QTest::addRow("dangling symlink") << Obstacle::DanglingSymlink << missing;
#endif
}

void TestReaddata::openFailure()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, reason);

    DataFileFixture data;
    const QByteArray path = QFile::encodeName(data.path());
    // A second name in the fixture's folder, used as a link target. For the dangling link nothing
    // is created there.
    const QByteArray aside = QFile::encodeName(QDir(data.dir()).filePath("aside"));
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
        // An empty set takes away every permission, so the file has to be written first.
        QVERIFY(QFile::setPermissions(data.path(), QFileDevice::Permissions()));
        break;
#ifdef Q_OS_UNIX
    case Obstacle::Fifo:
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
        break;
    case Obstacle::SymlinkToFifo:
        QCOMPARE(mkfifo(aside.constData(), 0600), 0);
        QCOMPARE(symlink(aside.constData(), path.constData()), 0);
        break;
    case Obstacle::Socket: {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must leave room for a closing NUL, which the zeroed structure supplies: an
        // array of 108 bytes takes a path of at most 107.
        if (size_t(path.size()) >= sizeof address.sun_path) {
            close(fd);
            QSKIP("the temporary folder's path is too long for a socket");
        }
        std::copy(path.begin(), path.end(), address.sun_path);
        const int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The socket's name stays in the folder after the descriptor is closed. Closing before the
        // check keeps a failed QCOMPARE, which returns at once, from leaking it.
        close(fd);
        QCOMPARE(bound, 0);
        break;
    }
    case Obstacle::Device:
        // Endless if it were read as a file.
        QCOMPARE(symlink("/dev/zero", path.constData()), 0);
        break;
    case Obstacle::DanglingSymlink:
        QCOMPARE(symlink(aside.constData(), path.constData()), 0);
        break;
#else
    default:
        QSKIP("no such file type here");
#endif
    }

    auto table = std::make_unique<RecordTable>();
    // This cell and the count of 5 are markers: a refused read must leave both of the caller's
    // objects as they were.
    table->setCell(1, 1, QStringLiteral("kept"));
    qint16 records = 5;
    // A read that blocks is a failure, not a hang of the suite.
    auto read =
        std::async(std::launch::async, [&] { return readdata(*table, records, data.path()); });
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
#ifdef Q_OS_UNIX
        // Opening a FIFO for reading waits for a writer, so this brief open for writing releases
        // it. O_NONBLOCK keeps this call from waiting itself if there is no reader.
        close(open(path.constData(), O_WRONLY | O_NONBLOCK)); // lets a FIFO's reader go
#endif
        // The task uses the table, the count and the fixture by reference, so it must end before
        // this function returns and destroys them.
        read.wait();
        QFAIL("readdata blocked");
    }
    const ReadResult result = read.get();
    QVERIFY(!result);
    QCOMPARE(result.path, data.path());
    QCOMPARE(result.reason, reason);
    QCOMPARE(table->cell(1, 1), QStringLiteral("kept"));
    QCOMPARE(records, 5);
}

void TestReaddata::longField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("value");

    const int cap = int(maxFieldBytes);
    const QString x(cap, u'x');
    QTest::addRow("plain, exactly the cap") << QByteArray(cap, 'x') << x;
    QTest::addRow("plain, one byte over") << QByteArray(cap + 1, 'x') << x;
    QTest::addRow("plain, 200 KB") << QByteArray(200 * 1000, 'x') << x;
    // The quotes count: the field as it stands in the file is capped.
    QTest::addRow("quoted, exactly the cap")
        << "\"" + QByteArray(cap - 2, 'x') + "\"" << x.left(cap - 2);
    // The opening quote takes one byte of the cap and the closing one lies beyond it, so cap - 1
    // letters remain. In the case above both quotes fit, which leaves cap - 2.
    QTest::addRow("quoted, 200 KB") << "\"" + QByteArray(200 * 1000, 'x') + "\"" << x.left(cap - 1);
    // What is skipped is still read as a quoted field: its commas and line
    // ends do not end it.
    QTest::addRow("quoted, separators past the cap")
        << "\"" + QByteArray(cap, 'x') + ",\r\n,\"\",\"" << x.left(cap - 1);
    // Leading blanks use up the cap even though they are dropped from the value, so "late" is
    // never reached and the cell is empty.
    QTest::addRow("blanks past the cap") << QByteArray(cap + 10, ' ') + "late" << QString();
    QTest::addRow("text after the closing quote")
        << "\"a\"" + QByteArray(200 * 1000, ' ') + "junk" << QStringLiteral("a");
    // あ is 82 A0: a cut between its bytes keeps neither.
    QTest::addRow("cut inside a character")
        << QByteArray(cap - 1, 'x') + "\x82\xA0\x82\xA0" << x.left(cap - 1);
    // cap - 2 letters and one two-byte character fill the cap exactly, so that character stays and
    // the next one goes.
    QTest::addRow("cut after a character")
        << QByteArray(cap - 2, 'x') + "\x82\xA0\x82\xA0" << x.left(cap - 2) + u'あ';
    // 亜 is 88 9F, two bytes that can each lead a pair.
    QTest::addRow("cut inside a character of two lead bytes")
        << QByteArray(cap - 3, 'x') + "\x88\x9F\x88\x9F" << x.left(cap - 3) + u'亜';
    // The last byte kept is 9F, which could lead a pair but here ends one. Whether the cut splits
    // a character therefore depends on pairing the bytes from the start, not on the last byte
    // alone.
    QTest::addRow("cut after characters of two lead bytes")
        << QByteArray(cap - 4, 'x') + "\x88\x9F\x88\x9F\x88\x9F"
        << x.left(cap - 4) + QStringLiteral("亜亜");
}

// A field longer than 64 KiB keeps what lay within the cap, and the read goes
// on after it: later records are all there.
void TestReaddata::longField()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, value);

    DataFileFixture data;
    // If the reader lost its place while skipping the rest of the field, "b", "h" or "next" would
    // land in another cell. "next" alone makes a second, partial record, hence the count of 2.
    data.write(field + ",b,c,d,e,f,g,h\r\nnext\r\n");
    auto table = std::make_unique<RecordTable>();
    qint16 records = -1;
    QVERIFY(readdata(*table, records, data.path()));
    QCOMPARE(table->cell(1, 1), value);
    QCOMPARE(table->cell(1, 2), QStringLiteral("b"));
    QCOMPARE(table->cell(1, 8), QStringLiteral("h"));
    QCOMPARE(table->cell(2, 1), QStringLiteral("next"));
    QCOMPARE(records, 2);
}

// One read goes through at most maxReadBytes of the file, whatever it holds.
void TestReaddata::readStopsAtItsBound()
{
    DataFileFixture data;
    // The first record takes 17 bytes, so the bound falls 17 bytes before the end of the long
    // field and ",late" is not reached.
    data.write("a,b,c,d,e,f,g,h\r\n" + QByteArray(maxReadBytes, 'x') + ",late\r\n");
    auto table = std::make_unique<RecordTable>();
    qint16 records = -1;
    QVERIFY(readdata(*table, records, data.path()));
    QCOMPARE(records, 2);
    QCOMPARE(table->cell(1, 8), QStringLiteral("h"));
    QCOMPARE(table->cell(2, 1), QString(maxFieldBytes, u'x'));
    QCOMPARE(table->cell(2, 2), QString());
}

void TestReaddata::hugeFileIsReadOnlyToTheLastRow()
{
    DataFileFixture data;
    {
        // The inner scope closes the file, and so writes out its buffer, before the size is
        // checked and the file is read.
        QFile file(data.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        qint64 size = file.write(numberedRecords(30));
        // One block is 1198372 times 7 bytes, just under 8 MiB, so the loop writes thirteen. The
        // filler follows 30 records and so lies wholly beyond the last table row; counting on into
        // it would raise the result above 23.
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
    // Row 1 is the heading, so gasNames[0] is expected in row 2 and gasNames[5] in row 7.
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
