#pragma once

// Where the pieces lie in the player's picture sheets, for the generators
// that paint them.

namespace tarnwell::demoart {

// The top-left corner of lower tile k of a chipset (480 x 256).
inline void LowerTileOrigin(int k, int& x, int& y)
{
    x = 192 + 96 * (k / 96) + 16 * (k % 6);
    y = 16 * ((k % 96) / 6);
}

// The top-left corner of upper tile k of a chipset.
inline void UpperTileOrigin(int k, int& x, int& y)
{
    const int m = k + 48;
    x = 288 + 96 * (m / 96) + 16 * (k % 6);
    y = 16 * ((m % 96) / 6);
}

// Character c, direction d, pattern p of a character sheet (288 x 256):
// the corner of its 24 x 32 cell.
inline int CellX(int c, int p)
{
    return 72 * (c % 4) + 24 * p;
}
inline int CellY(int c, int d)
{
    return 128 * (c / 4) + 32 * d;
}

} // namespace tarnwell::demoart
