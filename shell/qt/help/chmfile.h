#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace zuvka {

// One entry of a help file's contents: a caption and the page it opens
// ("/page.html", possibly with a "#fragment"; empty for a bare heading).
struct ChmTopic {
    QString name;
    QString local;
    QList<ChmTopic> children;
};

// A compiled HTML Help file, read whole into memory and taken apart by
// libmspack, which writes every object into memory too: nothing but the file
// itself is read, and nothing is written. Paths inside the file are absolute
// ("/index.html") and compared without regard to case, as the format does.
class ChmFile {
public:
    ChmFile();
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Opens `path`; on failure errorString() says why, in Japanese. Anything
    // but a regular file is refused without being opened for reading.
    bool open(const QString& path);
    // The same for a file's bytes already in memory.
    bool openData(const QByteArray& bytes);
    void close();
    bool isOpen() const { return reader_ != nullptr; }
    QString errorString() const { return error_; }
    QString filePath() const { return path_; }

    // Every ordinary object of the file (no "#SYSTEM" or "::DataSpace").
    QStringList files() const { return files_; }
    bool contains(const QString& path) const;
    // The object's bytes; `ok` is false when it is missing, unreadable or
    // too large to be read.
    QByteArray read(const QString& path, bool* ok = nullptr) const;
    // Whether the object is there but larger than anything read is allowed
    // to be.
    bool isTooLarge(const QString& path) const;

    // The caption the file gives itself, or empty.
    QString title() const { return title_; }
    // The page the file opens at.
    QString defaultTopic() const { return defaultTopic_; }
    // The sitemap file of the contents, or empty when there is none.
    QString contentsFile() const { return contentsFile_; }
    QList<ChmTopic> contents() const;

    // "page.html", "\sub\page.html" or "ms-its:x.chm::/page.html" as "/page.html".
    static QString normalisePath(const QString& local);
    // Decodes an HTML page (or sitemap) by the charset its meta element
    // declares; without one, UTF-8 if the bytes are valid UTF-8, else CP932.
    static QString decodeHtml(const QByteArray& bytes);
    // Text from the file's own tables: UTF-8 if valid, else CP932.
    static QString decodeText(const QByteArray& bytes);
    // Lists nested deeper than maxContentsDepth are read as part of the
    // list at that depth.
    static QList<ChmTopic> parseSitemap(const QString& html);
    static constexpr int maxContentsDepth = 16;

private:
    struct Reader;

    void readSystem();
    QString windowsTopic() const;
    QString firstExisting(const QStringList& candidates) const;

    std::unique_ptr<Reader> reader_;
    QString path_;
    QString error_;
    QStringList files_;
    QString title_;
    QString defaultTopic_;
    QString contentsFile_;
    QString systemContents_;
    QString systemTopic_;
    QString compiledName_;
};

} // namespace zuvka
