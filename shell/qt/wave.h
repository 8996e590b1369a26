#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace zuvka {

// A wave file's sound as the sound module plays it: PCM, 1 or 2 channels,
// 8 or 16 bits, 8 to 96 kHz.
struct Wave {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    // A canonical wave file: a 44-byte header for the fields above, then
    // the samples (whole frames only). The module's players read nothing
    // else of the file they were given.
    QByteArray file;

    static constexpr qsizetype headerSize = 44;
    QByteArrayView samples() const { return QByteArrayView(file).sliced(headerSize); }
    int frameBytes() const { return channels * bitsPerSample / 8; }
};

// The sound of a RIFF WAVE file's bytes, or nothing if they hold none that
// the module may be given: not PCM, a format out of range, a chunk that
// runs past the end, no samples. Unknown chunks are skipped.
std::optional<Wave> parseWave(QByteArrayView bytes);

} // namespace zuvka
