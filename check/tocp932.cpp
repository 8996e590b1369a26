#include "check/tocp932.h"

#include "check/replacefile.h"
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zuvka::check {
namespace {

ConvertResult refuse(ConvertResult::Status status, const QString& message)
{
    return {status, {message}};
}

// The CP932 bytes of one character, empty when CP932 cannot hold it: ICU's
// table writes some characters as a look-alike ("best fit"), which reading
// back shows.
QByteArray encodeOne(QStringEncoder& encoder, QStringView character)
{
    if (character.size() == 1 && character[0].unicode() < 0x80)
        return QByteArray(1, char(character[0].unicode()));
    QByteArray bytes = encoder.encode(character);
    if (decodeCp932(bytes) != character)
        return {};
    return bytes;
}

} // namespace

ConvertResult convertToCp932(const QString& in, const QString& out)
{
    const DataFileBytes file = loadDataFile(in);
    if (!file.result)
        return refuse(ConvertResult::Failed,
                      QStringLiteral("「%1」を開けません。%2").arg(in, file.result.reason));
    if (const QString why = whyNotReplace(out, file); !why.isEmpty())
        return refuse(ConvertResult::Failed,
                      QStringLiteral("「%1」に書き込めません。%2").arg(out, why));
    if (file.size > maxReadBytes)
        return refuse(
            ConvertResult::Refused,
            QStringLiteral("「%1」は大きすぎます（%2 バイトまで）。").arg(in).arg(maxReadBytes));

    QByteArrayView bytes = file.bytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return refuse(ConvertResult::Refused,
                      QStringLiteral("「%1」は UTF-8 ではありません（すでに Shift_JIS なら、"
                                     "変換はいりません）。")
                          .arg(in));

    ConvertResult result;
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    QByteArray cp932;
    int line = 1, column = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).sliced(i, width);
        i += width;
        ++column;
        const QByteArray bytes = encodeOne(encoder, character);
        if (bytes.isEmpty() && result.messages.size() < 20) {
            result.messages << QStringLiteral("%1 行 %2 文字目の「%3」（U+%4）は Shift_JIS（CP932）"
                                              "にない文字です。")
                                   .arg(line)
                                   .arg(column)
                                   .arg(character.toString(),
                                        QString::number(character.toString().toUcs4().value(0), 16)
                                            .toUpper()
                                            .rightJustified(4, u'0'));
        }
        if (bytes.isEmpty())
            result.status = ConvertResult::Refused;
        cp932 += bytes;
        if (character == u'\n' || (character == u'\r' && (i == text.size() || text[i] != u'\n'))) {
            ++line;
            column = 0;
        }
    }
    if (result.status == ConvertResult::Refused) {
        result.messages << QStringLiteral("何も書き込んでいません。これらの文字を直してから、"
                                          "もう一度変換してください。");
        return result;
    }

    const bool existed = QFileInfo::exists(out);
    if (const QString why = replaceFile(out, cp932); !why.isEmpty())
        return refuse(ConvertResult::Failed,
                      QStringLiteral("「%1」に書き込めません。%2").arg(out, why) +
                          (existed ? QStringLiteral("「%1」は前のまま残っています。").arg(out)
                                   : QStringLiteral("何も書いていません。")));
    result.messages << QStringLiteral("「%1」を Shift_JIS（CP932）で書きました。").arg(out);
    return result;
}

} // namespace zuvka::check
