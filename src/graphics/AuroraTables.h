#pragma once

#include <array>

namespace tarnwell {

// Angles in the graphics are bytes, 256 to the full turn: entry i holds
// sin(i * pi / 128) and cos(i * pi / 128).
extern const std::array<double, 256> SineTable;
extern const std::array<double, 256> CosineTable;

} // namespace tarnwell
