#include "shell/qt/help/helpviewer.h"
#include "shell/qt/help/showhelp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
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

const QString fixtureDir = QStringLiteral(ZUVKA_HELP_FIXTURES);

QList<HelpViewer*> viewers()
{
    QList<HelpViewer*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = qobject_cast<HelpViewer*>(w))
            found << v;
    }
    return found;
}

struct Message {
    QString text;
    QWidget* parent = nullptr;
};

// Runs `action`, answering the message box it shows (if any) and returning
// what the box said.
Message messageShownBy(const std::function<void()>& action)
{
    Message message;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                message = {box->text(), box->parentWidget()};
                box->done(QMessageBox::Ok);
                return;
            }
        }
    });
    timer.start();
    action();
    return message;
}

// Clicks the link whose text is `text`, as the learner would.
void clickLink(QTextBrowser* browser, const QString& text)
{
    const QTextCursor found = browser->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor inside(browser->document());
    inside.setPosition(found.selectionStart() + 1);
    browser->ensureCursorVisible();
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
    void shippedHelpOpens();
    void shippedHelpOpenTime();

private:
    HelpViewer* openFixture(const QString& name = QStringLiteral("fixture.chm"));

    std::unique_ptr<QWidget> owner_;
    QString startDir_;
};

void TestHelpViewer::init()
{
    startDir_ = QDir::currentPath();
    owner_ = std::make_unique<QWidget>();
    owner_->resize(300, 200);
    owner_->show();
}

void TestHelpViewer::cleanup()
{
    owner_.reset(); // takes its viewer with it
    QDir::setCurrent(startDir_);
    QVERIFY(viewers().isEmpty());
}

HelpViewer* TestHelpViewer::openFixture(const QString& name)
{
    // The name goes in bare, as the program passes it.
    QDir::setCurrent(fixtureDir);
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
    QCOMPARE(body.charFormat().foreground().color(), QColor(0x00, 0x00, 0x80));
    // ...and so did the picture, which is drawn: 16 × 16 red pixels.
    const QImage shot = viewer->browser()->viewport()->grab().toImage();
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
    QCOMPARE(picture.size(), QSize(16, 16));
    QVERIFY(viewer->backButton()->isEnabled());

    QTest::mouseClick(viewer->backButton(), Qt::LeftButton);
    QCOMPARE(viewer->currentPage(), QStringLiteral("/start.html"));
    QVERIFY(viewer->forwardButton()->isEnabled());
    QVERIFY(!viewer->backButton()->isEnabled());
    QTest::mouseClick(viewer->forwardButton(), Qt::LeftButton);
    QCOMPARE(viewer->currentPage(), QStringLiteral("/sub/page2.html"));

    clickLink(viewer->browser(), QStringLiteral("はじめに戻る"));
    QCOMPARE(viewer->currentPage(), QStringLiteral("/start.html"));
    QVERIFY(viewer->statusText().isEmpty());
}

void TestHelpViewer::contentsOpenPages()
{
    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTreeWidget* contents = viewer->contentsTree();
    QTreeWidgetItem* second = contents->topLevelItem(0)->child(0);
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
    const QString before = pageText(viewer);

    if (link.isEmpty())
        clickLink(viewer->browser(), QStringLiteral("外のページ"));
    else
        emit viewer->browser()->anchorClicked(QUrl(link));

    QCOMPARE(viewer->currentPage(), QStringLiteral("/start.html"));
    QCOMPARE(pageText(viewer), before);
    QCOMPARE(viewer->statusText(), QStringLiteral("外部のリンクは開きません。"));
    QVERIFY(!viewer->backButton()->isEnabled());
}

void TestHelpViewer::missingPageIsShownAsMissing()
{
    HelpViewer* viewer = openFixture();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    clickLink(viewer->browser(), QStringLiteral("ないページ"));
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
    const QImage shot = browser->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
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
    std::atomic<bool> stop = false;
    std::atomic<bool> opened = false;

protected:
    void run() override
    {
        while (!stop) {
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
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
    const QString rule = QStringLiteral("<p>本文</p>");
    QTest::addRow("absolute picture") << "<img src=\"DISK/red.png\">" + rule;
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
    QTest::addRow("FIFO picture") << "<img src=\"DISK/fifo\">" + rule;
    QTest::addRow("FIFO style sheet")
        << "<html><head><link rel=\"stylesheet\" href=\"DISK/fifo\"></head><body>" + rule;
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
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QVERIFY(red.save(disk.filePath(QStringLiteral("red.png"))));
    QFile css(disk.filePath(QStringLiteral("red.css")));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("p, td { color: #ff0000; background-color: #ff0000 }");
    css.close();
#ifdef Q_OS_WIN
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
    FifoWatch watch(fifo);
    watch.start();
#endif
    QElapsedTimer clock;
    clock.start();
    viewer->browser()->setHtml(html.replace(QStringLiteral("DISK"), disk.path()));
    const int redPixels = pixelsOf(viewer->browser(), qRgb(255, 0, 0));
    const qint64 ms = clock.elapsed();
#ifndef Q_OS_WIN
    watch.stop = true;
    watch.wait();
    QVERIFY2(!watch.opened, "the FIFO was opened");
#endif

    QVERIFY(pageText(viewer).contains(QStringLiteral("本文")));
    QCOMPARE(redPixels, 0);
    QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
}

void TestHelpViewer::missingFileIsReported()
{
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    const Message message =
        messageShownBy([&] { zuvka::showHelp(QStringLiteral("zuvka.chm"), owner_.get()); });
    QCOMPARE(
        message.text,
        QStringLiteral("ヘルプファイル「zuvka.chm」を開けません。\nファイルが見つかりません。"));
    QCOMPARE(message.parent, owner_.get());
    QVERIFY(viewers().isEmpty());
    QVERIFY(owner_->isVisible());
}

void TestHelpViewer::damagedFileIsReported_data()
{
    QFile good(fixtureDir + QStringLiteral("/fixture.chm"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    QRandomGenerator random(1234);
    QByteArray noise(16 * 1024, '\0');
    for (char& c : noise)
        c = char(random.bounded(256));

    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("cut to half") << bytes.left(bytes.size() / 2);
    QTest::addRow("cut to 100 bytes") << bytes.left(100);
    QTest::addRow("random bytes") << noise;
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
    file.close();
    QDir::setCurrent(dir.path());

    const Message message =
        messageShownBy([&] { zuvka::showHelp(QStringLiteral("damaged.chm"), owner_.get()); });
    QVERIFY2(
        message.text.startsWith(QStringLiteral("ヘルプファイル「damaged.chm」を開けません。\n")),
        qPrintable(message.text));
    QVERIFY(!message.text.section(u'\n', 1).isEmpty()); // and says why
    QVERIFY(viewers().isEmpty());
}

void TestHelpViewer::keepsOneWindow()
{
    HelpViewer* first = openFixture();
    QVERIFY(first);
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(viewers().isEmpty());
    HelpViewer* fresh = openFixture();
    QVERIFY(fresh);
    QCOMPARE(fresh->currentPage(), QStringLiteral("/start.html"));
}

void TestHelpViewer::shippedHelpOpens()
{
    QDir::setCurrent(qEnvironmentVariable("ZUVKA_RUNTIME_DIR"));
    const Message message =
        messageShownBy([&] { zuvka::showHelp(QStringLiteral("zuvka.chm"), owner_.get()); });
    QVERIFY2(message.text.isEmpty(), qPrintable(message.text));
    QCOMPARE(viewers().size(), 1);
    HelpViewer* viewer = viewers().first();
    QCOMPARE(viewer->windowTitle(), QStringLiteral("ソルメナ ヘルプ"));
    QCOMPARE(viewer->currentPage(), QStringLiteral("/index.html"));
    QCOMPARE(viewer->browser()->documentTitle(), QStringLiteral("ソルメナ ヘルプ"));
    QVERIFY(pageText(viewer).contains(QStringLiteral("６つの気体の性質を覚える")));

    QStringList captions;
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
    QBENCHMARK
    {
        zuvka::showHelp(QStringLiteral("zuvka.chm"), owner_.get());
        HelpViewer* viewer = viewers().value(0);
        QVERIFY(viewer);
        viewer->grab();
        delete viewer;
    }
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
