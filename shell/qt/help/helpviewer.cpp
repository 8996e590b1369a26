/*
 * Puts one help file in a window, with its topic tree beside the page. A clicked link and a chosen
 * topic both end in followLink, which either refuses the address or makes it the browser's source.
 * Setting the source makes the browser ask loadResource for the page and then for what the page
 * refers to, while sourceChanged leads to markContents, which moves the tree's highlight. Back and
 * forward skip followLink but change the source too, so the highlight follows them as well.
 */
#include "shell/qt/help/helpviewer.h"

#include "shell/qt/help/chmfile.h"
#include "shell/qt/help/helpdocument.h"

#include <QHBoxLayout>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace zuvka {

namespace {

// Holds a topic's path in its tree item: addTopics writes it, the click handlers and markContents
// read it.
constexpr int localRole = Qt::UserRole;

} // namespace

HelpBrowser::HelpBrowser(const ChmFile& chm, QWidget* parent)
    : QTextBrowser(parent), resources_(std::make_unique<HelpResources>(chm))
{
    // The document keeps a reference to the resources, so they have to exist by now; the
    // initializer list makes them.
    setDocument(new HelpDocument(*resources_, this));
    // A click then only emits anchorClicked, which leaves the decision to followLink.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

// Defined here, where HelpResources is a complete type, as the unique_ptr needs to delete it.
HelpBrowser::~HelpBrowser() = default;

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Relative names count from the current page: on "chm:/sub/page.html", "a.gif" becomes
    // "chm:/sub/a.gif".
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (type == QTextDocument::HtmlResource)
        return resources_->page(url);
    return resources_->resource(type, url);
}

QMimeData* HelpBrowser::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

HelpViewer::HelpViewer(std::unique_ptr<ChmFile> chm, QWidget* owner)
    : QWidget(owner, Qt::Window), chm_(std::move(chm))
{
    setWindowTitle(chm_->title().isEmpty() ? QStringLiteral("ソルメナ ヘルプ") : chm_->title());
    // The contents and buttons are read by a learner, not skimmed by a
    // developer: nothing smaller than 10 pt.
    QFont readable = font();
    // A font sized in pixels reports -1 here, so it is set to 10 points too.
    if (readable.pointSizeF() < 10)
        readable.setPointSizeF(10);
    setFont(readable);

    back_ = new QToolButton(this);
    back_->setText(QStringLiteral("戻る"));
    back_->setToolTip(QStringLiteral("前のページに戻ります (Alt+←)"));
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    // Has to follow setText, which replaces the shortcut with the text's mnemonic or clears it.
    back_->setShortcut(QKeySequence::Back);
    forward_ = new QToolButton(this);
    forward_->setText(QStringLiteral("進む"));
    forward_->setToolTip(QStringLiteral("次のページに進みます (Alt+→)"));
    forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward_->setShortcut(QKeySequence::Forward);
    for (QToolButton* button : {back_, forward_}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // Both start disabled, as there is no history yet; the browser's availability signals
        // switch them later.
        button->setEnabled(false);
    }

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    contents_ = new QTreeWidget(splitter);
    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(true);
    QFont entries = contents_->font();
    entries.setPointSizeF(qMax(entries.pointSizeF(), 10.5));
    contents_->setFont(entries);
    // Made after the tree, which gives it index 1 in the splitter: the stretch factor below sends
    // extra width to the page.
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
    // Activation covers the keyboard and the signal below a plain click; where one gesture sends
    // both, the same page is simply asked for twice.
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, localRole).toString()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, localRole).toString()); });

    addTopics(chm_->contents(), nullptr);
    contents_->expandAll();
    // A file without topics gives the page the whole width.
    contents_->setVisible(contents_->topLevelItemCount() > 0);

    resize(720, 520);
    // Comes after the connections and addTopics: the sourceChanged it causes runs markContents,
    // which can only find the first page's entry in a filled tree.
    browser_->setSource(HelpResources::urlFor(chm_->defaultTopic()), QTextDocument::HtmlResource);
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
    return HelpResources::pathOf(browser_->source());
}

void HelpViewer::followLink(const QUrl& url)
{
    // An empty path is the sign of an address outside the file; the page stays and the note goes
    // after eight seconds.
    if (HelpResources::pathOf(url).isEmpty()) {
        status_->showMessage(QStringLiteral("外部のリンクは開きません。"), 8000);
        return;
    }
    status_->clearMessage();
    QUrl target = url;
    // An address in another scheme that still names a page is rebuilt as a chm: one. Only the path
    // goes into urlFor, so the fragment is carried over separately, or the jump within the page
    // would be lost.
    if (target.scheme() != u"chm") {
        target = HelpResources::urlFor(HelpResources::pathOf(url));
        target.setFragment(url.fragment());
    }
    browser_->setSource(target, QTextDocument::HtmlResource);
}

void HelpViewer::showPage(const QString& local)
{
    // A topic may be a mere heading with no page; choosing it does nothing.
    if (!local.isEmpty())
        followLink(HelpResources::urlFor(local));
}

// Adds the topics in file order, each followed by its children through recursion. A null parent
// means the top level, and the tree owns the items.
void HelpViewer::addTopics(const QList<ChmTopic>& topics, QTreeWidgetItem* parent)
{
    for (const ChmTopic& topic : topics) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
        // A nameless topic shows its path without the first character: "/index.html" reads
        // "index.html".
        item->setText(0, topic.name.isEmpty() ? topic.local.mid(1) : topic.name);
        item->setData(0, localRole, topic.local);
        addTopics(topic.children, item);
    }
}

void HelpViewer::markContents(const QUrl& url)
{
    // The entry for this very place in the page if there is one, else the
    // first entry for the page.
    const QString page = HelpResources::pathOf(url);
    QTreeWidgetItem* best = nullptr;
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        const QUrl local = HelpResources::urlFor((*it)->data(0, localRole).toString());
        if (HelpResources::pathOf(local).compare(page, Qt::CaseInsensitive) != 0)
            continue;
        // Two empty fragments match as well. For "#b", an entry for the bare page is kept as
        // second best until one with "#b" ends the search.
        if (local.fragment() == url.fragment()) {
            best = *it;
            break;
        }
        if (!best)
            best = *it;
    }
    // Moving the highlight from here is not a user's choice, so the tree's signals stay quiet
    // meanwhile.
    const QSignalBlocker blocker(contents_);
    if (best)
        contents_->setCurrentItem(best);
    else
        contents_->clearSelection();
}

} // namespace zuvka
