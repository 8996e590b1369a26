#include "shell/qt/help/helpdocument.h"

#include "shell/qt/help/chmfile.h"
#include "shell/qt/help/cleanpage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace zuvka {

namespace {

const QString scheme = QStringLiteral("chm");

// Qt lays out the text of a table cell twice over for every table around
// it, and spends on every block some 40 characters' time: a page may weigh
// this much, in characters, which Qt lays out in some 200 ms.
constexpr qint64 maxWeight = 400000;
constexpr qint64 blockWeight = 40;
// A page over its weight with a run this long in it is refused for the run.
constexpr qsizetype longWord = 1000;
// A picture is drawn from a copy made for every paint; a screenshot of a
// desktop at twice the usual scale is some 8 million pixels.
constexpr qint64 maxPicturePixels = 8 * 1000 * 1000;
constexpr qint64 maxPagePixels = 16 * 1000 * 1000;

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

// The bytes of a "data:" address.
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

// A picture in one of the formats help files hold, told by its first bytes
// and decoded by that format's reader alone: given any bytes, Qt would try
// every image plugin on the system, SVG among them, which reads the files
// its pictures name from the disk.
QImage decodePicture(const QByteArray& bytes)
{
    const char* format = nullptr;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (bytes.startsWith("\xff\xd8\xff"))
        format = "jpeg";
    else if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        format = "gif";
    else if (bytes.startsWith("BM"))
        format = "bmp";
    if (!format)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > maxPicturePixels)
        return {};
    return reader.read();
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

// What laying out `text` costs, in characters. Qt lays a line out the
// more slowly the longer the runs with nowhere to break it (measured, for
// the same text in runs of 20 to 300 letters: as the square root of their
// length), so a run weighs its length times the square root of its length
// in twenties. `longest` is the longest run.
qint64 textWeight(const QString& text, qsizetype& longest)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qint64 weight = 0;
    qsizetype last = 0;
    while (breaks.toNextBoundary() >= 0) {
        const qsizetype run = breaks.position() - last;
        last = breaks.position();
        longest = qMax(longest, run);
        weight += run <= 20 ? run : qint64(double(run) * std::sqrt(double(run) / 20));
    }
    return weight;
}

int tablesAround(const QTextBlock& block)
{
    int tables = 0;
    for (QTextFrame* frame = QTextCursor(block).currentFrame(); frame; frame = frame->parentFrame())
        tables += qobject_cast<QTextTable*>(frame) != nullptr;
    return tables;
}

// What stands in the way of laying out and drawing a parsed page, if anything.
PageFault weigh(QTextDocument& page)
{
    qint64 weight = 0;
    int deepest = 0;
    qsizetype longest = 0;
    qint64 pixels = 0;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        const int tables = tablesAround(block);
        deepest = qMax(deepest, tables);
        const qint64 own = textWeight(block.text(), longest) + blockWeight;
        weight += tables < 32 ? own << tables : maxWeight + 1;
        if (weight > maxWeight) {
            if (deepest > 1)
                return PageFault::TooDeep;
            return longest > longWord ? PageFault::LongWord : PageFault::TooLarge;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat())
                continue;
            const QImage picture =
                page.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                    .value<QImage>();
            pixels += qint64(picture.width()) * picture.height() * fragment.length();
            if (pixels > maxPagePixels)
                return PageFault::TooManyPictures;
        }
    }
    return PageFault::None;
}

} // namespace

namespace {

QString cannotShow(const QUrl& url, PageFault fault)
{
    return messagePage(QStringLiteral("ページ「%1」は表示できません。%2")
                           .arg(HelpResources::pathOf(url).mid(1), pageFaultText(fault)));
}

} // namespace

QString HelpResources::page(const QUrl& url)
{
    const QString path = pathOf(url);
    if (path.isEmpty())
        return messagePage(QStringLiteral("外部のリンクは開きません。"));
    if (chm_.isTooLarge(path))
        return cannotShow(url, PageFault::TooLarge);
    bool ok = false;
    const QByteArray bytes = chm_.read(path, &ok);
    if (!ok)
        return messagePage(
            QStringLiteral("ページ「%1」は、このヘルプファイルにありません。").arg(path.mid(1)));
    if (isImagePath(path))
        return QStringLiteral("<html><body><img src=\"%1\"></body></html>")
            .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped());
    return page(ChmFile::decodeHtml(bytes), url);
}

QString HelpResources::page(const QString& html, const QUrl& url)
{
    cache_.clear();
    const CleanPage clean = cleanPage(html);
    if (clean.fault != PageFault::None)
        return cannotShow(url, clean.fault);
    // Parsed, not laid out: a parse of the cleaned page is quick, and shows
    // the page as Qt will lay it out, style sheets and all.
    HelpDocument parsed(*this);
    parsed.setBaseUrl(url.adjusted(QUrl::RemoveFilename | QUrl::RemoveFragment));
    parsed.setHtml(clean.html);
    const PageFault fault = weigh(parsed);
    if (fault != PageFault::None)
        return cannotShow(url, fault);
    return clean.html;
}

QVariant HelpResources::resource(int type, const QUrl& url)
{
    const std::pair key{type, url};
    const auto found = cache_.constFind(key);
    if (found != cache_.constEnd())
        return *found;
    QVariant value = load(type, url);
    cache_.insert(key, value);
    return value;
}

QVariant HelpResources::load(int type, const QUrl& url) const
{
    bool ok = false;
    QByteArray bytes;
    const QString path = pathOf(url);
    if (url.scheme().compare(u"data", Qt::CaseInsensitive) == 0) {
        bytes = dataUrlBytes(url);
        ok = true;
    } else if (!path.isEmpty()) {
        bytes = chm_.read(path, &ok);
    }

    switch (type) {
    case QTextDocument::StyleSheetResource:
        return ok ? ChmFile::decodeText(bytes) : QStringLiteral("");
    case QTextDocument::ImageResource: {
        const QImage image = ok ? decodePicture(bytes) : QImage();
        return image.isNull() ? noPicture() : image;
    }
    default:
        return QByteArray("");
    }
}

QUrl HelpResources::urlFor(const QString& local)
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

QString HelpResources::pathOf(const QUrl& url)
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

QVariant HelpDocument::loadResource(int type, const QUrl& name)
{
    // Qt has resolved `name` against the base address, when it has one.
    const QUrl url =
        name.isRelative() ? HelpResources::urlFor(QStringLiteral("/")).resolved(name) : name;
    if (type == QTextDocument::HtmlResource)
        return resources_.page(url);
    return resources_.resource(type, url);
}

} // namespace zuvka
