#pragma once

#include <QByteArrayView>
#include <QString>

namespace zuvka {

// Decodes text in the Windows Japanese code page 932. A byte or pair that is
// not valid CP932 becomes U+FFFD and decoding goes on.
QString decodeCp932(QByteArrayView bytes);

} // namespace zuvka
