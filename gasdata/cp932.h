#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace zuvka {

// Code page 932, the Windows form of Shift_JIS, from one table kept in the
// source (gasdata/cp932table.h) on every platform. It is ICU's windows-31j
// table, except that bytes below 0x80 are always ASCII: 0x5C is the
// backslash, 0x7E the tilde, and the control codes stay as they are.

// Decodes CP932 text. A byte or pair that is not valid CP932 becomes U+FFFD
// and decoding goes on.
QString decodeCp932(QByteArrayView bytes);

constexpr bool isCp932Lead(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// How many bytes from `i` make one character: 2 for a lead byte followed by a
// trail byte, otherwise 1.
qsizetype cp932CharWidth(QByteArrayView bytes, qsizetype i);

// The character of the one or two bytes from `i` (see cp932CharWidth);
// U+FFFD when they are not valid CP932.
char16_t cp932CharAt(QByteArrayView bytes, qsizetype i);

// The CP932 code of `c`: a byte below 0x100, or a lead and trail byte as
// lead << 8 | trail. Where several codes read as `c` it is the one Windows
// writes. -1 when CP932 has no code for `c`: nothing else stands in for it.
int cp932Code(char32_t c);

// Text encoded as CP932, or where it cannot be.
struct Cp932Bytes {
    QByteArray bytes;          // empty unless every character has a code
    QList<qsizetype> unmapped; // where each character without a code starts

    explicit operator bool() const { return unmapped.isEmpty(); }
};

Cp932Bytes encodeCp932(QStringView text);

} // namespace zuvka
