#include "gasdata/cp932.h"

#include "gasdata/cp932table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zuvka {
namespace {

using cp932table::leads;
using cp932table::rows;

constexpr char16_t replacement = u'\uFFFD';
constexpr unsigned rowSize = 188;
static_assert(std::size(rows) == std::size(leads) * rowSize + 1, "a row of the table is cut");

constexpr bool isLead(unsigned b)
{
    return isCp932Lead(static_cast<char>(b));
}

constexpr bool isUserDefined(unsigned lead)
{
    return lead >= 0xF0 && lead <= 0xF9;
}

// The Private Use Area character of the user-defined area's first pair.
constexpr char32_t userDefinedBase = 0xE000;
constexpr char32_t userDefinedEnd = userDefinedBase + 10 * rowSize;

constexpr unsigned trailOfColumn(unsigned column)
{
    return column + 0x40 + (column >= 0x3F);
}

// Every pair of bytes, one look-up each, by lead byte and trail byte: the
// table's rows, then the user-defined rows, a row of U+FFFD for the lead
// bytes with no character, and a row of 0 for the bytes that lead no pair.
// In every row a byte that is no trail byte has 0.
constexpr unsigned userDefinedRow = std::size(leads);
constexpr unsigned emptyRow = userDefinedRow + 10;
constexpr unsigned noPairRow = emptyRow + 1;

constexpr auto pairs = [] {
    std::array<char16_t, (noPairRow + 1) * 256> pair{};
    for (unsigned row = 0; row < noPairRow; ++row) {
        for (unsigned column = 0; column < rowSize; ++column) {
            char16_t& c = pair[row * 256 + trailOfColumn(column)];
            if (row < userDefinedRow)
                c = rows[row * rowSize + column];
            else if (row < emptyRow)
                c = char16_t(userDefinedBase + (row - userDefinedRow) * rowSize + column);
            else
                c = replacement;
        }
    }
    return pair;
}();

// Where each byte's row starts in `pairs`.
constexpr auto rowStart = [] {
    std::array<quint16, 256> start{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned row = noPairRow;
        if (isUserDefined(b))
            row = userDefinedRow + (b - 0xF0);
        else if (isLead(b))
            row = emptyRow;
        start[b] = quint16(row * 256);
    }
    for (unsigned i = 0; i < std::size(leads); ++i)
        start[leads[i]] = quint16(i * 256);
    return start;
}();

constexpr auto singles = [] {
    std::array<char16_t, 256> single{};
    for (unsigned b = 0; b < 256; ++b) {
        if (b < 0x80)
            single[b] = char16_t(b); // the control codes too, unlike ICU's table
        else if (b >= 0xA1 && b <= 0xDF)
            single[b] = char16_t(0xFF61 + (b - 0xA1)); // half-width katakana
        else
            single[b] = replacement;
    }
    return single;
}();

// The character of a lead and trail byte, or 0 when they are no pair. Every
// lead byte followed by a trail byte is one character, U+FFFD where none is
// assigned, so a bad pair costs what a good one costs.
inline char16_t pairAt(unsigned char lead, unsigned char trail)
{
    return pairs[rowStart[lead] + trail];
}

struct Code {
    char16_t character;
    quint16 code;
};

// The table turned round, sorted by character, built on the first encoding.
// Where several pairs read as one character Windows writes the lowest, but
// never one of the NEC-selected IBM rows 0xED and 0xEE: each of their
// characters has a pair in the IBM rows 0xFA-0xFC too.
std::vector<Code> buildCodes()
{
    const auto preferred = [](const Code& a, const Code& b) {
        const auto rank = [](quint16 code) {
            const unsigned lead = code >> 8;
            return std::pair(lead == 0xED || lead == 0xEE, code);
        };
        return a.character != b.character ? a.character < b.character : rank(a.code) < rank(b.code);
    };
    std::vector<Code> codes;
    for (const unsigned char lead : leads) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char16_t c = pairAt(lead, trail);
            if (c != 0 && c != replacement)
                codes.push_back({c, quint16(lead << 8 | trail)});
        }
    }
    std::sort(codes.begin(), codes.end(), preferred);
    const auto sameCharacter = [](const Code& a, const Code& b) {
        return a.character == b.character;
    };
    codes.erase(std::unique(codes.begin(), codes.end(), sameCharacter), codes.end());
    return codes;
}

} // namespace

qsizetype cp932CharWidth(QByteArrayView bytes, qsizetype i)
{
    return uchar(bytes[i]) > 0x80 && i + 1 < bytes.size() &&
                   pairAt(uchar(bytes[i]), uchar(bytes[i + 1]))
               ? 2
               : 1;
}

char16_t cp932CharAt(QByteArrayView bytes, qsizetype i)
{
    if (i + 1 < bytes.size()) {
        if (const char16_t c = pairAt(uchar(bytes[i]), uchar(bytes[i + 1])))
            return c;
    }
    return singles[uchar(bytes[i])];
}

QString decodeCp932(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* to = begin;
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = from + bytes.size();
    while (from < end) {
        if (from + 1 < end) {
            if (const char16_t c = pairAt(from[0], from[1])) {
                *to++ = c;
                from += 2;
                continue;
            }
        }
        *to++ = singles[*from++];
    }
    out.truncate(to - begin);
    return out;
}

int cp932Code(char32_t c)
{
    if (c < 0x80)
        return int(c);
    if (c >= 0xFF61 && c <= 0xFF9F)
        return int(0xA1 + (c - 0xFF61));
    if (c >= userDefinedBase && c < userDefinedEnd) {
        const unsigned index = c - userDefinedBase;
        return int((0xF0 + index / rowSize) << 8 | trailOfColumn(index % rowSize));
    }
    if (c > 0xFFFF || c == replacement)
        return -1;
    static const std::vector<Code> codes = buildCodes();
    const auto found = std::lower_bound(codes.begin(), codes.end(), c,
                                        [](const Code& a, char32_t b) { return a.character < b; });
    return found != codes.end() && found->character == c ? found->code : -1;
}

Cp932Bytes encodeCp932(QStringView text)
{
    Cp932Bytes out;
    out.bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype start = i;
        char32_t c = text[i++].unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[i++].unicode());
        const int code = QChar::isSurrogate(c) ? -1 : cp932Code(c);
        if (code < 0) {
            out.unmapped.append(start);
        } else {
            if (code > 0xFF)
                out.bytes.append(char(code >> 8));
            out.bytes.append(char(code & 0xFF));
        }
    }
    if (!out.unmapped.isEmpty())
        out.bytes.clear();
    return out;
}

} // namespace zuvka
