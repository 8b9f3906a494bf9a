#include "core/Random.h"

namespace tarnwell {

namespace {

// splitmix64 spreads one seed over the generator's four words.
uint64_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

void TRandom::Seed(uint64_t seed)
{
    for (auto& word : State)
        word = SplitMix(seed);
}

// xoshiro256**: fast, and good enough that no Part can tell it from uniform.
uint64_t TRandom::NextRaw()
{
    const uint64_t result = Rotl(State[1] * 5, 7) * 9;
    const uint64_t t = State[1] << 17;
    State[2] ^= State[0];
    State[3] ^= State[1];
    State[1] ^= State[2];
    State[0] ^= State[3];
    State[2] ^= t;
    State[3] = Rotl(State[3], 45);
    return result;
}

int TRandom::Next(int n)
{
    if (n <= 0)
        return 0;
    // Multiply-shift maps 32 random bits onto 0..n-1 without a modulo bias worth noticing.
    return static_cast<int>(((NextRaw() >> 32) * static_cast<uint64_t>(n)) >> 32);
}

} // namespace tarnwell
