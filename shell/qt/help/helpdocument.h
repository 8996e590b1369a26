#pragma once

#include <QHash>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace zuvka {

class ChmFile;

// The pages, style sheets and pictures of one help file, as a text document
// asks for them. Everything comes out of the file; what is not there, or
// cannot be shown, is answered with a value of its kind all the same (an
// empty style sheet, an empty picture, a message page), never with nothing:
// Qt would then look for it by its name on the disk.
//
//     HelpResources resources(chm);
//     HelpDocument document(resources);
//     document.setHtml(resources.page(url)); // what QTextBrowser does
class HelpResources {
public:
    explicit HelpResources(const ChmFile& chm) : chm_(chm) {}

    // The page at `url` ("chm:/page.html"), ready for Qt: cleaned of what
    // would make Qt's parser or layout take minutes, or a page saying why it
    // cannot be shown.
    QString page(const QUrl& url);
    // The same for a page's HTML that comes from `url`.
    QString page(const QString& html, const QUrl& url);
    // A resource of a QTextDocument::ResourceType, by its absolute address.
    // Each kind has its own answer for one address: Qt's own cache keeps one
    // per address, so a style sheet's text could come back for a picture.
    QVariant resource(int type, const QUrl& url);

    // The address of a page inside the file: "chm:/sub/page.html".
    static QUrl urlFor(const QString& local);
    // The path inside the file that `url` names, or empty for anything
    // outside it (http:, mailto:, file:, javascript: and the like).
    static QString pathOf(const QUrl& url);

private:
    QVariant load(int type, const QUrl& url) const;

    const ChmFile& chm_;
    QHash<std::pair<int, QUrl>, QVariant> cache_; // of the page being shown
};

// A text document whose resources all come from a HelpResources, by kind,
// and never from Qt's cache or loaders.
class HelpDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit HelpDocument(HelpResources& resources, QObject* parent = nullptr)
        : QTextDocument(parent), resources_(resources)
    {
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    HelpResources& resources_;
};

} // namespace zuvka
