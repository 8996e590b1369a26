// What every reader of a file beside the program (the data file, the help,
// the sounds) goes through: the cap, the two ways of reading, and which
// file was read. What is refused, and with which words, the reader's own
// table shows (tst_readdata).

#include "gasdata/regularfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuvka;

Q_DECLARE_METATYPE(zuvka::Read)

class TestRegularFile : public QObject {
    Q_OBJECT

private slots:
    void readsUpToTheCap_data();
    void readsUpToTheCap();
    void namesTheFileItRead();
#ifdef Q_OS_WIN
    void refusesADevice();
#endif
};

void TestRegularFile::readsUpToTheCap_data()
{
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<Read>("how");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("error");

    const QString tooLarge = QStringLiteral("ファイルが大きすぎます（10 バイトまで）。");
    QTest::addRow("whole, empty") << 0 << Read::Whole << 0 << QString();
    QTest::addRow("whole, at the cap") << 10 << Read::Whole << 10 << QString();
    QTest::addRow("whole, over the cap, unread") << 11 << Read::Whole << 0 << tooLarge;
    QTest::addRow("head, at the cap") << 10 << Read::Head << 10 << QString();
    QTest::addRow("head, over the cap") << 11 << Read::Head << 10 << QString();
}

void TestRegularFile::readsUpToTheCap()
{
    QFETCH(int, fileSize);
    QFETCH(Read, how);
    QFETCH(int, kept);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    QByteArray bytes;
    for (int i = 0; i < fileSize; ++i)
        bytes += char('a' + i);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == fileSize);
    file.close();

    const FileBytes read = readRegularFile(file.fileName(), 10, how);
    QCOMPARE(read.error, error);
    QCOMPARE(bool(read), error.isEmpty());
    QCOMPARE(read.bytes, bytes.left(kept));
    QCOMPARE(read.size, fileSize);
}

// Two names of one file give one identity, another file another.
void TestRegularFile::namesTheFileItRead()
{
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("one"));
    const QString other = dir.filePath(QStringLiteral("other"));
    for (const QString& name : {one, other}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
    }
    QStringList aliases{QDir(dir.path()).filePath(QStringLiteral("./one"))};
#ifdef Q_OS_UNIX
    aliases << dir.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(one, aliases.last()));
#endif
    const auto identity = [](const QString& path) {
        const FileBytes read = readRegularFile(path, 10, Read::Whole);
        return read ? std::pair(read.device, read.inode) : std::pair(quint64(0), quint64(0));
    };
    QVERIFY(identity(one) != std::pair(quint64(0), quint64(0)));
    for (const QString& alias : aliases)
        QCOMPARE(identity(alias), identity(one));
    QVERIFY(identity(other) != identity(one));
}

#ifdef Q_OS_WIN
// Windows has no FIFOs beside files, but its device names open anywhere.
void TestRegularFile::refusesADevice()
{
    const FileBytes nul = readRegularFile(QStringLiteral("NUL"), 10, Read::Whole);
    QCOMPARE(nul.error, QStringLiteral("ファイルではなくデバイスです。"));
}
#endif

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
