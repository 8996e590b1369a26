/*
 * Tests ChmFile on compiled help files and on plain strings. The static functions parseSitemap(),
 * decodeHtml() and normalisePath() are checked through tables of input and result, without a file.
 * The other tests open a fixture or the shipped help and query its topics, objects and contents,
 * or alter the bytes first and expect a refusal or an unchanged listing. The last test joins these
 * parts: it decodes each page of the shipped help, normalises its links and looks up their
 * targets.
 */
#include "shell/qt/help/chmfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using zuvka::ChmFile;
using zuvka::ChmTopic;

namespace {

QString fixture(const QString& name)
{
    // The macro is joined to the "/" as adjacent string literals, so the build must define it as a
    // quoted string.
    return QStringLiteral(ZUVKA_HELP_FIXTURES "/") + name;
}

QByteArray sourceBytes(const QString& name)
{
    QFile f(QStringLiteral(ZUVKA_HELP_FIXTURE_SOURCES "/") + name);
    // A source that cannot be opened gives empty bytes, which then differ from the object in the
    // comparison instead of stopping here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "name(local)[children]" for a whole tree, so a table row can hold one.
QString describe(const QList<ChmTopic>& topics)
{
    QStringList parts;
    for (const ChmTopic& t : topics) {
        // The brackets appear only for an entry with children, so a leaf reads "A1(/a1.html)" and
        // an entry without a page "A()". The function calls itself once per level, which suits the
        // shallow trees it is given.
        QString part = t.name + u'(' + t.local + u')';
        if (!t.children.isEmpty())
            part += u'[' + describe(t.children) + u']';
        parts << part;
    }
    return parts.join(u' ');
}

} // namespace

class TestChmFile : public QObject {
    Q_OBJECT
private slots:
    void startsAtItsDefaultTopic_data();
    void startsAtItsDefaultTopic();
    void readsObjectsAsCompiled();
    void readsContents();
    void parsesSitemaps_data();
    void parsesSitemaps();
    void flattensContentsNestedTooDeep();
    void decodesByDeclaredCharset_data();
    void decodesByDeclaredCharset();
    void normalisesPaths_data();
    void normalisesPaths();
    void survivesDamagedFiles();
    void saysWhyAFileIsNotRead_data();
    void saysWhyAFileIsNotRead();
    void refusesAQuickReferenceDensityOfNoFile();
    void mendsChmcmdHeaders_data();
    void mendsChmcmdHeaders();
    void shippedHelpIsComplete();
};

void TestChmFile::startsAtItsDefaultTopic_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("contents");
    QTest::addRow("named by the project") << "fixture.chm"
                                          << "/start.html"
                                          << "ヘルプのテスト"
                                          << "/toc.hhc";
    // The title stays empty here and in the next case: it is not made up from the page or the file
    // name.
    QTest::addRow("named by the window only") << "windows.chm"
                                              << "/sub/page2.html"
                                              << ""
                                              << "/toc.hhc";
    // With no default topic named anywhere, /index.html is expected, and the contents file is
    // still found.
    QTest::addRow("not named") << "bare.chm"
                               << "/index.html"
                               << ""
                               << "/toc.hhc";
}

void TestChmFile::startsAtItsDefaultTopic()
{
    QFETCH(QString, file);
    ChmFile chm;
    QVERIFY2(chm.open(fixture(file)), qPrintable(chm.errorString()));
    // QTEST compares with the column of that name in the current case, so these three columns need
    // no QFETCH.
    QTEST(chm.defaultTopic(), "topic");
    QTEST(chm.title(), "title");
    QTEST(chm.contentsFile(), "contents");
}

void TestChmFile::readsObjectsAsCompiled()
{
    ChmFile chm;
    QVERIFY(chm.open(fixture(QStringLiteral("fixture.chm"))));
    const QStringList files = chm.files();
    for (const char* path : {"/start.html", "/sub/page2.html", "/pic.png", "/style.css"})
        QVERIFY2(files.contains(QLatin1String(path)), path);
    // The format's own objects, whose names begin with "/#", can be in the file but must not be
    // listed as pages.
    QVERIFY(!files.contains(QStringLiteral("/#SYSTEM")));

    for (const char* name : {"start.html", "sub/page2.html", "pic.png"}) {
        bool ok = false;
        // Names inside the file begin with a slash and those of the source files do not, so the
        // slash is added for this side only. The bytes must come back exactly as they went in, for
        // the picture as well.
        const QByteArray bytes = chm.read(u'/' + QLatin1String(name), &ok);
        QVERIFY2(ok, name);
        QCOMPARE(bytes, sourceBytes(QLatin1String(name)));
    }
    // Names inside a help file are compared without regard to case.
    bool ok = false;
    QVERIFY(!chm.read(QStringLiteral("/START.HTML"), &ok).isEmpty());
    QVERIFY(ok);
    // ok is still true from the read before, so the next check also shows that a failed read sets
    // it to false.
    chm.read(QStringLiteral("/missing.html"), &ok);
    QVERIFY(!ok);
    QVERIFY(!chm.contains(QStringLiteral("/missing.html")));
}

void TestChmFile::readsContents()
{
    ChmFile chm;
    QVERIFY(chm.open(fixture(QStringLiteral("fixture.chm"))));
    QCOMPARE(describe(chm.contents()),
             QStringLiteral("はじめのページ(/start.html)[二ページ目(/sub/page2.html)]"));
}

void TestChmFile::parsesSitemaps_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tree");
    // A list that follows an entry holds that entry's children, and closing it returns to the
    // level above: B is a sibling of A, not of A2. The LI tags are never closed.
    QTest::addRow("siblings and nesting") << R"(<UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="A"><param name="Local" value="a.html"></OBJECT>
<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A1"><param name="Local" value="a1.html"></OBJECT>
<LI><OBJECT type="text/sitemap"><param name="Name" value="A2"><param name="Local" value="a2.html"></OBJECT></UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="B"><param name="Local" value="b.html"></OBJECT>
</UL>)"
                                          << "A(/a.html)[A1(/a1.html) A2(/a2.html)] B(/b.html)";
    // Tag names, attribute names and the object type are matched without regard to case, and
    // values may be unquoted.
    QTest::addRow("lower case, unquoted and single-quoted")
        << "<ul><li><object type=TEXT/SITEMAP><param name=name value='A &amp; B'>"
           "<param name=local value=a.html></object></ul>"
        << "A & B(/a.html)";
    // U+6C34 is given in hex and U+7D20 in decimal, as 32032. The decoded < and > are text of the
    // name and do not start a tag. Without a Local parameter the page stays empty.
    QTest::addRow("character references")
        << R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="&#x6C34;&#32032;&lt;&gt;"></OBJECT></UL>)"
        << "水素<>()";
    QTest::addRow("heading without a page")
        << R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="章"></OBJECT>
<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="節"><param name="Local" value="s.html"></OBJECT></UL></UL>)"
        << "章()[節(/s.html)]";
    // What stands before "::" is dropped along with the name of the help file, backslashes become
    // slashes, and the anchor after "#" is kept.
    QTest::addRow("windows-style locals")
        << R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="X"><param name="Local" value="ms-its:other.chm::/sub/x.htm#part"></OBJECT>
<LI><OBJECT type="text/sitemap"><param name="Name" value="Y"><param name="Local" value="sub\y.htm"></OBJECT></UL>)"
        << "X(/sub/x.htm#part) Y(/sub/y.htm)";
    // An object of another type gives no entry even though it has a Name, and neither does one
    // inside a comment.
    QTest::addRow("properties and comments are not entries")
        << R"(<OBJECT type="text/site properties"><param name="Name" value="P"></OBJECT>
<!-- <OBJECT type="text/sitemap"><param name="Name" value="C"></OBJECT> -->
<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A"><param name="Local" value="a.html"></OBJECT></UL>)"
        << "A(/a.html)";
    // Closing tags with nothing open are ignored, a list directly inside a list adds no empty
    // level, and the end of the input closes what is still open.
    QTest::addRow("unbalanced lists")
        << R"(</UL></UL><UL><UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A"></OBJECT>)"
        << "A()";
    QTest::addRow("not a sitemap") << "<html><body>ただの文章</body></html>"
                                   << "";
}

void TestChmFile::parsesSitemaps()
{
    QFETCH(QString, html);
    QTEST(describe(ChmFile::parseSitemap(html)), "tree");
}

// 50,000 lists, each inside the entry before: every entry is kept, those
// below the depth that is shown beside those at it.
void TestChmFile::flattensContentsNestedTooDeep()
{
    QString html;
    // Each entry is named by its nesting number, so entry 1 belongs directly under entry 0.
    const int depth = 50000;
    for (int i = 0; i < depth; ++i)
        html +=
            QStringLiteral(
                R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="%1"></OBJECT>)")
                .arg(i);
    const QList<ChmTopic> roots = ChmFile::parseSitemap(html);
    int entries = 0;
    int deepest = 0;
    // Walks the tree with a list of work still to do instead of by recursion. The pointers stay
    // valid because roots is const and outlives the loop.
    QList<std::pair<const QList<ChmTopic>*, int>> lists{{&roots, 1}};
    while (!lists.isEmpty()) {
        // The pair is copied out, so appending to lists further down cannot invalidate it.
        const auto [list, level] = lists.takeLast();
        for (const ChmTopic& topic : *list) {
            ++entries;
            deepest = qMax(deepest, level);
            lists.append({&topic.children, level + 1});
        }
    }
    QCOMPARE(entries, depth);
    QCOMPARE(deepest, ChmFile::maxContentsDepth);
    // The levels above the limit keep their nesting; flattening begins only at the depth that is
    // shown.
    QCOMPARE(roots.first().children.first().name, QStringLiteral("1"));
}

void TestChmFile::decodesByDeclaredCharset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // "ソ" is 0x83 0x5C: a backslash as its second byte. 0x8160 is the
    // full-width tilde on Windows, 0x5C the backslash.
    const QByteArray sjis("\x83\x5c\x81\x60\x5c");
    // The five bytes make three characters: 83 5C, 81 60 and a lone 5C. A decoder that took each
    // 5C for a backslash would break the first one.
    const QString sjisText = QStringLiteral("ソ～\\");
    QTest::addRow("utf-8 declared")
        << QByteArray("<meta charset=\"utf-8\">") + QStringLiteral("テスト").toUtf8()
        << "<meta charset=\"utf-8\">テスト";
    QTest::addRow("Shift_JIS declared")
        << QByteArray(
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">") +
               sjis
        << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">" + sjisText;
    QTest::addRow("x-sjis declared")
        << QByteArray("<meta charset='x-sjis'>") + sjis << "<meta charset='x-sjis'>" + sjisText;
    // With nothing declared, bytes that are valid UTF-8 are read as such. The bytes of the next
    // case begin with 0x83, which cannot start a UTF-8 character, so they are read as CP932.
    QTest::addRow("nothing declared, UTF-8") << QStringLiteral("酸素").toUtf8() << "酸素";
    QTest::addRow("nothing declared, CP932") << sjis << sjisText;
    // As the data file reads them: an unassigned pair is U+FFFD and the
    // control code 0x7F stays itself.
    QTest::addRow("Shift_JIS as the data file reads it")
        << QByteArray("<meta charset=\"shift_jis\">\x85\x40\x7F")
        << QStringLiteral("<meta charset=\"shift_jis\">\uFFFD\x7F");
    // A charset that is not known gives the same text as no declaration at all, rather than an
    // empty page or an error.
    QTest::addRow("unknown charset declared") << QByteArray("<meta charset=\"x-nonesuch\">") + sjis
                                              << "<meta charset=\"x-nonesuch\">" + sjisText;
}

void TestChmFile::decodesByDeclaredCharset()
{
    QFETCH(QByteArray, bytes);
    QTEST(ChmFile::decodeHtml(bytes), "text");
}

void TestChmFile::normalisesPaths_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("path");
    QTest::addRow("bare") << "page.html"
                          << "/page.html";
    QTest::addRow("absolute") << "/page.html"
                              << "/page.html";
    QTest::addRow("backslashes") << "sub\\page.html"
                                 << "/sub/page.html";
    // "sub" is cancelled by the ".." after it, and the anchor passes through untouched.
    QTest::addRow("parent") << "/sub/../page.html#x"
                            << "/page.html#x";
    QTest::addRow("ms-its") << "ms-its:zuvka.chm::/page.html"
                            << "/page.html";
    QTest::addRow("mk:@MSITStore") << "mk:@MSITStore:zuvka.chm::/sub/p.html"
                                   << "/sub/p.html";
    // An empty path stays empty and does not become "/", so an entry without a page can still be
    // told from one that has a page.
    QTest::addRow("empty") << ""
                           << "";
}

void TestChmFile::normalisesPaths()
{
    QFETCH(QString, local);
    QTEST(ChmFile::normalisePath(local), "path");
}

// Damaged copies of a good file, cut short or with bytes changed, either open
// with a readable first page or are refused with a reason; reading every
// object of those that open must not fail either.
void TestChmFile::survivesDamagedFiles()
{
    QFile good(fixture(QStringLiteral("fixture.chm")));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.chm"));

    QList<QByteArray> copies;
    // Cuts at every multiple of 256 bytes below the full size, starting with the empty file. The
    // whole file is not among the copies.
    for (qsizetype cut = 0; cut < bytes.size(); cut += 256)
        copies << bytes.left(cut);
    // Enough to crash a reader that trusts the tables of the file.
    QRandomGenerator random(4);
    // The generator has a fixed seed, so every run makes the same 1000 copies and a failure can be
    // repeated.
    for (int i = 0; i < 1000; ++i) {
        QByteArray copy = bytes;
        // Changes 1 to 16 bytes, each to a random value, to FF or to 0. The two extremes turn the
        // sizes and offsets in the tables into very large or zero numbers.
        for (int n = 1 + random.bounded(16); n > 0; --n) {
            const int at = random.bounded(int(copy.size()));
            const int mode = random.bounded(3);
            copy[at] = mode == 0 ? char(random.bounded(256)) : mode == 1 ? '\xff' : '\0';
        }
        // About one copy in four is also cut short, so that changed tables and missing data occur
        // together.
        if (random.bounded(4) == 0)
            copy.truncate(random.bounded(int(copy.size())));
        copies << copy;
    }

    int opened = 0;
    for (const QByteArray& copy : std::as_const(copies)) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(copy);
        out.close();
        ChmFile chm;
        if (!chm.open(path)) {
            QVERIFY(!chm.errorString().isEmpty());
            QVERIFY(!chm.isOpen());
            continue;
        }
        ++opened;
        bool ok = false;
        const QString topic = chm.defaultTopic();
        // The anchor is not part of the object's name. Without a "#" indexOf() gives -1, and
        // left(-1) returns the whole string.
        chm.read(topic.left(topic.indexOf(u'#', 1)), &ok);
        QVERIFY(ok);
        // The result is not checked, since a single damaged object may fail to read. What counts
        // is that the calls return.
        for (const QString& file : chm.files())
            chm.read(file);
        chm.contents();
    }
    // The untouched file opens, and so do copies changed only where nothing
    // is read.
    QVERIFY(opened > 0);
    QVERIFY(opened < copies.size());
}

// libmspack shifts by this number unchecked when it looks an object up
// In the words the data file's reader uses.
void TestChmFile::saysWhyAFileIsNotRead_data()
{
    // The words in this column choose what saysWhyAFileIsNotRead() creates. "missing" has no
    // branch there: the path is just left empty.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::addRow("missing") << "missing" << QStringLiteral("ファイルが見つかりません。");
    QTest::addRow("folder") << "folder" << QStringLiteral("ファイルではなくフォルダーです。");
    QTest::addRow("over 64 MiB") << "large"
                                 << QStringLiteral(
                                        "ファイルが大きすぎます（67108864 バイトまで）。");
#ifdef Q_OS_UNIX
    QTest::addRow("FIFO") << "fifo" << QStringLiteral("ファイルではなく名前付きパイプです。");
#endif
}

void TestChmFile::saysWhyAFileIsNotRead()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuvka.chm"));
    if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zuvka.chm")));
    } else if (kind == u"large") {
        QFile file(path); // sparse: no 64 MiB written
        // One byte more than 64 * 1024 * 1024 = 67108864, the limit the message names.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(64 * 1024 * 1024 + 1));
    }
#ifdef Q_OS_UNIX
    if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    ChmFile chm;
    QVERIFY(!chm.open(path));
    QTEST(chm.errorString(), "error");
}

// (found by fuzzing under UBSan); the directory header lies where the file
// header's 64-bit word at 0x48 says, the density at its 0x14.
void TestChmFile::refusesAQuickReferenceDensityOfNoFile()
{
    QFile good(fixture(QStringLiteral("fixture.chm")));
    QVERIFY(good.open(QIODevice::ReadOnly));
    QByteArray bytes = good.readAll();
    const qsizetype directory = qFromLittleEndian<qint64>(bytes.constData() + 0x48);
    // These two checks confirm that the offsets point at the directory header and at a density of
    // 2, so that the next write changes the intended number and nothing else.
    QCOMPARE(bytes.mid(directory, 4), QByteArray("ITSP"));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + directory + 0x14), 2u);
    // C++ defines no shift of an integer by 512 bits, so the number has to be refused on opening,
    // before an object is looked up.
    qToLittleEndian<quint32>(512, bytes.data() + directory + 0x14);
    ChmFile chm;
    QVERIFY(!chm.openData(bytes));
    QCOMPARE(chm.errorString(), QStringLiteral("ヘルプファイルの形式ではないか、壊れています。"));
}

void TestChmFile::mendsChmcmdHeaders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("pages");
    // The folder comes from the environment. If the variable is not set, the path is "/zuvka.chm"
    // and the case fails on opening the file.
    QTest::addRow("shipped help") << qEnvironmentVariable("ZUVKA_RUNTIME_DIR") + "/zuvka.chm" << 5;
    QTest::addRow("test file") << fixture(QStringLiteral("fixture.chm")) << 3;
    QTest::addRow("directory of several chunks") << fixture(QStringLiteral("many.chm")) << 401;
}

// chmcmd writes the first GUID twice, and once its directory spans several
// chunks, names chunk 1 as the first to list. The build mends both; the
// reader mends both in memory, for a file rebuilt with chmcmd alone.
void TestChmFile::mendsChmcmdHeaders()
{
    QFETCH(QString, path);
    QFETCH(int, pages);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray mended = file.readAll();
    QCOMPARE(mended.left(4), QByteArray("ITSF"));
    // The two GUIDs, 16 bytes each, differ only in their first byte, 10 against 11. The file on
    // disk is expected to be mended already.
    QCOMPARE(mended.mid(0x18, 16).toHex(), QByteArray("10fd017caa7bd0119e0c00a0c922e6ec"));
    QCOMPARE(mended.mid(0x28, 16).toHex(), QByteArray("11fd017caa7bd0119e0c00a0c922e6ec"));
    const qsizetype directory = qFromLittleEndian<qint64>(mended.constData() + 0x48);
    QCOMPARE(mended.mid(directory, 4), QByteArray("ITSP"));
    // The number of the first chunk to list, which is 0 in a mended file.
    QCOMPARE(qFromLittleEndian<quint32>(mended.constData() + directory + 0x20), 0u);

    QByteArray unmended = mended;
    // Puts both faults back in a copy: the second GUID again equals the first, and the listing
    // again starts at chunk 1. Starting there would miss the names held in chunk 0.
    unmended[0x28] = '\x10';
    qToLittleEndian<quint32>(1, unmended.data() + directory + 0x20);
    QStringList files;
    // The mended bytes must come first, because their listing becomes the one that the unmended
    // bytes are compared with.
    for (const QByteArray& bytes : {mended, unmended}) {
        ChmFile chm;
        QVERIFY2(chm.openData(bytes), qPrintable(chm.errorString()));
        if (files.isEmpty())
            files = chm.files();
        QCOMPARE(chm.files(), files);
        bool ok = false;
        chm.read(QStringLiteral("/index.html"), &ok);
        QVERIFY(ok);
    }
    // Equal listings could both be too short, so the number of names is checked too. It is a lower
    // bound, since files() lists more than pages.
    QVERIFY2(files.size() >= pages, qPrintable(files.join(u' ')));
}

// Every page of the shipped help links only to pages, pictures and anchors
// that the file holds, and so does its contents.
void TestChmFile::shippedHelpIsComplete()
{
    ChmFile chm;
    QVERIFY2(chm.open(qEnvironmentVariable("ZUVKA_RUNTIME_DIR") + QStringLiteral("/zuvka.chm")),
             qPrintable(chm.errorString()));
    QCOMPARE(chm.defaultTopic(), QStringLiteral("/index.html"));
    QCOMPARE(chm.title(), QStringLiteral("ソルメナ ヘルプ"));

    static const QRegularExpression ref(QStringLiteral(R"re((?:href|src)="([^"]+)")re"));
    static const QRegularExpression anchor(QStringLiteral(R"re(<a name="([^"]+)")re"));
    // Anchors by page. They are all collected before a link is checked, because a page may link to
    // one that comes later in files().
    QHash<QString, QStringList> anchors;
    QList<QPair<QString, QString>> links; // page, link
    for (const QString& file : chm.files()) {
        if (!file.endsWith(u".html"))
            continue;
        const QString html = ChmFile::decodeHtml(chm.read(file));
        QVERIFY2(html.contains(u"charset=utf-8"), qPrintable(file));
        for (auto it = anchor.globalMatch(html); it.hasNext();)
            anchors[file] << it.next().captured(1);
        // Keeps the last slash, so links resolve against the page's own folder: on
        // "/sub/page2.html" the link "../start.html" becomes "/sub/../start.html" and then
        // "/start.html".
        const QString dir = file.left(file.lastIndexOf(u'/') + 1);
        for (auto it = ref.globalMatch(html); it.hasNext();)
            links.append({file, ChmFile::normalisePath(dir + it.next().captured(1))});
    }
    // A lambda cannot call itself by an auto name, so a std::function holds it. It adds the
    // entries of every level to the same list as the page links.
    std::function<void(const QList<ChmTopic>&)> addContents = [&](const QList<ChmTopic>& topics) {
        for (const ChmTopic& t : topics) {
            links.append({QStringLiteral("contents"), t.local});
            addContents(t.children);
        }
    };
    const QList<ChmTopic> contents = chm.contents();
    QCOMPARE(contents.size(), 5);
    addContents(contents);

    for (const auto& [page, link] : std::as_const(links)) {
        // Splits "/page.html#x" into the object "/page.html" and the anchor "x". A link without
        // "#" is looked up whole and needs no anchor.
        const qsizetype hash = link.indexOf(u'#');
        const QString target = hash < 0 ? link : link.left(hash);
        QVERIFY2(chm.contains(target), qPrintable(page + QStringLiteral(" → ") + link));
        // A page without anchors gives an empty list here, so a link to an anchor on it fails, and
        // the message names the page that holds the link.
        if (hash >= 0)
            QVERIFY2(anchors.value(target).contains(link.mid(hash + 1)),
                     qPrintable(page + QStringLiteral(" → ") + link));
    }
}

QTEST_GUILESS_MAIN(TestChmFile)
#include "tst_chmfile.moc"
