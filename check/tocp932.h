#pragma once

#include <QString>
#include <QStringList>

namespace zuvka::check {

struct ConvertResult {
    enum Status { Written = 0, Refused = 1, Failed = 2 };

    Status status = Written;
    QStringList messages; // in Japanese, each with its place when it has one
};

// Writes the UTF-8 file `in` (with or without a byte-order mark) as CP932 to
// `out`, line ends unchanged. Refuses, writing nothing, when `in` is not
// UTF-8 or a character has no CP932 form (Refused), and when `out` may not
// be written or the write fails (Failed; whyNotReplace, replaceFile).
// A character that CP932 holds only in another form, and is written as it
// (〜 as ～, NBSP as a space, and a few more), each listed in the messages.
ConvertResult convertToCp932(const QString& in, const QString& out);

// That other form, or null when there is none.
QChar cp932LookAlike(QChar c);

} // namespace zuvka::check
