#pragma once

#include <QTextBrowser>
#include <QWidget>

#include <memory>

class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zuvka {

class ChmFile;
struct ChmTopic;

// Shows the pages of one help file. Everything it loads (pages, style
// sheets, images) comes out of that file; nothing is fetched from the
// disk or the network.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(const ChmFile& chm, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

    // The address of a page inside the file: "chm:/sub/page.html".
    static QUrl urlFor(const QString& local);
    // The path inside the file that `url` names, or empty for anything
    // outside it (http:, mailto:, file:, javascript: and the like).
    static QString pathOf(const QUrl& url);

private:
    const ChmFile& chm_;
};

// The help window: back and forward buttons, the file's contents when it has
// them, the page, and a status line.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // `chm` is already open.
    explicit HelpViewer(std::unique_ptr<ChmFile> chm, QWidget* owner = nullptr);
    ~HelpViewer() override;

    QString filePath() const;
    HelpBrowser* browser() const { return browser_; }
    QTreeWidget* contentsTree() const { return contents_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QString statusText() const;
    // The path of the page shown, as "/index.html".
    QString currentPage() const;

    // What a click on a link does: pages of the file open, anything else
    // is refused with a note in the status line.
    void followLink(const QUrl& url);
    void showPage(const QString& local);

private:
    void addTopics(const QList<ChmTopic>& topics, QTreeWidgetItem* parent);
    void markContents(const QUrl& url);

    std::unique_ptr<ChmFile> chm_;
    HelpBrowser* browser_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QStatusBar* status_ = nullptr;
};

} // namespace zuvka
