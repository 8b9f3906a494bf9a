#pragma once

// Where battlers stand when the battle places them itself: spread along a
// sine curve over the terrain's (or the formation's) band, left to right by
// a fixed table of fractions for each number of battlers on a side.

namespace tarnwell {

class TLcfGroundItem;

// The band the battlers are spread over.
struct TPlacementBand {
    int Incline = 16000; // thousandths of a pixel of slant
    int Top = 112;
    int Spread = 392; // thousandths of a radian

    // The terrain's band, or the formation's when there is no terrain
    // (formation 2 is the tight one).
    static TPlacementBand Of(const TLcfGroundItem* terrain, int formation);
};

// F[n][k]: the fraction of the band battler k of n stands at (n 1..8).
double PlacementFraction(int n, int k);
// The table used for the height of surrounded heroes and pincered enemies.
double PlacementHeightFraction(int n, int k);

// The horizontal slant d = trunc(incline / 1000 x (1 - p)).
int PlacementSlant(const TPlacementBand& band, double p);
// The height T + trunc(sin(spread / 1000) x 120 x q).
int PlacementHeight(const TPlacementBand& band, double q);

} // namespace tarnwell
