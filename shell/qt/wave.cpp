/*
 * Turns the bytes of a wave file into a checked format and a freshly written file. The parser
 * walks the chunks in order, keeps the first accepted format and stops at the first data chunk,
 * whose whole frames are copied behind a new 44-byte header. Nothing else of the input, extra
 * format fields included, reaches the result.
 */
#include "shell/qt/wave.h"

#include <QtEndian>

#include <cstdint>

namespace zuvka {
namespace {

constexpr std::uint16_t pcm = 1;

// Does no bounds check: the caller must have made sure that four bytes lie at `at`.
std::uint32_t le32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(b.data() + at);
}

std::uint16_t le16(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<std::uint16_t>(b.data() + at);
}

void put32(QByteArray& out, std::uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put16(QByteArray& out, std::uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

QByteArray canonical(const Wave& w, QByteArrayView samples)
{
    const auto frame = std::uint16_t(w.frameBytes());
    QByteArray out;
    out.reserve(Wave::headerSize + samples.size());
    out.append("RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    put32(out, std::uint32_t(36 + samples.size()));
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, pcm);
    put16(out, std::uint16_t(w.channels));
    put32(out, std::uint32_t(w.sampleRate));
    put32(out, std::uint32_t(w.sampleRate) * frame);
    put16(out, frame);
    put16(out, std::uint16_t(w.bitsPerSample));
    out.append("data");
    put32(out, std::uint32_t(samples.size()));
    out.append(samples);
    return out;
}

} // namespace

std::optional<Wave> parseWave(QByteArrayView bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.sliced(8, 4) != "WAVE")
        return std::nullopt;
    // The RIFF size is often wrong in files that play everywhere; the chunks
    // themselves must lie within the bytes there are.
    std::optional<Wave> format;
    for (qsizetype at = 12; bytes.size() - at >= 8;) {
        const QByteArrayView id = bytes.sliced(at, 4);
        const std::uint32_t size = le32(bytes, at + 4);
        at += 8;
        // The loop condition keeps the difference at 8 or more before the step, so it is never
        // negative when cast.
        if (size > std::uint64_t(bytes.size() - at))
            return std::nullopt;
        if (id == "fmt " && !format) {
            if (size < 16 || le16(bytes, at) != pcm)
                return std::nullopt;
            Wave w;
            w.channels = le16(bytes, at + 2);
            // Capped before the cast, so that a huge rate cannot turn negative; the cap itself
            // fails the range check below.
            w.sampleRate = int(qMin<std::uint32_t>(le32(bytes, at + 4), 1'000'000));
            w.bitsPerSample = le16(bytes, at + 14);
            if ((w.channels != 1 && w.channels != 2) ||
                (w.bitsPerSample != 8 && w.bitsPerSample != 16) || w.sampleRate < 8000 ||
                w.sampleRate > 96000 || le16(bytes, at + 12) != w.frameBytes())
                return std::nullopt;
            format = w;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            // Drops a partial last frame: 10 bytes of 16-bit stereo, 4 to a frame, leave 8.
            const qsizetype whole = size - size % format->frameBytes();
            if (whole == 0)
                return std::nullopt;
            format->file = canonical(*format, bytes.sliced(at, whole));
            return format;
        }
        // May step one past the end when the last pad byte is absent; the signed loop condition
        // then ends the walk.
        at += size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

} // namespace zuvka
