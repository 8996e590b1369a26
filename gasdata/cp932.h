#pragma once

#include <QByteArrayView>
#include <QString>

namespace zuvka {

// Decodes text in the Windows Japanese code page 932. A byte or pair that is
// not valid CP932 becomes U+FFFD and decoding goes on.
QString decodeCp932(QByteArrayView bytes);

bool isCp932Lead(char byte);

// How many bytes from `i` make one character: 2 for a lead byte followed by a
// trail byte, otherwise 1.
qsizetype cp932CharWidth(QByteArrayView bytes, qsizetype i);

// The character of the one or two bytes from `i` (see cp932CharWidth);
// U+FFFD when they are not valid CP932.
char16_t cp932CharAt(QByteArrayView bytes, qsizetype i);

} // namespace zuvka
