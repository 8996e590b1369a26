#include "gasdata/randompick.h"

namespace zuvka {

int clockseed(Clock& clock)
{
    const int minutes = clock.timeOfDay().minute();
    const int seconds = clock.timeOfDay().second();
    return minutes * 100 + seconds;
}

int pickrandom(int lo, int hi, Clock& clock, RandomGenerator& random)
{
    Q_ASSERT(0 <= lo && lo <= hi && hi <= 9);
    random.seed(quint32(clockseed(clock)));
    for (;;) {
        // A digit outside the range, even 10 from a generator that strays
        // to 1.0, is rejected like any other.
        const int x = int(random.next() * 10.0f);
        if (x >= lo && x <= hi)
            return x;
    }
}

} // namespace zuvka
