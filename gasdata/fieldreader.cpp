#include "gasdata/fieldreader.h"

#include "gasdata/cp932.h"

#include <algorithm>
#include <cstring>

namespace zuvka {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A cut can fall between the two bytes of a character; its first byte alone
// is no character. A byte that leads no pair ends a character, and every
// lead byte is a trail byte too, so the lead bytes after the last such byte
// pair off from the first: an odd run ends in a lone lead byte.
void dropBrokenPair(QByteArray& value)
{
    const char* const end = value.constData() + value.size();
    qsizetype run = 0;
    while (run < value.size() && isCp932Lead(end[-1 - run]))
        ++run;
    if (run % 2 == 1)
        value.chop(1);
}

} // namespace

// memchr, once per separator and window, is several times faster than a loop
// over the bytes: the skip past an over-long field may run to the read's bound.
qsizetype FieldReader::findSeparator(qsizetype from) const
{
    constexpr qsizetype window = 512;
    const char* const begin = bytes_.data();
    for (qsizetype at = from; at < bytes_.size(); at += window) {
        const char* end = begin + std::min(at + window, bytes_.size());
        for (const char c : {',', '\n', '\r'}) {
            if (const void* hit = std::memchr(begin + at, c, std::size_t(end - (begin + at))))
                end = static_cast<const char*>(hit);
        }
        if (end - begin < std::min(at + window, bytes_.size()))
            return end - begin;
    }
    return bytes_.size();
}

Field FieldReader::next()
{
    Field field;
    field.begin = pos_;
    const qsizetype keepUntil = std::min(pos_ + maxFieldBytes, bytes_.size());
    while (pos_ < keepUntil && isBlank(at(pos_)))
        ++pos_;
    if (pos_ < keepUntil && at(pos_) == '"') {
        field.quoted = true;
        ++pos_;
        readQuoted(field, keepUntil);
    } else {
        const qsizetype valueBegin = pos_;
        pos_ = findSeparator(pos_);
        qsizetype valueEnd = std::min(pos_, keepUntil);
        while (valueEnd > valueBegin && isBlank(at(valueEnd - 1)))
            --valueEnd;
        field.value = bytes_.sliced(valueBegin, valueEnd - valueBegin).toByteArray();
    }
    field.end = pos_;
    field.cut = field.end - field.begin > maxFieldBytes;
    if (field.cut)
        dropBrokenPair(field.value);
    takeSeparator(field);
    return field;
}

// From just after the opening quote to the separator after the closing one;
// bytes from keepUntil on are skipped, not kept.
void FieldReader::readQuoted(Field& field, qsizetype keepUntil)
{
    const qsizetype size = bytes_.size();
    for (;;) {
        const void* hit = std::memchr(bytes_.data() + pos_, '"', std::size_t(size - pos_));
        const qsizetype quote = hit ? static_cast<const char*>(hit) - bytes_.data() : size;
        if (pos_ < keepUntil)
            field.value.append(bytes_.sliced(pos_, std::min(quote, keepUntil) - pos_));
        if (quote == size) {
            field.unterminated = true;
            pos_ = size;
            return;
        }
        pos_ = quote + 1;
        if (pos_ < size && at(pos_) == '"') { // "" stands for one quote
            if (quote < keepUntil)
                field.value.append('"');
            ++pos_;
            continue;
        }
        break;
    }
    pos_ = findSeparator(pos_);
}

void FieldReader::takeSeparator(Field& field)
{
    if (atEnd()) {
        field.ends = Field::End::File;
        return;
    }
    const char c = at(pos_++);
    if (c == ',') {
        field.ends = Field::End::Comma;
        return;
    }
    field.ends = Field::End::LineEnd;
    if (c == '\r' && !atEnd() && at(pos_) == '\n')
        ++pos_;
}

} // namespace zuvka
