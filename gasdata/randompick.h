#pragma once

#include "gasdata/clock.h"

#include <QtGlobal>

#include <random>

namespace zuvka {

// A uniform generator of single-precision values in [0, 1).
class RandomGenerator {
public:
    virtual ~RandomGenerator() = default;
    virtual void seed(quint32 value) = 0;
    virtual float next() = 0;
};

class StandardRandom final : public RandomGenerator {
public:
    void seed(quint32 value) override { engine_.seed(value); }
    // 24 random bits scaled by 2^-24: exactly representable and never 1.0,
    // which std::generate_canonical<float> does not promise.
    float next() override { return float(engine_() >> 8) * 0x1p-24f; }

private:
    std::mt19937 engine_;
};

// Minutes × 100 + seconds of the time of day. The clock is read twice: the
// minutes come from the first reading, the seconds from the second.
int clockseed(Clock& clock);

// Re-seeds `random` from the clock, then draws digits int(r × 10) until one
// lies in [lo, hi]; 0 <= lo <= hi <= 9.
int pickrandom(int lo, int hi, Clock& clock, RandomGenerator& random);

} // namespace zuvka
