#include "shell/qt/help/chmfile.h"

#include "gasdata/cp932.h"
#include "gasdata/regularfile.h"
#include "shell/qt/help/memorysystem.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <mspack.h>

namespace zuvka {

namespace {

// No page of a help file comes near this; a larger length is a damaged
// directory entry, and trusting it would mean a huge allocation.
constexpr qint64 maxObjectSize = 16 * 1024 * 1024;
// The whole file: the shipped one is some 18 KB.
constexpr qint64 maxFileSize = 64 * 1024 * 1024;

quint32 le16(const QByteArray& b, qsizetype at)
{
    return quint8(b[at]) | quint32(quint8(b[at + 1])) << 8;
}

quint32 le32(const QByteArray& b, qsizetype at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// chmcmd's slips in the headers it writes, which libmspack trusts: the
// second GUID of the file header (at 0x28) with the first's 0x10 where 0x11
// belongs, which makes libmspack refuse the file, and a first listing chunk
// of 1 once the directory spans several chunks, which makes it skip chunk 0
// and the objects listed there. libmspack reads every chunk from the first
// on and passes over index chunks, so 0 is right for any file.
void mendChmcmdHeaders(QByteArray& bytes)
{
    static const QByteArray chmcmdGuid = QByteArray::fromHex("10fd017caa7bd0119e0c00a0c922e6ec");
    if (bytes.size() < 0x60)
        return;
    if (bytes.mid(0x28, 16) == chmcmdGuid)
        bytes[0x28] = '\x11';
    // The directory header: its offset is the 64-bit word at 0x48, its
    // first listing chunk the word at 0x20 in it.
    const quint64 directory = le32(bytes, 0x48) | quint64(le32(bytes, 0x4C)) << 32;
    if (directory <= quint64(bytes.size() - 0x24) && bytes.mid(qsizetype(directory), 4) == "ITSP")
        bytes.replace(qsizetype(directory) + 0x20, 4, QByteArray(4, '\0'));
}

// The NUL-terminated string at `at`, or empty when `at` is out of range.
QByteArray cString(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at >= b.size())
        return {};
    const qsizetype end = b.indexOf('\0', at);
    return b.mid(at, end < 0 ? -1 : end - at);
}

// The part of a topic before its "#fragment". Object names such as
// "/#SYSTEM" start with '#' and are kept whole.
QString objectPath(const QString& topic)
{
    const qsizetype hash = topic.indexOf(u'#', 2);
    return hash < 0 ? topic : topic.left(hash);
}

bool isShiftJisName(const QByteArray& name)
{
    static const QByteArrayList names = {"shift_jis",  "shift-jis", "sjis",        "x-sjis",
                                         "ms_kanji",   "cp932",     "windows-31j", "csshiftjis",
                                         "x-ms-cp932", "ms932"};
    return names.contains(name);
}

QString decodeEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z]+);"));
    QString out;
    qsizetype last = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        char32_t code = 0;
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt();
        else if (name == u"amp")
            code = '&';
        else if (name == u"lt")
            code = '<';
        else if (name == u"gt")
            code = '>';
        else if (name == u"quot")
            code = '"';
        else if (name == u"apos")
            code = '\'';
        else if (name == u"nbsp")
            code = 0xA0;
        if (code > 0 && code <= 0x10FFFF)
            out += QString::fromUcs4(&code, 1);
        else
            out += m.captured(0);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

// libmspack's decompressor over the file's bytes, and the objects it found.
struct ChmFile::Reader {
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader()
    {
        if (chm)
            decompressor->close(decompressor, chm);
        if (decompressor)
            mspack_destroy_chm_decompressor(decompressor);
    }

    QByteArray bytes;
    MemorySystem system;
    mschm_decompressor* decompressor = nullptr;
    mschmd_header* chm = nullptr;
    QHash<QString, mschmd_file*> objects; // by the lower-case name
};

ChmFile::ChmFile() = default;
ChmFile::~ChmFile() = default;

bool ChmFile::open(const QString& path)
{
    close();
    path_ = path;
    const FileBytes file = readRegularFile(path, maxFileSize, Read::Whole);
    error_ = file.error;
    return file && openData(file.bytes);
}

bool ChmFile::openData(const QByteArray& bytes)
{
    close();
    auto reader = std::make_unique<Reader>();
    reader->bytes = bytes;
    mendChmcmdHeaders(reader->bytes);
    reader->system.input = &reader->bytes;
    int selftest = MSPACK_ERR_OK;
    MSPACK_SYS_SELFTEST(selftest);
    if (selftest == MSPACK_ERR_OK)
        reader->decompressor = mspack_create_chm_decompressor(&reader->system.base);
    if (reader->decompressor)
        reader->chm = reader->decompressor->open(reader->decompressor, MemorySystem::inputName);
    // libmspack shifts by the directory's quick-reference density when it
    // looks an object up, unchecked; real files have 2.
    if (!reader->chm || reader->chm->density > 16) {
        error_ = QStringLiteral("ヘルプファイルの形式ではないか、壊れています。");
        return false;
    }
    for (mschmd_file* f = reader->chm->files; f; f = f->next) {
        const QString name = QString::fromUtf8(f->filename);
        reader->objects.insert(name.toLower(), f);
        if (name.startsWith(u'/') && !name.endsWith(u'/') && !name.startsWith(u"/#") &&
            !name.startsWith(u"/$"))
            files_.append(name);
    }
    reader_ = std::move(reader);
    readSystem();

    QStringList topics{systemTopic_, windowsTopic()};
    topics << QStringLiteral("/index.html") << QStringLiteral("/index.htm")
           << QStringLiteral("/default.html") << QStringLiteral("/default.htm");
    topics.removeAll(QString());
    defaultTopic_ = firstExisting(topics);
    if (defaultTopic_.isEmpty())
        defaultTopic_ = topics.first();

    // A damaged file often still has its directory; the first page shows
    // whether its contents can really be read. One too large to read is
    // there all the same, and the viewer says so on its page.
    bool ok = isTooLarge(objectPath(defaultTopic_));
    if (!ok)
        read(objectPath(defaultTopic_), &ok);
    if (!ok) {
        const QString page = defaultTopic_.mid(1);
        close();
        error_ =
            QStringLiteral("ファイルが壊れているか、最初のページ「%1」がありません。").arg(page);
        return false;
    }

    QStringList sitemaps{systemContents_};
    if (!compiledName_.isEmpty())
        sitemaps << QStringLiteral("/%1.hhc").arg(compiledName_);
    for (const QString& file : std::as_const(files_)) {
        if (file.endsWith(u".hhc", Qt::CaseInsensitive))
            sitemaps << file;
    }
    sitemaps.removeAll(QString());
    contentsFile_ = firstExisting(sitemaps);
    return true;
}

void ChmFile::close()
{
    reader_.reset();
    error_.clear();
    files_.clear();
    title_.clear();
    defaultTopic_.clear();
    contentsFile_.clear();
    systemContents_.clear();
    systemTopic_.clear();
    compiledName_.clear();
}

bool ChmFile::contains(const QString& path) const
{
    return reader_ && reader_->objects.contains(path.toLower());
}

bool ChmFile::isTooLarge(const QString& path) const
{
    const mschmd_file* file = reader_ ? reader_->objects.value(path.toLower()) : nullptr;
    return file && file->length > maxObjectSize;
}

QByteArray ChmFile::read(const QString& path, bool* ok) const
{
    if (ok)
        *ok = false;
    mschmd_file* file = reader_ ? reader_->objects.value(path.toLower()) : nullptr;
    if (!file || file->length < 0 || file->length > maxObjectSize)
        return {};
    QByteArray data;
    data.reserve(qsizetype(file->length));
    reader_->system.output = &data;
    reader_->system.outputLimit = file->length;
    const int result =
        reader_->decompressor->extract(reader_->decompressor, file, MemorySystem::outputName);
    reader_->system.output = nullptr;
    if (result != MSPACK_ERR_OK || data.size() != file->length)
        return {};
    if (ok)
        *ok = true;
    return data;
}

QList<ChmTopic> ChmFile::contents() const
{
    bool ok = false;
    const QByteArray sitemap = read(contentsFile_, &ok);
    return ok ? parseSitemap(decodeHtml(sitemap)) : QList<ChmTopic>{};
}

void ChmFile::readSystem()
{
    // A version word, then records of a 16-bit code, a 16-bit length and
    // that many bytes.
    const QByteArray sys = read(QStringLiteral("/#SYSTEM"));
    qsizetype at = 4;
    while (at + 4 <= sys.size()) {
        const quint32 code = le16(sys, at);
        const qsizetype length = le16(sys, at + 2);
        at += 4;
        if (at + length > sys.size())
            break;
        const QByteArray value = cString(sys.mid(at, length), 0);
        at += length;
        switch (code) {
        case 0:
            systemContents_ = normalisePath(decodeText(value));
            break;
        case 2:
            systemTopic_ = normalisePath(decodeText(value));
            break;
        case 3:
            title_ = decodeText(value).trimmed();
            break;
        case 6:
            compiledName_ = decodeText(value).trimmed();
            break;
        default:
            break;
        }
    }
}

QString ChmFile::windowsTopic() const
{
    // A count and an entry size, then the window types; the first type's
    // words at 0x68 and 0x6C are offsets into #STRINGS of its default and
    // home pages.
    const QByteArray windows = read(QStringLiteral("/#WINDOWS"));
    if (windows.size() < 8 || le32(windows, 0) == 0)
        return {};
    const qsizetype entry = 8;
    const qsizetype size = le32(windows, 4);
    if (size < 0x70 || entry + size > windows.size())
        return {};
    const QByteArray strings = read(QStringLiteral("/#STRINGS"));
    for (const qsizetype field : {0x68, 0x6C}) {
        const QByteArray page = cString(strings, le32(windows, entry + field));
        if (!page.isEmpty())
            return normalisePath(decodeText(page));
    }
    return {};
}

QString ChmFile::firstExisting(const QStringList& candidates) const
{
    for (const QString& candidate : candidates) {
        if (contains(objectPath(candidate)))
            return candidate;
    }
    return {};
}

QString ChmFile::normalisePath(const QString& local)
{
    QString path = local.trimmed();
    if (path.isEmpty())
        return {};
    const qsizetype store = path.indexOf(u"::");
    if (store >= 0)
        path = path.mid(store + 2);
    path.replace(u'\\', u'/');
    QString fragment;
    const qsizetype hash = path.indexOf(u'#');
    if (hash >= 0) {
        fragment = path.mid(hash);
        path.truncate(hash);
    }
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return QDir::cleanPath(path) + fragment;
}

QString ChmFile::decodeHtml(const QByteArray& bytes)
{
    static const QRegularExpression charset(
        QString::fromLatin1(R"(charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = charset.match(QString::fromLatin1(bytes.left(2048)));
    if (m.hasMatch()) {
        const QByteArray name = m.captured(1).toLatin1().toLower();
        if (isShiftJisName(name))
            return decodeCp932(bytes);
        QStringDecoder declared(name.constData());
        if (declared.isValid())
            return declared.decode(bytes);
    }
    return decodeText(bytes);
}

QString ChmFile::decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? decodeCp932(bytes) : text;
}

QList<ChmTopic> ChmFile::parseSitemap(const QString& html)
{
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(
        QString::fromLatin1(R"(<\s*(/?)\s*([A-Za-z]+)((?:[^>"']|"[^"]*"|'[^']*')*)>)"));
    static const QRegularExpression attribute(QString::fromLatin1(
        R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))?)re"));

    QList<ChmTopic> roots;
    // The list that new entries go to, innermost last. Only the last list
    // grows while deeper ones are open, so the pointers stay valid.
    QList<QList<ChmTopic>*> open{&roots};
    bool inObject = false;
    ChmTopic entry;

    QString text = html;
    text.remove(comment);
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const bool closing = !m.capturedView(1).isEmpty();
        const QString name = m.captured(2).toLower();
        QHash<QString, QString> attrs;
        for (auto a = attribute.globalMatch(m.capturedView(3)); a.hasNext();) {
            const auto am = a.next();
            QString value = am.captured(2) + am.captured(3) + am.captured(4);
            attrs.insert(am.captured(1).toLower(), decodeEntities(value));
        }

        if (name == u"ul") {
            if (!closing) {
                QList<ChmTopic>* current = open.last();
                // A list with no entry before it belongs to the enclosing
                // list, and so does one nested deeper than anyone reads.
                const bool flat = current->isEmpty() || open.size() > maxContentsDepth;
                open.append(flat ? current : &current->last().children);
            } else if (open.size() > 1) {
                open.removeLast();
            }
        } else if (name == u"object") {
            if (closing && inObject) {
                if (!entry.name.isEmpty() || !entry.local.isEmpty())
                    open.last()->append(entry);
                inObject = false;
            } else if (!closing) {
                inObject = attrs.value(QStringLiteral("type"))
                               .compare(u"text/sitemap", Qt::CaseInsensitive) == 0;
                entry = {};
            }
        } else if (name == u"param" && inObject) {
            const QString key = attrs.value(QStringLiteral("name")).toLower();
            const QString value = attrs.value(QStringLiteral("value"));
            if (key == u"name" && entry.name.isEmpty())
                entry.name = value.trimmed();
            else if (key == u"local" && entry.local.isEmpty())
                entry.local = normalisePath(value);
        }
    }
    return roots;
}

} // namespace zuvka
