#include "cp932.h"

#include <QStringDecoder>

namespace zuvka {
namespace {

bool isLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrail(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

constexpr char16_t replacement = u'\uFFFD';

// ICU's windows-31j table is right for the double-byte pairs, but it swaps
// some control codes (0x1A becomes U+001C) and marks some invalid bytes with
// SUB instead of U+FFFD, so it only ever sees runs of complete pairs.
void appendPairs(QString& out, QByteArrayView pairs)
{
    if (pairs.isEmpty())
        return;
    thread_local QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    QString decoded = decoder.decode(pairs);
    decoder.resetState();
    if (decoded.size() != pairs.size() / 2) {
        // Not one character per pair: decode pair by pair so each bad pair
        // costs only itself.
        for (qsizetype i = 0; i < pairs.size(); i += 2) {
            QString one = decoder.decode(pairs.sliced(i, 2));
            decoder.resetState();
            out += one.size() == 1 && one[0] != u'\x1A' ? one[0] : QChar(replacement);
        }
        return;
    }
    for (QChar& c : decoded) {
        if (c == u'\x1A')
            c = replacement;
    }
    out += decoded;
}

} // namespace

QString decodeCp932(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype pairsStart = -1;
    auto flushPairs = [&](qsizetype end) {
        if (pairsStart >= 0)
            appendPairs(out, bytes.sliced(pairsStart, end - pairsStart));
        pairsStart = -1;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (isLead(b) && i + 1 < bytes.size() &&
            isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            if (pairsStart < 0)
                pairsStart = i;
            i += 2;
            continue;
        }
        flushPairs(i);
        if (b < 0x80)
            out += QChar(b); // code page 932 keeps 0x5C and 0x7E as ASCII
        else if (b >= 0xA1 && b <= 0xDF)
            out += QChar(char16_t(0xFF61 + (b - 0xA1))); // half-width katakana
        else
            out += QChar(replacement);
        ++i;
    }
    flushPairs(bytes.size());
    return out;
}

} // namespace zuvka
