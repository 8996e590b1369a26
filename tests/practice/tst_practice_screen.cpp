// The practice window as the learner sees it: widgets at their places,
// what shows on opening and after a choice, the etched frames, long values,
// and what clicks, Tab and Esc can reach.

#include "practice/mondai1.h"
#include "tests/qt/qtsupport.h"
#include "tests/support/fixtures.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace zuvka;
using namespace zuvka::test;

namespace {

constexpr QRgb lavender = 0xC0C0FF;
constexpr QRgb grey = 0x808080;
constexpr QRgb white = 0xFFFFFF;
constexpr QRgb coverGrey = 0xE0E0E0;

const QString longValue =
    QStringLiteral("水でしめらせた赤色リトマス紙を近づけると青色に変わる。アルカリ性。"
                   "アンモニア水を加熱すると発生する。鼻をさすようなにおいがある。");

// Six gases; oxygen's items 6 and 8 are too long for one line.
QByteArray dataFile()
{
    QString text = QStringLiteral("気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,"
                                  "その他の性質\r\n");
    for (const QString& gas : gasNames) {
        text += gas;
        for (int column = 2; column <= 8; ++column) {
            const bool long_ = gas == gasNames[0] && (column == 6 || column == 8);
            text += QStringLiteral(",\"%1\"").arg(
                long_ ? longValue : QStringLiteral("%1-%2").arg(gas).arg(column));
        }
        text += QStringLiteral("\r\n");
    }
    return cp932(text);
}

QRect rectOf(const Window& window, const char* element)
{
    return pxRect(*window.model().element(element).def);
}

// Pixels of `area` that differ from `back`.
int pixelsOtherThan(const QImage& image, const QRect& area, QRgb back)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += rgb(image, x, y) != back;
    }
    return n;
}

// The number of separate bands of rows in `area` that hold dark pixels: the
// text lines in view.
int textLines(const QImage& image, const QRect& area)
{
    int lines = 0;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool dark = false;
        for (int x = area.left(); x <= area.right() && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 0x80;
        if (dark && !inLine)
            ++lines;
        inLine = dark;
    }
    return lines;
}

// The line of the document, counting wrapped lines, that holds `cursor`.
int lineOf(const QTextCursor& cursor)
{
    return cursor.block().firstLineNumber() +
           cursor.block().layout()->lineForTextPosition(cursor.positionInBlock()).lineNumber();
}

} // namespace

class PracticeScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QtHost> host;
    std::unique_ptr<DataFileFixture> file;
    std::unique_ptr<Mondai1> practice;
    TopWindow* top = nullptr;

    void click(const char* element) { clickAt(top, rectOf(*practice, element).center()); }
    bool modelShows(const char* element) const { return practice->model().visible(element); }

private slots:
    void initTestCase() { setUpLikeTheProgram(); }

    void init()
    {
        host = testHost();
        file = std::make_unique<DataFileFixture>();
        file->write(dataFile());
        host->setDataFilePath(file->path());
        practice = std::make_unique<Mondai1>(*host);
        host->openModeless(*practice);
        top = shown(*host, *practice);
        QVERIFY(top);
        QVERIFY(QTest::qWaitForWindowActive(top));
    }

    void cleanup()
    {
        if (practice->isOpen())
            host->close(*practice);
        practice.reset();
        host.reset();
        file.reset();
        top = nullptr;
    }

    void elementsAtTheirPlaces()
    {
        QCOMPARE(top->windowTitle(), QStringLiteral("暗記練習"));
        QCOMPARE(top->view()->size(), QSize(782, 479));
        int controls = 0;
        for (const ElementDef& e : mondai1Def.elements) {
            QWidget* widget = top->view()->widget(QString::fromUtf8(e.name));
            QCOMPARE(widget != nullptr, isControl(e.kind));
            if (!widget)
                continue;
            QCOMPARE(widget->geometry(), pxRect(e));
            ++controls;
        }
        QCOMPARE(controls, 40);
    }

    void openingShowsOnlyTheInvitation()
    {
        const QImage image = grabClient(top);
        // The invitation runs along the top of the cover; the rest of the
        // right side is bare background.
        const QRect side = rectOf(*practice, "cover");
        const QRect topLine(side.left(), side.top(), side.width(), 20);
        const QRect rest(side.left(), topLine.bottom() + 1, side.width(),
                         side.bottom() - topLine.bottom());
        QCOMPARE(pixelsOtherThan(image, rest, lavender), 0);
        QVERIFY(pixelsOtherThan(image, topLine, lavender) > 50);
        QVERIFY(pixelsOtherThan(image, topLine.adjusted(0, 0, -side.width() / 2 - 100, 0),
                                lavender) == 0); // centred, not at the left
        for (const char* hidden : {"Text25", "Textd2", "Command2", "Text11", "Text1"})
            QVERIFY2(!top->view()->widget(hidden)->isVisible(), hidden);

        // The left frame: grey on top and left, white on right and bottom.
        QCOMPARE(rgb(image, 8, 200), grey);
        QCOMPARE(rgb(image, 60, 16), grey);
        QCOMPARE(rgb(image, 8, 16), grey);
        QCOMPARE(rgb(image, 128, 200), white);
        QCOMPARE(rgb(image, 60, 440), white);
        QCOMPARE(rgb(image, 9, 200), lavender);
        QCOMPARE(rgb(image, 129, 200), lavender);
        // The separators above and below the gas buttons.
        QCOMPARE(rgb(image, 60, 80), grey);
        QCOMPARE(rgb(image, 60, 376), grey);
    }

    void choiceShowsGreyBarsAndTheName()
    {
        click("Command12");
        QCOMPARE(practice->row(), 2);
        const QImage image = grabClient(top);
        for (const char* cover :
             {"Text11", "Text12", "Text13", "Text14", "Text15", "Text16", "Text17"}) {
            const QRect bar = rectOf(*practice, cover);
            QCOMPARE(pixelsOtherThan(image, bar, coverGrey), 0);
            QVERIFY2(!top->view()->widget(cover)->accessibleName().isEmpty(), cover);
        }
        // The gas name in bold red on the window's colour.
        const QRect name = rectOf(*practice, "Text1");
        QCOMPARE(rgb(image, name.right(), name.bottom()), lavender);
        int red = 0;
        for (int y = name.top(); y <= name.bottom(); ++y) {
            for (int x = name.left(); x < name.left() + 60; ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        }
        QVERIFY(red > 20);
        const QFont font = top->view()->widget("Text1")->font();
        QVERIFY(font.bold());
        QCOMPARE(font.pointSizeF(), 12.0);
        // Its heading right-aligned, also on the window's colour.
        const QRect heading = rectOf(*practice, "Textd1");
        QCOMPARE(rgb(image, heading.left() + 2, heading.top() + 2), lavender);
        QVERIFY(pixelsOtherThan(image, heading.adjusted(heading.width() / 2, 0, 0, 0), lavender) >
                20);
        QCOMPARE(pixelsOtherThan(image, heading.adjusted(0, 0, -heading.width() / 2, 0), lavender),
                 0);
        // The banner and the right frame come into view.
        QCOMPARE(rgb(image, 155, 36), QRgb(0x8080FF));
        QCOMPARE(rgb(image, 144, 300), grey);
        QCOMPARE(rgb(image, 400, 96), grey);
        QCOMPARE(rgb(image, 768, 300), white);
        QCOMPARE(rgb(image, 400, 440), white);
        QCOMPARE(rgb(image, 145, 300), lavender);
    }

    void longValuesWrapOnlyInTheTallBox()
    {
        click("Command12");
        click("Command8");
        click("Command6");
        QVERIFY(!modelShows("Text17"));
        QVERIFY(!modelShows("Text15"));
        const QImage image = grabClient(top);
        QVERIFY(textLines(image, rectOf(*practice, "Text8")) >= 2);

        // Item 6 wraps the same text but keeps its first line in view, and
        // nothing spills below its box.
        const QRect six = rectOf(*practice, "Text6");
        QCOMPARE(textLines(image, six), 1);
        const QRect gap(six.left(), six.bottom() + 1, six.width(),
                        rectOf(*practice, "Text7").top() - six.bottom() - 1);
        QCOMPARE(pixelsOtherThan(image, gap, lavender), 0);
        auto* box = qobject_cast<QPlainTextEdit*>(top->view()->widget("Text6"));
        QVERIFY(box);
        QVERIFY(box->document()->firstBlock().layout()->lineCount() > 1);
        QCOMPARE(box->toPlainText(), longValue);
    }

    // A value longer than its one-line box opens at its start, as the same
    // box shows the first words alone; where the learner moved the caret, it
    // stays.
    void aOneLineBoxShowsTheStartOfANewText()
    {
        click("Command12");
        click("Command7");
        auto* line = qobject_cast<QLineEdit*>(top->view()->widget("Text7"));
        QVERIFY(line && line->isVisible());
        // As far as the first six characters reach.
        const int width = line->fontMetrics().horizontalAdvance(longValue.left(6));
        const auto leftPart = [line, width] {
            return line->grab().toImage().copy(0, 0, width, line->height());
        };
        practice->model().setText("Text7", longValue.left(6));
        host->syncAll();
        const QImage start = leftPart();
        practice->model().setText("Text7", longValue);
        host->syncAll();
        QVERIFY(line->fontMetrics().horizontalAdvance(longValue) > line->width());
        QCOMPARE(line->cursorPosition(), 0);
        QCOMPARE(leftPart(), start);

        line->setFocus();
        QTest::keyClick(line, Qt::Key_End);
        host->syncAll();
        QCOMPARE(line->cursorPosition(), longValue.size());
    }

    // Down to the last line of a long value and up again: the box shows the
    // cursor's line at every step, whether it is one line high or tall.
    void aTextBoxShowsTheCursorsLine_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        const QString wrapped = longValue + longValue;
        const QString broken = QStringLiteral("一行目\r\n二行目\r\n三行目\r\n四行目\r\n五行目");
        QTest::addRow("one line high, wrapped") << "Text6" << wrapped;
        QTest::addRow("one line high, broken") << "Text6" << broken;
        QTest::addRow("tall, wrapped") << "Text8" << wrapped + wrapped;
        QTest::addRow("tall, broken") << "Text8" << broken;
    }
    void aTextBoxShowsTheCursorsLine()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        click("Command12");
        click(box == u"Text6" ? "Command6" : "Command8");
        practice->model().setText(box, value);
        host->syncAll();
        auto* edit = qobject_cast<QPlainTextEdit*>(top->view()->widget(box));
        QVERIFY(edit && edit->isVisible());
        edit->setFocus();
        const int lines = edit->document()->lastBlock().firstLineNumber() +
                          edit->document()->lastBlock().lineCount();
        QVERIFY2(lines >= 5, qPrintable(QString::number(lines)));
        const int viewHeight = edit->viewport()->height();
        std::vector<int> expected;
        for (int line = 1; line < lines; ++line)
            expected.push_back(line);
        for (int line = lines - 2; line >= 0; --line)
            expected.push_back(line);
        for (const int line : expected) {
            key(top, line > lineOf(edit->textCursor()) ? Qt::Key_Down : Qt::Key_Up);
            const QTextCursor cursor = edit->textCursor();
            QCOMPARE(lineOf(cursor), line);
            // The top line in view, and the cursor's line whole in view.
            const int first = lineOf(edit->cursorForPosition(QPoint(2, 1)));
            const QRect at = edit->cursorRect(cursor);
            QVERIFY2(first == line || (first < line && at.bottom() < viewHeight),
                     qPrintable(QStringLiteral("line %1 shows from line %2").arg(line).arg(first)));
        }
    }

    void arrowsOutOfReachBeforeAChoice()
    {
        QCOMPARE(focused(top), QStringLiteral("Command11"));
        QStringList seen;
        for (int i = 0; i < 30 && !seen.contains(focused(top)); ++i) {
            seen << focused(top);
            key(top, Qt::Key_Tab);
        }
        QCOMPARE(seen, QStringList({"Command11", "Command12", "Command13", "Command14", "Command15",
                                    "Command16", "Command17", "Command19", "cover"}));

        // A click on an arrow's place lands on the cover above it.
        for (const char* arrow : {"Command2", "Command3", "Command5", "Command8"}) {
            QVERIFY(!top->view()->widget(arrow)->isVisible());
            click(arrow);
            QCOMPARE(focused(top), QStringLiteral("cover"));
        }
        QVERIFY(modelShows("cover"));
        QVERIFY(modelShows("Text11") && modelShows("Text12") && modelShows("Text17"));

        // After a choice the same click and the same keys reach them.
        click("Command13");
        click("Command3");
        QVERIFY(!modelShows("Text12"));
        top->view()->widget("Command19")->setFocus();
        key(top, Qt::Key_Tab);
        QCOMPARE(focused(top), QStringLiteral("Command2"));
        key(top, Qt::Key_Space);
        QVERIFY(!modelShows("Text11"));
    }

    void noteTypedOnACoverComesBackWithIt()
    {
        click("Command14");
        click("Text13");
        QCOMPARE(focused(top), QStringLiteral("Text13"));
        QTest::keyClicks(top->view()->widget("Text13"), "CO2?");
        QCOMPARE(practice->model().text("Text13"), QStringLiteral("CO2?"));
        click("Command4");
        QVERIFY(!top->view()->widget("Text13")->isVisible());
        click("Command15");
        auto* note = qobject_cast<QLineEdit*>(top->view()->widget("Text13"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("CO2?"));
    }

    void escapeCloses_data()
    {
        QTest::addColumn<QString>("focus"); // where the focus is as Esc is pressed
        QTest::addRow("first button") << "Command11";
        QTest::addRow("cover") << "cover";
        QTest::addRow("grey cover") << "Text11";
        QTest::addRow("tall value") << "Text8";
    }
    void escapeCloses()
    {
        QFETCH(QString, focus);
        if (focus.startsWith(u"Text")) {
            click("Command16");
            click("Command8");
        }
        QWidget* target = top->view()->widget(focus);
        QVERIFY(target->isVisible());
        target->setFocus();
        QCOMPARE(focused(top), focus);
        QSignalSpy closed(host.get(), &QtHost::windowClosed);
        key(top, Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!practice->isOpen());
    }
};

QTEST_MAIN(PracticeScreenTest)
#include "tst_practice_screen.moc"
