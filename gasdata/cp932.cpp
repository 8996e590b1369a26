#include "cp932.h"

#include <QStringDecoder>

#include <array>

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
constexpr int leadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int trailCount = (0x7E - 0x40 + 1) + (0xFC - 0x80 + 1);

int leadIndex(unsigned char b)
{
    return b <= 0x9F ? b - 0x81 : b - 0xE0 + (0x9F - 0x81 + 1);
}

int trailIndex(unsigned char b)
{
    return b <= 0x7E ? b - 0x40 : b - 0x80 + (0x7E - 0x40 + 1);
}

// Every double-byte pair, decoded once with ICU's windows-31j table: it is
// right for the pairs, but marks some unassigned ones with SUB or with two
// characters, so each of those becomes U+FFFD here. A table also keeps the
// cost of a file of bad pairs that of a file of good ones.
class PairTable {
public:
    PairTable()
    {
        QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(lead))
                continue;
            QByteArray row;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (isTrail(trail)) {
                    row.append(char(lead));
                    row.append(char(trail));
                }
            }
            QString decoded = decoder.decode(row);
            char16_t* out = &pairs_[std::size_t(leadIndex(lead)) * trailCount];
            if (decoded.size() == trailCount) {
                for (int i = 0; i < trailCount; ++i)
                    out[i] = valid(decoded[i]);
                continue;
            }
            // Not one character per pair: decode this row pair by pair.
            for (int i = 0; i < trailCount; ++i) {
                const QString one = decoder.decode(QByteArrayView(row).sliced(2 * i, 2));
                out[i] = one.size() == 1 ? valid(one[0]) : replacement;
            }
        }
    }

    char16_t at(unsigned char lead, unsigned char trail) const
    {
        return pairs_[std::size_t(leadIndex(lead)) * trailCount + std::size_t(trailIndex(trail))];
    }

private:
    static char16_t valid(QChar c) { return c == u'\x1A' ? replacement : c.unicode(); }

    std::array<char16_t, std::size_t(leadCount) * trailCount> pairs_{};
};

const PairTable& pairTable()
{
    static const PairTable table;
    return table;
}

char16_t singleByte(unsigned char b)
{
    if (b < 0x80)
        return b; // code page 932 keeps 0x5C and 0x7E as ASCII
    if (b >= 0xA1 && b <= 0xDF)
        return char16_t(0xFF61 + (b - 0xA1)); // half-width katakana
    return replacement;
}

} // namespace

bool isCp932Lead(char byte)
{
    return isLead(static_cast<unsigned char>(byte));
}

qsizetype cp932CharWidth(QByteArrayView bytes, qsizetype i)
{
    return isLead(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() &&
                   isTrail(static_cast<unsigned char>(bytes[i + 1]))
               ? 2
               : 1;
}

char16_t cp932CharAt(QByteArrayView bytes, qsizetype i)
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (cp932CharWidth(bytes, i) == 2)
        return pairTable().at(b, static_cast<unsigned char>(bytes[i + 1]));
    return singleByte(b);
}

QString decodeCp932(QByteArrayView bytes)
{
    const PairTable& pairs = pairTable();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* to = begin;
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = from + bytes.size();
    while (from < end) {
        if (isLead(*from) && from + 1 < end && isTrail(from[1])) {
            *to++ = pairs.at(from[0], from[1]);
            from += 2;
        } else {
            *to++ = singleByte(*from++);
        }
    }
    out.truncate(to - begin);
    return out;
}

} // namespace zuvka
