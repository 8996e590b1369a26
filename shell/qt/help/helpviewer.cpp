#include "shell/qt/help/helpviewer.h"

#include "shell/qt/help/chmfile.h"

#include <QHBoxLayout>
#include <QImage>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace zuvka {

namespace {

const QString scheme = QStringLiteral("chm");
constexpr int localRole = Qt::UserRole;

QString messagePage(const QString& text)
{
    return QStringLiteral("<html><body><p>%1</p></body></html>").arg(text.toHtmlEscaped());
}

// What a picture that is not in the file, or cannot be read, shows: nothing.
// Never a null image: Qt's text image handler would then load the picture
// by its name itself, from the disk.
QImage noPicture()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The bytes of a "data:" address; Qt would decode one we left alone, but
// load a picture it cannot decode by its name.
QByteArray dataUrlBytes(const QUrl& url)
{
    const QByteArray whole = url.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = whole.indexOf(',');
    if (comma < 0)
        return {};
    QByteArray payload = QByteArray::fromPercentEncoding(whole.mid(comma + 1));
    if (whole.left(comma).endsWith(";base64"))
        return QByteArray::fromBase64(payload);
    return payload;
}

bool isImagePath(const QString& path)
{
    static const QStringList suffixes = {QStringLiteral(".png"), QStringLiteral(".gif"),
                                         QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                         QStringLiteral(".bmp")};
    for (const QString& suffix : suffixes) {
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

HelpBrowser::HelpBrowser(const ChmFile& chm, QWidget* parent) : QTextBrowser(parent), chm_(chm)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Every answer is a valid value of its kind, never an empty variant:
    // the document would then look for the name on the local disk.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    bool ok = false;
    QByteArray bytes;
    const QString path = pathOf(url);
    if (url.scheme().compare(u"data", Qt::CaseInsensitive) == 0) {
        bytes = dataUrlBytes(url);
        ok = true;
    } else if (!path.isEmpty()) {
        bytes = chm_.read(path, &ok);
    } else if (type == QTextDocument::HtmlResource) {
        return messagePage(QStringLiteral("外部のリンクは開きません。"));
    }

    switch (type) {
    case QTextDocument::HtmlResource:
        if (!ok)
            return messagePage(QStringLiteral("ページ「%1」は、このヘルプファイルにありません。")
                                   .arg(path.mid(1)));
        if (isImagePath(path))
            return QStringLiteral("<html><body><img src=\"%1\"></body></html>")
                .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped());
        return ChmFile::decodeHtml(bytes);
    case QTextDocument::StyleSheetResource:
        return ok ? ChmFile::decodeText(bytes) : QString();
    case QTextDocument::ImageResource: {
        QImage image;
        if (ok)
            image.loadFromData(bytes);
        return image.isNull() ? noPicture() : image;
    }
    default:
        return bytes;
    }
}

QUrl HelpBrowser::urlFor(const QString& local)
{
    const QString normal = ChmFile::normalisePath(local);
    const qsizetype hash = normal.indexOf(u'#');
    QUrl url;
    url.setScheme(scheme);
    url.setPath(hash < 0 ? normal : normal.left(hash), QUrl::DecodedMode);
    if (hash >= 0)
        url.setFragment(normal.mid(hash + 1), QUrl::DecodedMode);
    return url;
}

QString HelpBrowser::pathOf(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    if (s == scheme)
        return ChmFile::normalisePath(url.path(QUrl::FullyDecoded));
    // Links written for the Windows viewer name the page after "::".
    if (s == u"ms-its" || s == u"mk" || s == u"its") {
        const QString whole = url.toString(QUrl::FullyDecoded | QUrl::RemoveFragment);
        if (whole.contains(u"::"))
            return ChmFile::normalisePath(whole);
    }
    return {};
}

HelpViewer::HelpViewer(std::unique_ptr<ChmFile> chm, QWidget* owner)
    : QWidget(owner, Qt::Window), chm_(std::move(chm))
{
    setWindowTitle(chm_->title().isEmpty() ? QStringLiteral("ソルメナ ヘルプ") : chm_->title());
    // The contents and buttons are read by a learner, not skimmed by a
    // developer: nothing smaller than 10 pt.
    QFont readable = font();
    if (readable.pointSizeF() < 10)
        readable.setPointSizeF(10);
    setFont(readable);

    back_ = new QToolButton(this);
    back_->setText(QStringLiteral("戻る"));
    back_->setToolTip(QStringLiteral("前のページに戻ります (Alt+←)"));
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setShortcut(QKeySequence::Back);
    forward_ = new QToolButton(this);
    forward_->setText(QStringLiteral("進む"));
    forward_->setToolTip(QStringLiteral("次のページに進みます (Alt+→)"));
    forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward_->setShortcut(QKeySequence::Forward);
    for (QToolButton* button : {back_, forward_}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setEnabled(false);
    }

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    contents_ = new QTreeWidget(splitter);
    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(true);
    QFont entries = contents_->font();
    entries.setPointSizeF(qMax(entries.pointSizeF(), 10.5));
    contents_->setFont(entries);
    browser_ = new HelpBrowser(*chm_, splitter);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({190, 530});
    splitter->setChildrenCollapsible(false);

    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(4, 2, 4, 2);
    tools->addWidget(back_);
    tools->addWidget(forward_);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);
    layout->addWidget(status_);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::markContents);
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, localRole).toString()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, localRole).toString()); });

    addTopics(chm_->contents(), nullptr);
    contents_->expandAll();
    contents_->setVisible(contents_->topLevelItemCount() > 0);

    resize(720, 520);
    browser_->setSource(HelpBrowser::urlFor(chm_->defaultTopic()), QTextDocument::HtmlResource);
    browser_->setFocus();
}

HelpViewer::~HelpViewer() = default;

QString HelpViewer::filePath() const
{
    return chm_->filePath();
}

QString HelpViewer::statusText() const
{
    return status_->currentMessage();
}

QString HelpViewer::currentPage() const
{
    return HelpBrowser::pathOf(browser_->source());
}

void HelpViewer::followLink(const QUrl& url)
{
    if (HelpBrowser::pathOf(url).isEmpty()) {
        status_->showMessage(QStringLiteral("外部のリンクは開きません。"), 8000);
        return;
    }
    status_->clearMessage();
    QUrl target = url;
    if (target.scheme() != u"chm") {
        target = HelpBrowser::urlFor(HelpBrowser::pathOf(url));
        target.setFragment(url.fragment());
    }
    browser_->setSource(target, QTextDocument::HtmlResource);
}

void HelpViewer::showPage(const QString& local)
{
    if (!local.isEmpty())
        followLink(HelpBrowser::urlFor(local));
}

void HelpViewer::addTopics(const QList<ChmTopic>& topics, QTreeWidgetItem* parent)
{
    for (const ChmTopic& topic : topics) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
        item->setText(0, topic.name.isEmpty() ? topic.local.mid(1) : topic.name);
        item->setData(0, localRole, topic.local);
        addTopics(topic.children, item);
    }
}

void HelpViewer::markContents(const QUrl& url)
{
    // The entry for this very place in the page if there is one, else the
    // first entry for the page.
    const QString page = HelpBrowser::pathOf(url);
    QTreeWidgetItem* best = nullptr;
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        const QUrl local = HelpBrowser::urlFor((*it)->data(0, localRole).toString());
        if (HelpBrowser::pathOf(local).compare(page, Qt::CaseInsensitive) != 0)
            continue;
        if (local.fragment() == url.fragment()) {
            best = *it;
            break;
        }
        if (!best)
            best = *it;
    }
    const QSignalBlocker blocker(contents_);
    if (best)
        contents_->setCurrentItem(best);
    else
        contents_->clearSelection();
}

} // namespace zuvka
