#pragma once

#include <cstdint>

namespace tarnwell {

// The one pseudo-random generator of the game. Seeded from the clock at start,
// or from --seed so that headless runs repeat exactly.
class TRandom {
public:
    explicit TRandom(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);

    // A uniform integer 0..n - 1; 0 when n <= 0.
    int Next(int n);

private:
    uint64_t NextRaw();

    uint64_t State[4]{};
};

} // namespace tarnwell
