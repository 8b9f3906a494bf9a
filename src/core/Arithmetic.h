#pragma once

#include <cmath>
#include <cstdint>

namespace tarnwell {

// The game's rounding: to the nearest integer, halves to the even neighbour.
inline int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

inline int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

} // namespace tarnwell
