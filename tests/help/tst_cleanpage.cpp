/*
 * Checks cleanPage on small pieces of HTML in three ways: the exact text it writes, that a second
 * pass changes nothing, and which pages it refuses with which fault. Each test slot runs once per
 * row of the _data slot that shares its name and reads the row's columns by name. The cleaner
 * hands back html and fault together, and the html must be empty exactly when a fault is set.
 */
#include "shell/qt/help/cleanpage.h"

#include <QTest>

using zuvka::cleanPage;
using zuvka::PageFault;

class TestCleanPage : public QObject {
    Q_OBJECT
private slots:
    void writesEveryTagInOneForm_data();
    void writesEveryTagInOneForm();
    void cleanedPageStaysAsItIs_data();
    void cleanedPageStaysAsItIs();
    void refusesWhatQtCannotParseQuickly_data();
    void refusesWhatQtCannotParseQuickly();
};

void TestCleanPage::writesEveryTagInOneForm_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("clean");
    // A double quote inside a value becomes &quot;, since double quotes now surround it, while the
    // &amp; already there is not escaped a second time.
    QTest::addRow("names in lower case, values in double quotes")
        << R"(<P CLASS=tip Title='say "hi"' data-x = "a&amp;b">x</P>)"
        << R"(<p class="tip" title="say &quot;hi&quot;" data-x="a&amp;b">x</p>)";
    QTest::addRow("an attribute without a value stays bare")
        << "<td nowrap>x"
        << "x"; // no row around it: dropped, text kept
    QTest::addRow("bare attribute") << "<hr noshade>"
                                    << "<hr noshade>";
    QTest::addRow("text, comments and the document type as written")
        << "<!DOCTYPE html><!-- <b> -->a &lt; b &amp; c > d"
        << "<!DOCTYPE html><!-- <b> -->a &lt; b &amp; c > d";
    // "</ 4" has a space where a name should begin, so its '<' is escaped too.
    QTest::addRow("a '<' that starts no tag is text") << "1 < 2 <= 3 </ 4"
                                                      << "1 &lt; 2 &lt;= 3 &lt;/ 4";
    QTest::addRow("an XML declaration is left out") << "<?xml version=\"1.0\"?><p>x</p>"
                                                    << "<p>x</p>";
    // </div> finds i, b and div open and closes them in that order, so y ends up outside all
    // three.
    QTest::addRow("every close explicit, innermost first") << "<div><b><i>x</div>y"
                                                           << "<div><b><i>x</i></b></div>y";
    QTest::addRow("a close of nothing open is left out") << "</b>x</p>"
                                                         << "x";
    QTest::addRow("empty elements have no close") << "<p>a<br>b<img src=x.png>c</p>"
                                                  << R"(<p>a<br>b<img src="x.png">c</p>)";
    QTest::addRow("self-closing") << "<div/><a name=\"x\"/>y"
                                  << "<div/><a name=\"x\"/>y";
    // The second <p> closes b and then the first p. The third reaches through the open div: div
    // closes, then its p. The last p stays open, as the page's end adds no closes.
    QTest::addRow("a paragraph ends the open one") << "<p>a<b>b<p>c<div><p>d"
                                                   << "<p>a<b>b</b></p><p>c<div></div></p><p>d";
    // The inner list shields the item that holds it: <li>c leaves b's item open. Once </ul> has
    // closed c and the inner list, <li>d closes b.
    QTest::addRow("an item ends the item before it")
        << "<ul><li>a<li>b<ul><li>c</ul><li>d</ul>"
        << "<ul><li>a</li><li>b<ul><li>c</li></ul></li><li>d</li></ul>";
    QTest::addRow("rows and cells go up to their table")
        << "<table><tr><td>a<td><b>b<tr><th>c</table>"
        << "<table><tr><td>a</td><td><b>b</b></td></tr><tr><th>c</th></tr></table>";
    QTest::addRow("cells and rows with no table are left out") << "<td>a</td><tr>b<dd>c"
                                                               << "abc";
    QTest::addRow("definitions go up to their list") << "<dl><dt>a<dd>b<dt>c</dl>"
                                                     << "<dl><dt>a</dt><dd>b</dd><dt>c</dt></dl>";
    QTest::addRow("the body leaves the head") << "<html><head><title>t</title><body>x"
                                              << "<html><head><title>t</title></head><body>x";
    QTest::addRow("a tag the page ends inside is left out") << "x<a href=\"y"
                                                            << "x";
    // a"b holds a quote and =2 has no name at all, so both go with their values.
    QTest::addRow("attribute names that are no names are left out") << "<p a\"b=1 =2 c=3>x"
                                                                    << R"(<p c="3">x)";
}

void TestCleanPage::writesEveryTagInOneForm()
{
    QFETCH(QString, html);
    const zuvka::CleanPage page = cleanPage(html);
    // Checked first, so that a refused page fails with its fault and not with a difference from an
    // empty text.
    QCOMPARE(page.fault, PageFault::None);
    QTEST(page.html, "clean");
}

void TestCleanPage::cleanedPageStaysAsItIs_data()
{
    QTest::addColumn<QString>("html");
    QTest::addRow("sloppy lists and tables") << "<UL><LI>a<LI>b<TABLE><TR><TD>c<TD>d<TR><TD>e</UL>";
    QTest::addRow("paragraphs in inline elements") << "<b><p>a<i><p>b</b>c";
    QTest::addRow("quotes and entities") << "<a title='&quot;\"' href=\"a'b\">x&nbsp;</a>";
}

// What the cleaner writes is read by it as written: every move it makes for
// Qt is made already.
void TestCleanPage::cleanedPageStaysAsItIs()
{
    QFETCH(QString, html);
    const QString once = cleanPage(html).html;
    QCOMPARE(cleanPage(once).html, once);
}

void TestCleanPage::refusesWhatQtCannotParseQuickly_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<PageFault>("fault");
    QTest::addRow("32 elements deep") << QStringLiteral("<div>").repeated(32) << PageFault::None;
    QTest::addRow("33 elements deep") << QStringLiteral("<div>").repeated(33) << PageFault::TooDeep;
    // This is also far over the element limit, but the depth is what gets reported.
    QTest::addRow("100,000 nested blocks")
        << QStringLiteral("<div>").repeated(100000) << PageFault::TooDeep;
    QTest::addRow("2,000 nested tables")
        << QStringLiteral("<table><tr><td>").repeated(2000) << PageFault::TooDeep;
    // Depth counts what is open at once: 300 rounds of 30 make 9,000 elements, yet no more than 30
    // are open together.
    QTest::addRow("deep, but closed as it goes")
        << QString(QStringLiteral("<div>").repeated(30) + QStringLiteral("</div>").repeated(30))
               .repeated(300)
        << PageFault::None;
    // Each <p> closes the span and p before it, so the depth stays at 2; 5,000 rounds of two
    // elements make 10,000, just within the limit.
    QTest::addRow("paragraphs never nest")
        << QStringLiteral("<p><span>x").repeated(5000) << PageFault::None;
    QTest::addRow("10,000 elements")
        << QStringLiteral("<b>x</b>").repeated(10000) << PageFault::None;
    QTest::addRow("10,001 elements")
        << QStringLiteral("<b>x</b>").repeated(10001) << PageFault::TooLarge;
    QTest::addRow("400,000 characters of text") << QString(400000, u'a') << PageFault::None;
    QTest::addRow("400,001 characters of text") << QString(400001, u'a') << PageFault::TooLarge;
    // One element and no text: here it is the length of the markup that is refused.
    QTest::addRow("4 Mi of markup")
        << "<p title=\"" + QString(4 * 1024 * 1024, u'a') + "\">" << PageFault::TooLarge;
}

void TestCleanPage::refusesWhatQtCannotParseQuickly()
{
    QFETCH(QString, html);
    const zuvka::CleanPage page = cleanPage(html);
    QTEST(page.fault, "fault");
    QCOMPARE(page.html.isEmpty(), page.fault != PageFault::None);
}

QTEST_GUILESS_MAIN(TestCleanPage)
#include "tst_cleanpage.moc"
