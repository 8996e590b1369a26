/*
 * Converts a UTF-8 file to CP932, all or nothing. The input is loaded, the target and the size are
 * checked, and the text is decoded and then encoded character by character in memory, while two
 * lists gather the characters that have no CP932 form and those written as a look-alike. One entry
 * in the first list ends the run before the single call that writes the output; the second list
 * only adds to the messages of a successful run.
 */
#include "check/tocp932.h"

#include "check/problems.h"
#include "check/replacefile.h"
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace zuvka::check {
namespace {

ConvertResult refuse(ConvertResult::Status status, const QString& message)
{
    return {status, {message}};
}

// The CP932 bytes of one character, empty when CP932 cannot hold it.
QByteArray encodeOne(QStringView character)
{
    // encodeCp932 clears its bytes when a character is unmapped, so empty can only mean failure
    // here: even U+0000 encodes to one byte.
    return encodeCp932(character).bytes;
}

// Characters that Unicode holds twice and other code pages map to the one
// that CP932 lacks: Shift_JIS's own converters (iconv, LibreOffice) write
// them as these, and the program shows them so.
struct LookAlike {
    // Single UTF-16 units, so a character outside the BMP cannot be listed.
    char16_t from, to;
};
constexpr LookAlike lookAlikes[] = {
    {u'\u301C', u'～'}, // WAVE DASH
    {u'\u2212', u'－'}, // MINUS SIGN
    {u'\u2014', u'―'},  // EM DASH
    {u'\u2016', u'∥'},  // DOUBLE VERTICAL LINE
    {u'\u00A2', u'￠'}, {u'\u00A3', u'￡'}, {u'\u00AC', u'￢'}, {u'\u00A0', u' '}, // NO-BREAK SPACE
};

} // namespace

QChar cp932LookAlike(QChar c)
{
    for (const LookAlike& l : lookAlikes) {
        if (c == QChar(l.from))
            return QChar(l.to);
    }
    // A null QChar means no other form. U+0000 must therefore never become a `to`, as callers test
    // with isNull().
    return {};
}

namespace {

QString codePoint(QStringView character)
{
    // toUcs4 joins a surrogate pair into one number. Short numbers are filled to four digits:
    // U+00A0, not U+A0.
    return QStringLiteral("U+") + QString::number(character.toString().toUcs4().value(0), 16)
                                      .toUpper()
                                      .rightJustified(4, u'0');
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

} // namespace

ConvertResult convertToCp932(const QString& in, const QString& out)
{
    const DataFileBytes file = loadDataFile(in);
    if (!file.result)
        return refuse(
            ConvertResult::Failed,
            QStringLiteral("「%1」を開けません。%2").arg(visible(in), file.result.reason));
    // Asked before the text is decoded, so a target that cannot be replaced is reported ahead of
    // any trouble with the characters.
    if (const QString why = whyNotReplace(out, file); !why.isEmpty())
        return refuse(ConvertResult::Failed,
                      QStringLiteral("「%1」に書き込めません。%2").arg(visible(out), why));
    if (file.size > maxReadBytes)
        return refuse(ConvertResult::Refused,
                      QStringLiteral("「%1」は大きすぎます（%2 バイトまで）。")
                          .arg(visible(in))
                          .arg(maxReadBytes));

    QByteArrayView bytes = file.bytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a sequence cut off at the end of the file an error; otherwise the decoder
    // would hold it back, waiting for more bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return refuse(ConvertResult::Refused,
                      QStringLiteral("「%1」は UTF-8 ではありません（すでに Shift_JIS なら、"
                                     "変換はいりません）。何も書いていません。")
                          .arg(visible(in)));

    QByteArray cp932;
    QStringList missing, replaced;
    // Places count from 1, and columns count characters, not bytes or UTF-16 units. The column
    // starts at 0 because the loop raises it before use.
    int line = 1, column = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).sliced(i, width);
        i += width;
        ++column;
        const QString place = QStringLiteral("%1 行 %2 文字目: ").arg(line).arg(column);
        const QChar to = character.size() == 1 ? cp932LookAlike(character[0]) : QChar();
        // The view points at the local `to`, which outlives this call; the bytes returned are a
        // copy.
        const QByteArray bytes = encodeOne(to.isNull() ? character : QStringView(&to, 1));
        if (bytes.isEmpty())
            missing << QStringLiteral("✗ ") + place +
                           QStringLiteral("「%1」（%2）は Shift_JIS（CP932）にない文字です。")
                               .arg(visible(character.toString()), codePoint(character));
        else if (!to.isNull())
            replaced << QStringLiteral("・") + place +
                            QStringLiteral("「%1」（%2）は、「%3」（%4）にしました。")
                                .arg(visible(character.toString()), codePoint(character),
                                     QString(to), hex(bytes));
        // Adds nothing for a missing character, which is harmless, as cp932 is then never written.
        cp932 += bytes;
        if (character == u'\n' || (character == u'\r' && (i == text.size() || text[i] != u'\n'))) {
            ++line;
            column = 0;
        }
    }
    constexpr int listed = 20;
    const auto list = [&](QStringList& items) {
        if (items.size() > listed) {
            // Taken before the cut, which changes the size: 25 entries become 20 and a line for
            // the other 5.
            const qsizetype more = items.size() - listed;
            items = items.first(listed);
            items << QStringLiteral("（ほか %1 か所）").arg(more);
        }
        return items;
    };
    if (!missing.isEmpty())
        return {ConvertResult::Refused,
                QStringList{QStringLiteral("「%1」には Shift_JIS（CP932）にない文字が %2 か所ある"
                                           "ので、何も書いていません。これらの文字を直してから、"
                                           "もう一度変換してください。")
                                .arg(visible(in))
                                .arg(missing.size())} +
                    list(missing)};

    // Must be asked before replaceFile, which may change the answer; it decides whether a failure
    // message speaks of an old file still in place.
    const bool existed = QFileInfo::exists(out);
    if (const QString why = replaceFile(out, cp932); !why.isEmpty())
        return refuse(ConvertResult::Failed,
                      QStringLiteral("「%1」に書き込めません。%2").arg(visible(out), why) +
                          (existed
                               ? QStringLiteral("「%1」は前のまま残っています。").arg(visible(out))
                               : QStringLiteral("何も書いていません。")));
    // The status defaults to Written, so only messages are added from here on; look-alikes do not
    // make the run a failure.
    ConvertResult result;
    result.messages
        << QStringLiteral("「%1」を Shift_JIS（CP932）で書きました。").arg(visible(out));
    if (!replaced.isEmpty())
        result.messages << QStringLiteral(
                               "次の %1 文字は、Shift_JIS にある同じ形の文字にしました。")
                               .arg(replaced.size())
                        << list(replaced);
    result.messages << QStringLiteral(
                           "「zuvka-check %1」で、練習とクイズにどう表示されるかを確かめて"
                           "ください。")
                           .arg(visible(out));
    return result;
}

} // namespace zuvka::check
