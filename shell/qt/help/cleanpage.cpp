#include "shell/qt/help/cleanpage.h"

#include <QList>

#include <initializer_list>

namespace zuvka {

namespace {

// Qt's parser spends time on every element in proportion to its depth, and
// a page this deep and this long is parsed within some 50 ms on a desktop
// of 2020. A help page needs a depth of some 15 and a few hundred elements.
constexpr qsizetype maxDepth = 32;
constexpr qsizetype maxElements = 10000;
// Text and markup as written: checked here so that Qt never parses more.
// The laid-out page is weighed again (documentlimits.cpp).
constexpr qsizetype maxText = 400000;
constexpr qsizetype maxLength = 4 * 1024 * 1024;

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isLetter(c) || (c >= u'0' && c <= u'9');
}

bool isAttributeName(QStringView key)
{
    if (key.isEmpty() || !(isLetter(key[0]) || key[0] == u'_' || key[0] == u':'))
        return false;
    for (const QChar c : key) {
        if (!(isNameChar(c) || c == u'_' || c == u':' || c == u'.' || c == u'-'))
            return false;
    }
    return true;
}

// The elements Qt never gives children.
bool isVoid(QStringView name)
{
    return name == u"img" || name == u"br" || name == u"hr" || name == u"meta";
}

class Cleaner {
public:
    explicit Cleaner(QStringView in) : in_(in) { out_.reserve(in.size() + in.size() / 8); }

    CleanPage run();

private:
    struct Tag {
        QString name;
        QString attributes; // each as ` name="value"`
        bool closing = false;
        bool selfClosing = false;
        bool complete = false; // the page does not end inside it
    };

    // The tag at in_[at] == '<', or no name when it is none; `end` is
    // where the text goes on.
    Tag readTag(qsizetype at, qsizetype& end) const;
    // Makes Qt's moves for a new element; false when it has nowhere to go.
    bool place(const QString& name);
    qsizetype nearest(std::initializer_list<QStringView> names) const;
    void closeTo(qsizetype kept);

    QStringView in_;
    QString out_;
    QList<QString> open_; // the open elements, innermost last
};

CleanPage Cleaner::run()
{
    qsizetype text = 0;
    qsizetype elements = 0;
    qsizetype at = 0;
    const qsizetype n = in_.size();
    while (at < n) {
        if (out_.size() > maxLength || text > maxText)
            return {{}, PageFault::TooLarge};
        if (in_[at] != u'<') {
            qsizetype next = in_.indexOf(u'<', at);
            if (next < 0)
                next = n;
            out_ += in_.mid(at, next - at);
            text += next - at;
            at = next;
            continue;
        }
        const QStringView rest = in_.mid(at);
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            // As Qt reads them: a comment to its "-->", anything else to '>'.
            // A processing instruction (an XML declaration) Qt would take for
            // an element: it is left out.
            const bool comment = rest.startsWith(u"<!--");
            const qsizetype close = comment ? in_.indexOf(u"-->", at + 4) : in_.indexOf(u'>', at);
            const qsizetype end = close < 0 ? n : close + (comment ? 3 : 1);
            if (rest.startsWith(u"<!"))
                out_ += in_.mid(at, end - at);
            at = end;
            continue;
        }
        qsizetype end = at + 1;
        const Tag tag = readTag(at, end);
        at = end;
        if (tag.name.isEmpty()) {
            out_ += u"&lt;";
            ++text;
            continue;
        }
        if (!tag.complete)
            continue;
        if (tag.closing) {
            const qsizetype k = open_.lastIndexOf(tag.name);
            if (k >= 0)
                closeTo(k);
            continue;
        }
        if (!place(tag.name))
            continue;
        const bool opens = !isVoid(tag.name) && !tag.selfClosing;
        if (++elements > maxElements)
            return {{}, PageFault::TooLarge};
        if (opens && open_.size() >= maxDepth)
            return {{}, PageFault::TooDeep};
        out_ += u'<';
        out_ += tag.name;
        out_ += tag.attributes;
        out_ += tag.selfClosing ? QStringView(u"/>") : QStringView(u">");
        if (opens)
            open_.append(tag.name);
    }
    if (out_.size() > maxLength || text > maxText)
        return {{}, PageFault::TooLarge};
    return {out_, PageFault::None};
}

Cleaner::Tag Cleaner::readTag(qsizetype at, qsizetype& end) const
{
    const qsizetype n = in_.size();
    Tag tag;
    qsizetype p = at + 1;
    tag.closing = p < n && in_[p] == u'/';
    p += tag.closing;
    const qsizetype nameStart = p;
    if (p < n && isLetter(in_[p])) {
        while (p < n && isNameChar(in_[p]))
            ++p;
    }
    if (p == nameStart) {
        end = at + 1;
        return {};
    }
    tag.name = in_.mid(nameStart, p - nameStart).toString().toLower();

    while (p < n) {
        const QChar c = in_[p];
        if (c.isSpace()) {
            ++p;
        } else if (c == u'>') {
            end = p + 1;
            tag.complete = true;
            return tag;
        } else if (c == u'/') {
            if (p + 1 < n && in_[p + 1] == u'>') {
                tag.selfClosing = true;
                tag.complete = true;
                end = p + 2;
                return tag;
            }
            ++p;
        } else {
            const qsizetype keyStart = p;
            while (p < n && !in_[p].isSpace() && in_[p] != u'>' && in_[p] != u'/' && in_[p] != u'=')
                ++p;
            if (p == keyStart) { // a stray '='
                ++p;
                continue;
            }
            const QStringView key = in_.mid(keyStart, p - keyStart);
            qsizetype q = p;
            while (q < n && in_[q].isSpace())
                ++q;
            bool hasValue = false;
            QStringView value;
            if (q < n && in_[q] == u'=') {
                ++q;
                while (q < n && in_[q].isSpace())
                    ++q;
                hasValue = true;
                if (q < n && (in_[q] == u'"' || in_[q] == u'\'')) {
                    qsizetype close = in_.indexOf(in_[q], q + 1);
                    if (close < 0)
                        close = n;
                    value = in_.mid(q + 1, close - q - 1);
                    p = qMin(close + 1, n);
                } else {
                    const qsizetype valueStart = q;
                    while (q < n && !in_[q].isSpace() && in_[q] != u'>')
                        ++q;
                    value = in_.mid(valueStart, q - valueStart);
                    p = q;
                }
            }
            if (!isAttributeName(key))
                continue;
            tag.attributes += u' ' + key.toString().toLower();
            if (hasValue) {
                // Qt ends a value in double quotes at the next one, and
                // turns "&quot;" back into it.
                QString quoted = value.toString();
                quoted.replace(u'"', QStringLiteral("&quot;"));
                tag.attributes += QStringLiteral("=\"") + quoted + u'"';
            }
        }
    }
    end = n;
    return tag;
}

bool Cleaner::place(const QString& name)
{
    if (name == u"p") {
        // Qt would end an open paragraph when the elements since are inline,
        // and what is inline is the style sheets' to say: end it always.
        const qsizetype k = nearest({u"p"});
        if (k >= 0)
            closeTo(k);
    } else if (name == u"li") {
        if (!open_.isEmpty() && open_.last() == u"li")
            closeTo(open_.size() - 1);
    } else if (name == u"td" || name == u"th") {
        const qsizetype k = nearest({u"tr"});
        if (k < 0)
            return false;
        closeTo(k + 1);
    } else if (name == u"tr") {
        const qsizetype k = nearest({u"table", u"thead", u"tbody", u"tfoot"});
        if (k < 0)
            return false;
        closeTo(k + 1);
    } else if (name == u"thead" || name == u"tbody" || name == u"tfoot" || name == u"caption") {
        const qsizetype k = nearest({u"table"});
        if (k < 0)
            return false;
        closeTo(k + 1);
    } else if (name == u"dd" || name == u"dt") {
        const qsizetype k = nearest({u"dl"});
        if (k < 0)
            return false;
        closeTo(k + 1);
    } else if (name == u"body" || name == u"qt") { // Qt's old name for the body
        while (!open_.isEmpty() && open_.last() == u"head")
            closeTo(open_.size() - 1);
    }
    return true;
}

qsizetype Cleaner::nearest(std::initializer_list<QStringView> names) const
{
    for (qsizetype k = open_.size() - 1; k >= 0; --k) {
        for (const QStringView name : names) {
            if (open_[k] == name)
                return k;
        }
    }
    return -1;
}

// Closes the elements above the first `kept`, innermost first, each by
// name: Qt closes the innermost open element of that name.
void Cleaner::closeTo(qsizetype kept)
{
    while (open_.size() > kept) {
        out_ += u"</";
        out_ += open_.last();
        out_ += u'>';
        open_.removeLast();
    }
}

} // namespace

QString pageFaultText(PageFault fault)
{
    switch (fault) {
    case PageFault::None:
        break;
    case PageFault::TooLarge:
        return QStringLiteral("ページが大きすぎます。");
    case PageFault::TooDeep:
        return QStringLiteral("表や段落の入れ子が深すぎます。");
    case PageFault::LongWord:
        return QStringLiteral("区切りのない長すぎる語があります。");
    case PageFault::TooManyPictures:
        return QStringLiteral("絵が多すぎるか、大きすぎます。");
    }
    return {};
}

CleanPage cleanPage(QStringView html)
{
    return Cleaner(html).run();
}

} // namespace zuvka
