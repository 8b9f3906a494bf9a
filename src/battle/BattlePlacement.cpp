/*
 * Works out where battlers stand from the size of their group and a band of ground. The two tables
 * turn a battler's index k among n into fractions from 0 to 1, and the slant and height functions
 * scale these by the band.
 */
#include "battle/BattlePlacement.h"

#include "data/LD_Ground.h"

#include <array>
#include <cmath>

namespace tarnwell {

namespace {

using TRow = std::array<double, 8>;

constexpr std::array<TRow, 8> Fractions{{
    {0.5},
    {0, 1},
    {0, 0.5, 1},
    {0, 0.33, 0.66, 1},
    {0, 0.25, 0.5, 0.75, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
}};

// Only the rows for two to five battlers differ from the first table.
constexpr std::array<TRow, 8> HeightFractions{{
    {0.5},
    {0.5, 0.5},
    {0, 0.5, 1},
    {0, 0, 1, 1},
    {0, 0.33, 0.5, 0.66, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
}};

double Entry(const std::array<TRow, 8>& table, int n, int k)
{
    // Rows shorter than eight are filled up with zeros, so k must stay below n; anything outside
    // gets the middle, 0.5.
    if (n < 1 || n > 8 || k < 0 || k >= n)
        return 0.5;
    return table[n - 1][k];
}

} // namespace

TPlacementBand TPlacementBand::Of(const TLcfGroundItem* terrain, int formation)
{
    // A terrain overrides the formation.
    if (terrain)
        return {terrain->BattleIncline, terrain->BattleTop, terrain->BattleSpread};
    if (formation == 2)
        return {24000, 132, 196};
    return {};
}

double PlacementFraction(int n, int k)
{
    return Entry(Fractions, n, k);
}

double PlacementHeightFraction(int n, int k)
{
    return Entry(HeightFractions, n, k);
}

int PlacementSlant(const TPlacementBand& band, double p)
{
    // Incline 24000 shifts by 24 at p = 0, 12 at 0.5 and 0 at 1.
    return static_cast<int>(band.Incline / 1000.0 * (1 - p));
}

int PlacementHeight(const TPlacementBand& band, double q)
{
    // Spread 196 is an angle of 0.196 radians: with top 132, q = 1 gives 132 + 23 = 155.
    return band.Top + static_cast<int>(std::sin(band.Spread / 1000.0) * 120 * q);
}

} // namespace tarnwell
