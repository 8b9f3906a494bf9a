#include "graphics/AuroraTables.h"

#include <cmath>
#include <numbers>

namespace tarnwell {

namespace {

// Built from the first quarter turn by symmetry, so that the quarter turns
// hold exactly 0 and +-1: sin(pi) from a rounded pi would be 1.2e-16, and a
// rotation by exactly 90 degrees would then pick its pixels by that noise.
std::array<double, 256> MakeSineTable()
{
    std::array<double, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const int inHalf = i % 128;
        const int quarter = inHalf <= 64 ? inHalf : 128 - inHalf;
        const double value = std::sin(quarter * std::numbers::pi / 128);
        table[i] = i < 128 ? value : -value;
    }
    return table;
}

std::array<double, 256> MakeCosineTable()
{
    std::array<double, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = SineTable[(i + 64) % 256];
    return table;
}

} // namespace

const std::array<double, 256> SineTable = MakeSineTable();
// Defined after SineTable in this unit, so it is initialised after it.
const std::array<double, 256> CosineTable = MakeCosineTable();

} // namespace tarnwell
