#include "gasdata/cp932.h"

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

char16_t singleByte(unsigned char b)
{
    if (b < 0x80)
        return b; // code page 932 keeps 0x5C and 0x7E as ASCII
    if (b >= 0xA1 && b <= 0xDF)
        return char16_t(0xFF61 + (b - 0xA1)); // half-width katakana
    return replacement;
}

// Every byte and every lead and trail byte pair, decoded once: reading is
// then one look-up per character, and a file of bad pairs costs what a good
// one costs. The pairs come from ICU's windows-31j table, which is right for
// them but marks some unassigned ones with SUB or with two characters; each
// of those becomes U+FFFD here.
class Table {
public:
    Table()
    {
        for (int b = 0; b < 256; ++b)
            singles_[std::size_t(b)] = singleByte(b);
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
            const QString decoded = decoder.decode(row);
            for (qsizetype i = 0; i < row.size(); i += 2) {
                QChar c = decoded.size() == row.size() / 2 ? decoded[i / 2] : QChar();
                if (decoded.size() != row.size() / 2) {
                    // Not one character per pair: this row pair by pair.
                    const QString one = decoder.decode(QByteArrayView(row).sliced(i, 2));
                    c = one.size() == 1 ? one[0] : QChar(replacement);
                }
                pairs_[std::size_t(lead) << 8 | uchar(row[i + 1])] =
                    c == u'\x1A' || c.isNull() ? replacement : c.unicode();
            }
        }
    }

    // The character of a lead and trail byte, or 0 when they are no pair.
    char16_t pair(unsigned char lead, unsigned char trail) const
    {
        return pairs_[std::size_t(lead) << 8 | trail];
    }
    char16_t single(unsigned char b) const { return singles_[b]; }

private:
    std::array<char16_t, 256 * 256> pairs_{};
    std::array<char16_t, 256> singles_{};
};

const Table& table()
{
    static const Table instance;
    return instance;
}

} // namespace

bool isCp932Lead(char byte)
{
    return isLead(static_cast<unsigned char>(byte));
}

qsizetype cp932CharWidth(QByteArrayView bytes, qsizetype i)
{
    return i + 1 < bytes.size() && table().pair(uchar(bytes[i]), uchar(bytes[i + 1])) ? 2 : 1;
}

char16_t cp932CharAt(QByteArrayView bytes, qsizetype i)
{
    if (i + 1 < bytes.size()) {
        if (const char16_t c = table().pair(uchar(bytes[i]), uchar(bytes[i + 1])))
            return c;
    }
    return table().single(uchar(bytes[i]));
}

QString decodeCp932(QByteArrayView bytes)
{
    const Table& t = table();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* to = begin;
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = from + bytes.size();
    while (from < end) {
        if (from + 1 < end) {
            if (const char16_t c = t.pair(from[0], from[1])) {
                *to++ = c;
                from += 2;
                continue;
            }
        }
        *to++ = t.single(*from++);
    }
    out.truncate(to - begin);
    return out;
}

} // namespace zuvka
