#pragma once

#include <QTextBrowser>
#include <QWidget>

#include <memory>

class QMimeData;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zuvka {

class ChmFile;
class HelpResources;
struct ChmTopic;

// Shows the pages of one help file. Everything it loads (pages, style
// sheets, images) comes out of that file; nothing is fetched from the disk
// or the network.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(const ChmFile& chm, QWidget* parent = nullptr);
    ~HelpBrowser() override;

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    // Plain text only: Qt's rich copy reads the pictures in it from the disk
    // by their names.
    QMimeData* createMimeDataFromSelection() const override;

private:
    std::unique_ptr<HelpResources> resources_;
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
