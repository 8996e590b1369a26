// Writes the quiz's two feedback sounds as 16-bit mono PCM WAV files:
// atari.wav, a bright rising three-note chime for a right answer, and
// hazure.wav, a low two-part buzz for a wrong one. Both are shorter than the
// windows that play them (1200 ms and 700 ms) and end in silence.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 44100;
constexpr double peakDbfs = -3.0;
constexpr double twoPi = 2.0 * std::numbers::pi;

using Signal = std::vector<double>;

std::size_t samples(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

// A raised-cosine ramp from 0 to 1 over `length` seconds: no corner, so no click.
double ramp(double t, double length)
{
    if (t <= 0.0)
        return 0.0;
    if (t >= length)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

// One struck note: a sine with two overtones that die away faster than it
// does, so it starts bright and ends pure.
void addChimeNote(Signal& out, double start, double frequency, double decay, double length)
{
    struct Partial {
        double ratio, level, decayFactor;
    };
    constexpr Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.30, 0.5}, {3.0, 0.10, 0.3}};
    constexpr double attack = 0.006;
    constexpr double release = 0.060;
    const std::size_t first = samples(start);
    const std::size_t count = samples(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double envelope = ramp(t, attack) * ramp(length - t, release);
        double v = 0.0;
        for (const Partial& p : partials)
            v += p.level * std::exp(-t / (decay * p.decayFactor)) *
                 std::sin(twoPi * frequency * p.ratio * t);
        out[first + i] += envelope * v;
    }
}

Signal atari()
{
    Signal out(samples(0.85), 0.0); // the last 0.1 s stay silent
    // C6, E6, G6: a major arpeggio reads as "right" at once.
    addChimeNote(out, 0.00, 1046.50, 0.16, 0.40);
    addChimeNote(out, 0.09, 1318.51, 0.16, 0.40);
    addChimeNote(out, 0.18, 1567.98, 0.22, 0.57);
    return out;
}

// A buzzer tone: odd harmonics of a low fundamental, summed only up to
// 4 kHz so nothing aliases, with a slight roll-off to keep it from rasping.
void addBuzz(Signal& out, double start, double length, double frequency)
{
    constexpr double attack = 0.008;
    constexpr double release = 0.030;
    const std::size_t first = samples(start);
    const std::size_t count = samples(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double envelope = ramp(t, attack) * ramp(length - t, release) * std::exp(-t / 0.6);
        double v = 0.0;
        for (int k = 1; k * frequency < 4000.0; k += 2)
            v += std::sin(twoPi * frequency * k * t) / std::pow(k, 1.6);
        out[first + i] += envelope * v;
    }
}

Signal hazure()
{
    Signal out(samples(0.60), 0.0);   // silent after 0.5 s
    addBuzz(out, 0.00, 0.13, 146.83); // a short "bu"
    addBuzz(out, 0.19, 0.31, 138.59); // and a longer, slightly lower "buu"
    return out;
}

std::vector<std::int16_t> toPcm(const Signal& signal)
{
    double peak = 0.0;
    for (double v : signal)
        peak = std::max(peak, std::abs(v));
    const double gain = peak > 0.0 ? std::pow(10.0, peakDbfs / 20.0) * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(signal.size());
    for (double v : signal)
        pcm.push_back(
            static_cast<std::int16_t>(std::clamp(std::lround(v * gain), -32767L, 32767L)));
    return pcm;
}

void put16(std::string& out, std::uint32_t v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& pcm)
{
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::string out;
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);             // fmt chunk size
    put16(out, 1);              // PCM
    put16(out, 1);              // mono
    put32(out, sampleRate);     // frames per second
    put32(out, sampleRate * 2); // bytes per second
    put16(out, 2);              // bytes per frame
    put16(out, 16);             // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (std::int16_t s : pcm)
        put16(out, static_cast<std::uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return bool(file.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makesounds OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    struct Sound {
        const char* name;
        Signal (*make)();
    };
    constexpr Sound sounds[] = {{"atari.wav", atari}, {"hazure.wav", hazure}};
    for (const Sound& sound : sounds) {
        const std::string path = dir + "/" + sound.name;
        if (!writeWav(path, toPcm(sound.make()))) {
            std::fprintf(stderr, "makesounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
