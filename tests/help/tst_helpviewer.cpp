/*
 * Drives the help window as a user would and checks what it shows, refuses and reports. Most tests
 * go through showHelp with a bare file name, so the current directory decides which file opens;
 * the viewer is then found among the application's top-level widgets. Message boxes are answered
 * by a timer while showHelp is still running. The owner window made before each test takes its
 * viewer with it afterwards, so no window reaches the next test. Two tests need no window and work
 * on ChmFile, HelpResources and HelpDocument directly. The shipped help is looked for in the
 * folder named by ZUVKA_RUNTIME_DIR.
 */
#include "shell/qt/help/chmfile.h"
#include "shell/qt/help/helpdocument.h"
#include "shell/qt/help/helpviewer.h"
#include "shell/qt/help/showhelp.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <functional>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using zuvka::HelpViewer;

namespace {

// ZUVKA_HELP_FIXTURES has to be defined by the build as a quoted string, since QStringLiteral
// takes only a literal.
const QString fixtureDir = QStringLiteral(ZUVKA_HELP_FIXTURES);

// A viewer has no parent widget, so it appears among the top-level widgets. One that is closed but
// not yet deleted still counts.
QList<HelpViewer*> viewers()
{
    QList<HelpViewer*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = qobject_cast<HelpViewer*>(w))
            found << v;
    }
    return found;
}

// An empty text means that no box was shown. The parent is only borrowed and lives as long as the
// window that asked.
struct Message {
    QString text;
    QWidget* parent = nullptr;
};

// Runs `action`, answering the message box it shows (if any) and returning
// what the box said.
Message messageShownBy(const std::function<void()>& action)
{
    Message message;
    // A modal box keeps `action` from returning while it runs its own event loop. The timer fires
    // inside that loop, which is the only chance to read the box and close it.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                message = {box->text(), box->parentWidget()};
                // Ends the box's event loop, so that `action` can go on and return. The text had
                // to be copied before this, as the box may be gone afterwards.
                box->done(QMessageBox::Ok);
                return;
            }
        }
    });
    // Has to come before the action, which does not return while a box is open. If the action runs
    // no event loop, the timer does not fire and the message stays empty.
    timer.start();
    action();
    return message;
}

// Clicks the link whose text is `text`, as the learner would.
void clickLink(QTextBrowser* browser, const QString& text)
{
    // The search starts at the top of the document and stops at the first match, so the link has
    // to be the first place where its text occurs.
    const QTextCursor found = browser->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor inside(browser->document());
    // One character in, the cursor stands between the link's first two letters, so the click lands
    // on the link and not on its edge.
    inside.setPosition(found.selectionStart() + 1);
    browser->ensureCursorVisible();
    // cursorRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the browser.
    const QPoint at = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

QString pageText(const HelpViewer* viewer)
{
    return viewer->browser()->toPlainText();
}

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT
private slots:
    // init and cleanup run around each test, and around each row of a test with data.
    void init();
    void cleanup();
    void opensAtTheDefaultTopic();
    void linksNavigateInsideTheFile();
    void contentsOpenPages();
    void externalLinksAreNotFollowed_data();
    void externalLinksAreNotFollowed();
    void missingPageIsShownAsMissing();
    void nothingIsReadFromTheDisk_data();
    void nothingIsReadFromTheDisk();
    void missingFileIsReported();
    void damagedFileIsReported_data();
    void damagedFileIsReported();
    void keepsOneWindow();
    void pagesShowAsWritten_data();
    void pagesShowAsWritten();
    void heavyPagesAreRefused_data();
    void heavyPagesAreRefused();
    void copiesPlainText();
    void shippedHelpOpens();
    void shippedHelpOpenTime();

private:
    // Returns null unless exactly one viewer is open afterwards, so callers check the result
    // before using it.
    HelpViewer* openFixture(const QString& name = QStringLiteral("fixture.chm"));

    // Passed to showHelp as the asking window. Destroying it must destroy the viewer too, which
    // cleanup relies on.
    std::unique_ptr<QWidget> owner_;
    QString startDir_;
};

void TestHelpViewer::init()
{
    // Tests move the current directory to choose the file that showHelp finds; cleanup moves it
    // back.
    startDir_ = QDir::currentPath();
    owner_ = std::make_unique<QWidget>();
    owner_->resize(300, 200);
    owner_->show();
}

void TestHelpViewer::cleanup()
{
    owner_.reset(); // takes its viewer with it
    QDir::setCurrent(startDir_);
    // A viewer left over here would make the next openFixture count two windows and return null.
    QVERIFY(viewers().isEmpty());
}

HelpViewer* TestHelpViewer::openFixture(const QString& name)
{
    // The name goes in bare, as the program passes it.
    QDir::setCurrent(fixtureDir);
    // Goes through messageShownBy so that an unexpected error box is closed and its text logged
    // instead of holding up the test run.
    const Message message = messageShownBy([&] { zuvka::showHelp(name, owner_.get()); });
    if (!message.text.isEmpty())
        qWarning() << message.text;
    const QList<HelpViewer*> open = viewers();
    return open.size() == 1 ? open.first() : nullptr;
}

void TestHelpViewer::opensAtTheDefaultTopic()
{
    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    // Clicks and grabs need a window that is really on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QVERIFY(!viewer->parentWidget()); // beside its owner, not one of its windows
    QCOMPARE(viewer->windowModality(), Qt::NonModal);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("ヘルプのテスト"));
    QCOMPARE(viewer->currentPage(), QStringLiteral("/start.html"));
    QCOMPARE(viewer->browser()->documentTitle(), QStringLiteral("はじめのページ"));
    QVERIFY(pageText(viewer).contains(QStringLiteral("これはテスト用のはじめのページです。")));
    QVERIFY(!pageText(viewer).contains(QStringLiteral("スクリプト")));
    QVERIFY(!viewer->backButton()->isEnabled());
    QVERIFY(!viewer->forwardButton()->isEnabled());

    // The style sheet came out of the file...
    const QTextCursor body = viewer->browser()->document()->find(QStringLiteral("これはテスト用"));
    // #000080 can only come from the style sheet, so finding it on the text shows that the sheet
    // was read and applied.
    QCOMPARE(body.charFormat().foreground().color(), QColor(0x00, 0x00, 0x80));
    // ...and so did the picture, which is drawn: 16 × 16 red pixels.
    const QImage shot = viewer->browser()->viewport()->grab().toImage();
    // An exact count also rules out a scaled picture or one drawn twice. It is a count of device
    // pixels, so it holds for a device pixel ratio of 1.
    int red = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            red += shot.pixel(x, y) == qRgb(255, 0, 0);
    }
    QCOMPARE(red, 16 * 16);

    QTreeWidget* contents = viewer->contentsTree();
    QVERIFY(contents->isVisible());
    QCOMPARE(contents->topLevelItemCount(), 1);
    QCOMPARE(contents->topLevelItem(0)->text(0), QStringLiteral("はじめのページ"));
    QCOMPARE(contents->topLevelItem(0)->child(0)->text(0), QStringLiteral("二ページ目"));
    QCOMPARE(contents->currentItem(), contents->topLevelItem(0));
}

void TestHelpViewer::linksNavigateInsideTheFile()
{
    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));

    clickLink(viewer->browser(), QStringLiteral("二ページ目へ"));
    QCOMPARE(viewer->currentPage(), QStringLiteral("/sub/page2.html"));
    QVERIFY(pageText(viewer).contains(QStringLiteral("ここは二ページ目です。")));
    QCOMPARE(viewer->contentsTree()->currentItem()->text(0), QStringLiteral("二ページ目"));
    // "../pic.png" from the page in the subfolder.
    const QImage picture =
        viewer->browser()
            ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("../pic.png")))
            .value<QImage>();
    // A picture that was not found would be a null image of size 0 × 0. The size therefore shows
    // that ".." was resolved against /sub/, the folder of the current page.
    QCOMPARE(picture.size(), QSize(16, 16));
    QVERIFY(viewer->backButton()->isEnabled());

    QTest::mouseClick(viewer->backButton(), Qt::LeftButton);
    QCOMPARE(viewer->currentPage(), QStringLiteral("/start.html"));
    QVERIFY(viewer->forwardButton()->isEnabled());
    // The first page has nothing before it, so going back to it leaves only Forward enabled.
    QVERIFY(!viewer->backButton()->isEnabled());
    QTest::mouseClick(viewer->forwardButton(), Qt::LeftButton);
    QCOMPARE(viewer->currentPage(), QStringLiteral("/sub/page2.html"));

    clickLink(viewer->browser(), QStringLiteral("はじめに戻る"));
    QCOMPARE(viewer->currentPage(), QStringLiteral("/start.html"));
    // Following links inside the file must leave no message behind, unlike the external links
    // tested below.
    QVERIFY(viewer->statusText().isEmpty());
}

void TestHelpViewer::contentsOpenPages()
{
    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTreeWidget* contents = viewer->contentsTree();
    QTreeWidgetItem* second = contents->topLevelItem(0)->child(0);
    // visualItemRect is in viewport coordinates and is empty for an item inside a collapsed
    // parent, so this click also needs the tree to be expanded.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                      contents->visualItemRect(second).center());
    QCOMPARE(viewer->currentPage(), QStringLiteral("/sub/page2.html"));
    QVERIFY(pageText(viewer).contains(QStringLiteral("ここは二ページ目です。")));
}

void TestHelpViewer::externalLinksAreNotFollowed_data()
{
    QTest::addColumn<QString>("link");
    for (const char* link :
         {"http://example.com/", "https://example.com/a.html", "mailto:someone@example.com",
          "file:///etc/hostname", "javascript:alert(1)", "ftp://example.com/x"})
        QTest::addRow("%s", link) << link;
    // Clicked in the page itself rather than handed to the link handler.
    QTest::addRow("clicked") << "";
}

void TestHelpViewer::externalLinksAreNotFollowed()
{
    QFETCH(QString, link);
    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    // Kept to show afterwards that the refused link did not change the page.
    const QString before = pageText(viewer);

    // The mouse takes the whole way from click to handler. The other rows emit the browser's own
    // signal, so addresses that the fixture page does not contain can be tried as well.
    if (link.isEmpty())
        clickLink(viewer->browser(), QStringLiteral("外のページ"));
    else
        emit viewer->browser()->anchorClicked(QUrl(link));

    QCOMPARE(viewer->currentPage(), QStringLiteral("/start.html"));
    QCOMPARE(pageText(viewer), before);
    QCOMPARE(viewer->statusText(), QStringLiteral("外部のリンクは開きません。"));
    // A refused link must not enter the history either.
    QVERIFY(!viewer->backButton()->isEnabled());
}

void TestHelpViewer::missingPageIsShownAsMissing()
{
    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    clickLink(viewer->browser(), QStringLiteral("ないページ"));
    // The missing page becomes the current page and gets its place in the history, which is why
    // Back leads to the start page below.
    QCOMPARE(viewer->currentPage(), QStringLiteral("/missing.html"));
    QCOMPARE(pageText(viewer).trimmed(),
             QStringLiteral("ページ「missing.html」は、このヘルプファイルにありません。"));
    QTest::mouseClick(viewer->backButton(), Qt::LeftButton);
    QCOMPARE(viewer->currentPage(), QStringLiteral("/start.html"));
}

namespace {

// Counts the pixels of a colour in the page as drawn.
int pixelsOf(QTextBrowser* browser, QRgb colour)
{
    // Grabbing makes the widget lay out and paint the page at once, so pictures it needs are asked
    // for during this call.
    const QImage shot = browser->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        // Only exact matches count; pixels blended at the edges of letters are passed over.
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixel(x, y) == colour;
    }
    return count;
}

#ifndef Q_OS_WIN
// Keeps trying to open a FIFO for writing, which succeeds only while someone
// has it open for reading, and so also lets such a reader go on.
class FifoWatch : public QThread {
public:
    explicit FifoWatch(QByteArray path) : path_(std::move(path)) {}
    // Written by one thread and read by the other, hence atomic, like the flag below.
    std::atomic<bool> stop = false;
    std::atomic<bool> opened = false;

protected:
    void run() override
    {
        while (!stop) {
            // Without O_NONBLOCK this open would itself wait for a reader, and the loop could not
            // see `stop`. With it, the open fails at once while nobody reads.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                // The close that follows gives the reader an end of file, so a viewer that did
                // open the FIFO fails the test instead of hanging it.
                opened = true;
                ::close(fd);
            }
            QThread::msleep(5);
        }
    }

private:
    QByteArray path_;
};
#endif

} // namespace

void TestHelpViewer::nothingIsReadFromTheDisk_data()
{
    QTest::addColumn<QString>("html"); // DISK is a folder outside the file
    // Every row shows 本文 somewhere, which lets the test tell a page drawn without its picture from
    // a page not drawn at all.
    const QString rule = QStringLiteral("<p>本文</p>");
    QTest::addRow("absolute picture") << "<img src=\"DISK/red.png\">" + rule;
    // Going up from the root stays at the root, so the number of steps only has to be large
    // enough.
    QTest::addRow("picture up the tree")
        << "<img src=\"../../../../../../../../../../DISK/red.png\">" + rule;
    QTest::addRow("file: picture") << "<img src=\"file://DISK/red.png\">" + rule;
    QTest::addRow("picture named by a data: address that is not one")
        << "<img src=\"data:DISK/red.png\">" + rule;
    QTest::addRow("style sheet")
        << "<html><head><link rel=\"stylesheet\" href=\"DISK/red.css\"></head><body>" + rule;
    QTest::addRow("style sheet imported") << "<style>@import url(\"DISK/red.css\");</style>" + rule;
    QTest::addRow("table background") << "<table background=\"DISK/red.png\" width=\"100%\">"
                                         "<tr><td>本文</td></tr></table>";
    // Opening a FIFO for reading waits until someone opens it for writing, so a viewer that tried
    // would stand still.
    QTest::addRow("FIFO picture") << "<img src=\"DISK/fifo\">" + rule;
    QTest::addRow("FIFO style sheet")
        << "<html><head><link rel=\"stylesheet\" href=\"DISK/fifo\"></head><body>" + rule;
    // Qt keeps one answer per address whatever was asked: the picture got
    // the style sheet's text, and Qt loaded the picture itself.
    QTest::addRow("one address as style sheet and picture")
        << "<style>@import url(\"DISK/red.png\"); @import url(\"DISK/fifo\");</style>"
           "<img src=\"DISK/red.png\"><img src=\"DISK/fifo\">" +
               rule;
    // Qt's SVG reader (libqt6svg6) reads the files an SVG's pictures name.
    QTest::addRow("SVG picture naming the disk")
        << "<img src=\"data:image/svg+xml;base64,SVG\" width=\"64\" height=\"64\">" + rule;
    QTest::addRow("standard input")
        << "<html><head><link rel=\"stylesheet\" href=\"/dev/stdin\"></head><body>"
           "<img src=\"/dev/stdin\">" +
               rule;
}

// A page may name a picture, a style sheet or a FIFO on the local disk: the
// page is drawn without it, and at once. (Qt's text image handler loads a
// picture by its name itself when the browser answers with a null image.)
void TestHelpViewer::nothingIsReadFromTheDisk()
{
    QFETCH(QString, html);
    QTemporaryDir disk;
    // Pure red is the sign of a file that was read: the picture is filled with it, and the style
    // sheet below paints text and background in it.
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QVERIFY(red.save(disk.filePath(QStringLiteral("red.png"))));
    QFile css(disk.filePath(QStringLiteral("red.css")));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("p, td { color: #ff0000; background-color: #ff0000 }");
    css.close();
#ifdef Q_OS_WIN
    // DISK is still unreplaced here, so the mark can be looked for. The SVG row does not match,
    // because its FIFO is named only inside the encoded picture, and it runs on Windows too.
    if (html.contains(QStringLiteral("DISK/fifo")))
        QSKIP("Windows has no FIFOs");
#else
    const QByteArray fifo = QFile::encodeName(disk.filePath(QStringLiteral("fifo")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
#endif

    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
#ifndef Q_OS_WIN
    // Started once the window is up, so that it watches the loading of the page under test.
    FifoWatch watch(fifo);
    watch.start();
#endif
    QElapsedTimer clock;
    clock.start();
    // The SVG row's picture, with the folder in it, as the page's data.
    const QByteArray svg =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"64\" "
                       "height=\"64\"><image width=\"64\" height=\"64\" "
                       "xlink:href=\"DISK/red.png\"/><image width=\"64\" height=\"64\" "
                       "xlink:href=\"DISK/fifo\"/></svg>")
            .replace(QStringLiteral("DISK"), disk.path())
            .toUtf8();
    // The folder is already in the SVG before encoding, as the replacement on the next line cannot
    // reach into base64. The search respects case, so the "svg" of the media type is left alone.
    html.replace(QStringLiteral("SVG"), QString::fromLatin1(svg.toBase64()));
    viewer->browser()->setHtml(html.replace(QStringLiteral("DISK"), disk.path()));
    // This paints the page, so it belongs inside the measured time and has to come before the
    // watch is stopped.
    const int redPixels = pixelsOf(viewer->browser(), qRgb(255, 0, 0));
    const qint64 ms = clock.elapsed();
#ifndef Q_OS_WIN
    // No check may stand between start and wait: a failing one returns from the test, and
    // destroying a QThread that still runs aborts the program.
    watch.stop = true;
    watch.wait();
    // Read only after wait, when the thread can no longer set it.
    QVERIFY2(!watch.opened, "the FIFO was opened");
#endif

    QVERIFY(pageText(viewer).contains(QStringLiteral("本文")));
    QCOMPARE(redPixels, 0);
    QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
}

void TestHelpViewer::missingFileIsReported()
{
    // An empty folder as current directory makes sure that the bare name finds nothing.
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    const Message message =
        messageShownBy([&] { zuvka::showHelp(QStringLiteral("zuvka.chm"), owner_.get()); });
    QCOMPARE(
        message.text,
        QStringLiteral("ヘルプファイル「zuvka.chm」を開けません。\nファイルが見つかりません。"));
    // The box has to belong to the window that asked for help.
    QCOMPARE(message.parent, owner_.get());
    QVERIFY(viewers().isEmpty());
    QVERIFY(owner_->isVisible());
}

void TestHelpViewer::damagedFileIsReported_data()
{
    QFile good(fixtureDir + QStringLiteral("/fixture.chm"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(1234);
    QByteArray noise(16 * 1024, '\0');
    for (char& c : noise)
        c = char(random.bounded(256));

    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("cut to half") << bytes.left(bytes.size() / 2);
    QTest::addRow("cut to 100 bytes") << bytes.left(100);
    QTest::addRow("random bytes") << noise;
    // Keeps the first 0x60 = 96 bytes of the good file and puts 16 KiB of noise behind them.
    QTest::addRow("good header, random rest") << bytes.left(0x60) + noise;
    QTest::addRow("empty") << QByteArray();
}

void TestHelpViewer::damagedFileIsReported()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("damaged.chm")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what is still buffered, so showHelp reads the whole file.
    file.close();
    QDir::setCurrent(dir.path());

    const Message message =
        messageShownBy([&] { zuvka::showHelp(QStringLiteral("damaged.chm"), owner_.get()); });
    QVERIFY2(
        message.text.startsWith(QStringLiteral("ヘルプファイル「damaged.chm」を開けません。\n")),
        qPrintable(message.text));
    // section(u'\n', 1) is everything after the first line break, the place where the reason
    // stands.
    QVERIFY(!message.text.section(u'\n', 1).isEmpty()); // and says why
    QVERIFY(viewers().isEmpty());
}

void TestHelpViewer::keepsOneWindow()
{
    HelpViewer* first = openFixture();
    QVERIFY(first);
    // Leaving the start page makes the old window distinguishable from a new one, which would open
    // at /start.html.
    clickLink(first->browser(), QStringLiteral("二ページ目へ"));

    // Asking again raises the same window, where the learner left it.
    QCOMPARE(openFixture(), first);
    QCOMPARE(first->currentPage(), QStringLiteral("/sub/page2.html"));

    // Another file replaces it.
    HelpViewer* other = openFixture(QStringLiteral("bare.chm"));
    QVERIFY(other);
    QCOMPARE(other->currentPage(), QStringLiteral("/index.html"));

    // Once closed, the next request opens a fresh window.
    other->close();
    // A deferred delete waits for the event loop, which the test does not return to; this carries
    // it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(viewers().isEmpty());
    HelpViewer* fresh = openFixture();
    QVERIFY(fresh);
    QCOMPARE(fresh->currentPage(), QStringLiteral("/start.html"));
}

void TestHelpViewer::pagesShowAsWritten_data()
{
    QTest::addColumn<QString>("file");
    // If the variable is not set, the path becomes "/zuvka.chm" and the test fails when it opens
    // the file.
    QTest::addRow("shipped help") << qEnvironmentVariable("ZUVKA_RUNTIME_DIR") + "/zuvka.chm";
    QTest::addRow("test file") << fixtureDir + QStringLiteral("/fixture.chm");
}

namespace {

QImage drawn(QTextDocument& document)
{
    // The same fixed width for both documents gives the same line breaks, so their images can be
    // compared pixel by pixel.
    document.setTextWidth(530);
    // The height may have a fraction that int() cuts off; the extra row covers it, so 812.4 gives
    // 813.
    QImage image(530, int(document.size().height()) + 1, QImage::Format_RGB32);
    // A new QImage has undefined contents, which would make equal pages differ.
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

} // namespace

// Every page of these files, cleaned for Qt, is the document its HTML as
// written makes, and is drawn alike.
void TestHelpViewer::pagesShowAsWritten()
{
    QFETCH(QString, file);
    zuvka::ChmFile chm;
    QVERIFY2(chm.open(file), qPrintable(chm.errorString()));
    // Declared after the file it is built on and before the documents built on it, so that
    // destruction runs the other way round.
    zuvka::HelpResources resources(chm);
    int pages = 0;
    for (const QString& path : chm.files()) {
        if (!path.endsWith(u".html"))
            continue;
        ++pages;
        const QUrl url = zuvka::HelpResources::urlFor(path);
        const QString cleaned = resources.page(url);
        zuvka::HelpDocument clean(resources);
        zuvka::HelpDocument written(resources);
        for (zuvka::HelpDocument* document : {&clean, &written})
            document->setBaseUrl(url.adjusted(QUrl::RemoveFilename));
        clean.setHtml(cleaned);
        // This side takes the page's bytes straight from the file and only decodes them, with no
        // cleaning.
        written.setHtml(zuvka::ChmFile::decodeHtml(chm.read(path)));
        // The HTML that Qt writes back compares the structure; the drawing below also covers what
        // that text does not hold, such as the pictures' pixels.
        QCOMPARE(clean.toHtml(), written.toHtml());
        QVERIFY2(drawn(clean) == drawn(written), qPrintable(path));
    }
    // Guards against passing with no pages, should the file list come back empty.
    QVERIFY(pages >= 3);
}

namespace {

// A picture of one colour packs into a short PNG however many pixels it has, so the rows can ask
// for large pictures with little markup.
QString pngData(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.data().toBase64());
}

// Depth 2 with "<b>" and "</b>" around "x" gives "<b><b>x</b></b>".
QString nested(const QString& open, const QString& close, int depth, const QString& inner)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

} // namespace

void TestHelpViewer::heavyPagesAreRefused_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("why"); // empty: shown
    const QString table = QStringLiteral("<table><tr><td>");
    const QString tableEnd = QStringLiteral("</td></tr></table>");
    // Six characters 20,000 times, 120,000 in all, with no word longer than two letters.
    const QString words = QStringLiteral("ab cd ").repeated(20000);
    const QString picture = "<img src=\"" + pngData(2000, 2000) + "\">";
    // Each table opens three elements, so 20 of them are 60 deep; the 4 of the next row are only
    // 12 deep.
    QTest::addRow("20 nested tables")
        << nested(table, tableEnd, 20, "x") << "表や段落の入れ子が深すぎます。";
    QTest::addRow("4 nested tables") << nested(table, tableEnd, 4, words.left(20000)) << "";
    // The next row shows the same text in a single table, so it is depth and length together that
    // are refused here.
    QTest::addRow("3 nested tables of 120,000 characters")
        << nested(table, tableEnd, 3, words) << "表や段落の入れ子が深すぎます。";
    QTest::addRow("one table of 120,000 characters") << nested(table, tableEnd, 1, words) << "";
    QTest::addRow("4,000 cells") << table + QStringLiteral("<td>x").repeated(4000) << "";
    // cleanPage alone accepts 10,000 elements, so paragraphs meet a tighter bound here.
    QTest::addRow("10,000 paragraphs")
        << QStringLiteral("<p>x").repeated(10000) << "ページが大きすぎます。";
    QTest::addRow("a word of 200,000 letters")
        << QString(200000, u'a') << "区切りのない長すぎる語があります。";
    QTest::addRow("a word of 10,000 letters") << QString(10000, u'a') << "";
    // With the spaces this is 1,800 × 101 = 181,800 characters. The next row is about as long,
    // 16,400 × 11 = 180,400, but has short words and is shown, so the length of the words counts
    // too.
    QTest::addRow("180,000 letters in words of 100")
        << (QString(100, u'a') + u' ').repeated(1800) << "ページが大きすぎます。";
    QTest::addRow("180,000 letters in words of 10")
        << (QString(10, u'a') + u' ').repeated(16400) << "";
    // Japanese breaks between any two characters.
    QTest::addRow("Japanese without a space")
        << QStringLiteral("水素は軽い。").repeated(30000) << "";
    // Tags do not break a word: the pieces join into one of 2,000 × 10 = 20,000 letters, twice the
    // length accepted above.
    QTest::addRow("a word in 2,000 pieces of bold and plain")
        << QStringLiteral("<b>aaaaa</b>aaaaa").repeated(2000)
        << "区切りのない長すぎる語があります。";
    QTest::addRow("a picture of 9 million pixels is left out")
        << "<img src=\"" + pngData(3000, 3000) + "\">"
        << "";
    // 16 million pixels pass and the 20 million of the next row do not. The same picture is
    // counted each time it appears.
    QTest::addRow("four pictures of 4 million pixels") << picture.repeated(4) << "";
    QTest::addRow("five pictures of 4 million pixels")
        << picture.repeated(5) << "絵が多すぎるか、大きすぎます。";
}

// A page that Qt would take too long to lay out or draw is refused before Qt
// lays it out, with the reason.
void TestHelpViewer::heavyPagesAreRefused()
{
    QFETCH(QString, html);
    QFETCH(QString, why);
    zuvka::ChmFile chm;
    QVERIFY(chm.open(fixtureDir + QStringLiteral("/fixture.chm")));
    zuvka::HelpResources resources(chm);
    // The address only names the page in the refusal, which shows it without the leading slash as
    // sub/page.html.
    const QString shown = resources.page(html, QUrl(QStringLiteral("chm:/sub/page.html")));
    // Cleaning may rewrite the tags, so a shown page is only checked for its length. A refusal has
    // fewer than 100 characters, far below half of any page that these rows expect to be shown.
    if (why.isEmpty())
        QVERIFY2(shown.size() >= html.size() / 2, qPrintable(shown.left(200)));
    else
        QCOMPARE(shown, "<html><body><p>ページ「sub/page.html」は表示できません。" + why +
                            "</p></body></html>");
}

// What is copied from a page is its text alone: Qt's rich copy would write
// the page's pictures out, and read those it cannot find from the disk.
void TestHelpViewer::copiesPlainText()
{
    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    viewer->browser()->selectAll();
    viewer->browser()->copy();
    // The clipboard owns this object, and it may become invalid once the event loop runs again, so
    // it is examined at once.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    // Comparing the whole list also fails if HTML or any other format is offered beside the plain
    // text.
    QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
    QVERIFY(copied->text().contains(QStringLiteral("これはテスト用のはじめのページです。")));
}

void TestHelpViewer::shippedHelpOpens()
{
    QDir::setCurrent(qEnvironmentVariable("ZUVKA_RUNTIME_DIR"));
    const Message message =
        messageShownBy([&] { zuvka::showHelp(QStringLiteral("zuvka.chm"), owner_.get()); });
    // Checked before the viewer is looked for, so that a file that does not open fails with the
    // text of its message box.
    QVERIFY2(message.text.isEmpty(), qPrintable(message.text));
    QCOMPARE(viewers().size(), 1);
    HelpViewer* viewer = viewers().first();
    QCOMPARE(viewer->windowTitle(), QStringLiteral("ソルメナ ヘルプ"));
    QCOMPARE(viewer->currentPage(), QStringLiteral("/index.html"));
    QCOMPARE(viewer->browser()->documentTitle(), QStringLiteral("ソルメナ ヘルプ"));
    QVERIFY(pageText(viewer).contains(QStringLiteral("６つの気体の性質を覚える")));

    QStringList captions;
    // Only the top level is listed, and its order has to match as well.
    for (int i = 0; i < viewer->contentsTree()->topLevelItemCount(); ++i)
        captions << viewer->contentsTree()->topLevelItem(i)->text(0);
    QCOMPARE(captions, (QStringList{"はじめに", "メインウィンドウ", "暗記練習", "４ヒントクイズ",
                                    "キーボードでの使い方"}));
}

// From the menu's call to the first page drawn, file read and taken apart
// included; a figure (run with -iterations N), not a check.
void TestHelpViewer::shippedHelpOpenTime()
{
    QDir::setCurrent(qEnvironmentVariable("ZUVKA_RUNTIME_DIR"));
    // The body may run several times. Each round deletes its viewer directly, because showHelp
    // would otherwise raise the window already open and the figure would leave out the loading.
    QBENCHMARK
    {
        zuvka::showHelp(QStringLiteral("zuvka.chm"), owner_.get());
        HelpViewer* viewer = viewers().value(0);
        QVERIFY(viewer);
        viewer->grab();
        delete viewer;
    }
}

// The viewer is a widget, so this needs the QApplication that QTEST_MAIN sets up.
QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
