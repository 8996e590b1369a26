/*
 * Measures text in terminal columns, and cuts, pads or wraps it by that measure. A code point is
 * 0, 1 or 2 columns wide by its Unicode category and the table of wide ranges; the public
 * functions add up these same widths, so they agree on what fits. Text is walked as UTF-32, so a
 * surrogate pair counts once and is not split.
 */
#include "check/textwidth.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zuvka::check {
namespace {

// The characters of East Asian width Wide or Fullwidth (Unicode 14), as
// ranges; unassigned code points between two of them are taken in. Kept
// here rather than asked of ICU, so that the tool links nothing that
// changes its name between releases.
constexpr std::array<std::pair<char32_t, char32_t>, 82> wideRanges{{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x3247},   {0x3250, 0x4DBF},   {0x4E00, 0xA4C6},   {0xA960, 0xA97C},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAD9},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6B},
    {0xFF01, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x18D08}, {0x1AFF0, 0x1B2FB},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393},
    {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4},
    {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D},
    {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC},
    {0x1F7E0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF},
    {0x1FA70, 0x1FAF6}, {0x20000, 0x3134A},
}};

// Finds the first range that begins after c; only the one before it can hold c, which needs the
// table sorted and free of overlaps. U+303F falls between 0x2E80-0x303E and 0x3041-0x3247, so it
// is not wide.
bool isWide(char32_t c)
{
    const auto after = std::upper_bound(wideRanges.begin(), wideRanges.end(), c,
                                        [](char32_t v, const auto& r) { return v < r.first; });
    return after != wideRanges.begin() && c <= std::prev(after)->second;
}

int charWidth(char32_t c)
{
    const auto category = QChar::category(c);
    // Must come before the table: U+3099, a combining mark, lies inside 0x3041-0x3247 and would
    // count two. U+200B is a format character, so the mark categories do not catch it.
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || c == 0x200B)
        return 0;
    return isWide(c) ? 2 : 1;
}

} // namespace

int displayWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += charWidth(c);
    return width;
}

QString clipToWidth(const QString& text, int width)
{
    if (displayWidth(text) <= width)
        return text;
    QString out;
    int used = 0;
    for (const char32_t c : text.toUcs4()) {
        const int w = charWidth(c);
        // One column is held back for the "…": at width 5, あいう (6 columns) becomes あい… (4 + 1).
        if (used + w > width - 1)
            break;
        out += QString::fromUcs4(&c, 1);
        used += w;
    }
    return out + u'…';
}

QString padToWidth(const QString& text, int width)
{
    // Counted in columns, not QChars: ガス padded to 6 gets two blanks. Text already too wide comes
    // back whole.
    return text + QString(std::max(0, width - displayWidth(text)), u' ');
}

QStringList wrapToWidth(const QString& text, int width)
{
    static const std::u32string noLineStart = U"、。，．）」』】〕｝・ー：；！？)]},.:;!?";
    static const std::u32string noLineEnd = U"（「『【〔｛([{";
    // Digits and ASCII punctuation count too, so 3.5 moves as one word.
    const auto isWordChar = [](char32_t c) { return c > u' ' && c < 0x7F; };
    std::vector<std::u32string> lines(1);
    int used = 0;
    for (const char32_t c : text.toUcs4()) {
        const int w = charWidth(c);
        std::u32string& line = lines.back();
        // A character wider than `width` still goes on an empty line, since a break there would
        // only leave that line empty.
        if (used + w > width && !line.empty()) {
            if (c == U' ') { // a break at a blank takes the blank
                lines.emplace_back();
                used = 0;
                continue;
            }
            // A word of Latin letters moves whole; closing punctuation takes
            // the character before it along.
            std::size_t keep = line.size();
            // `keep` is how many characters stay. At width 6, "ab cde" followed by f goes from 6
            // to 3: "ab " stays, and cde moves down to meet the f.
            if (isWordChar(c)) {
                while (keep > 0 && isWordChar(line[keep - 1]))
                    --keep;
            } else if (noLineStart.find(c) != std::u32string::npos) {
                keep = line.size() - 1;
            }
            // An opening bracket goes with what it opens.
            while (keep > 0 && noLineEnd.find(line[keep - 1]) != std::u32string::npos)
                --keep;
            // The whole line would move, so the break falls before c instead: a word of 8 letters
            // at width 6 splits into 6 and 2.
            if (keep == 0)
                keep = line.size();
            std::u32string next = line.substr(keep);
            line.erase(keep);
            lines.push_back(next);
            used = 0;
            for (const char32_t m : next)
                used += charWidth(m);
        }
        // Not `line`, which push_back may have left dangling and which was the line before the
        // break.
        lines.back() += c;
        used += w;
    }
    QStringList out;
    for (const std::u32string& line : lines)
        out << QString::fromUcs4(line.data(), qsizetype(line.size()));
    return out;
}

} // namespace zuvka::check
