/*
 * Paints the title scene from back to front, each layer covering part of the one before. The sky
 * fills the rows above the horizon, but the sun's ellipses reach below it. The hills rise in front
 * of the sun, and the lake then repaints every row from the horizon down, which hides the sun's
 * lower part, so the lake must come after the sky.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>

namespace tarnwell::demoart {

namespace {

constexpr int Width = 320;
constexpr int Height = 240;
constexpr int Horizon = 150;

enum : uint8_t {
    SkyFirst = 1,    // 64 entries from the top of the sky to the horizon
    WaterFirst = 70, // 32 entries from the horizon down
    FarHill = 110,
    NearHill = 111,
    Sun = 112,
    SunGlow = 113,
    Star = 114,
};
constexpr int SkyCount = 64;
constexpr int WaterCount = 32;

// The skyline of a hill range: a few waves of different length over a base height.
int Ridge(int x, double base, double phase, double scale)
{
    const double t = x / 320.0 * 6.2832;
    // The waves are subtracted because a smaller y is higher on the screen, so a crest raises the
    // hill.
    return static_cast<int>(base - scale * (std::sin(t * 1.3 + phase) * 9 + std::sin(t * 3.1 + phase * 2) * 5 +
                                            std::sin(t * 7.7 + phase) * 2));
}

void PaintSky(TArtCanvas& art)
{
    art.SetRamp(SkyFirst, SkyCount / 2, {20, 16, 64}, {120, 60, 120});
    art.SetRamp(SkyFirst + SkyCount / 2, SkyCount / 2, {128, 64, 120}, {255, 168, 96});
    // Spreads 150 rows over 64 entries: y = 149 gives 63, the last entry of the second ramp.
    for (int y = 0; y < Horizon; ++y)
        art.FillRect(0, y, Width, 1, static_cast<uint8_t>(SkyFirst + y * SkyCount / Horizon));
    art.SetColor(Star, {255, 255, 230});
    for (int k = 0; k < 40; ++k)
        art.Put((k * 97 + 13) % Width, (k * 53 + 7) % 60, Star);
    art.SetColor(SunGlow, {255, 200, 120});
    art.SetColor(Sun, {255, 236, 180});
    art.FillEllipse(212, Horizon - 6, 26, 26, SunGlow);
    art.FillEllipse(212, Horizon - 6, 18, 18, Sun);
}

void PaintHills(TArtCanvas& art)
{
    art.SetColor(FarHill, {72, 40, 88});
    art.SetColor(NearHill, {32, 20, 48});
    for (int x = 0; x < Width; ++x) {
        const int far = Ridge(x, Horizon - 18, 0.7, 1.6);
        art.FillRect(x, far, 1, Horizon - far, FarHill);
        const int near = Ridge(x, Horizon - 4, 2.1, 0.9);
        // Where the ridge dips below the horizon the height is negative and FillRect paints
        // nothing.
        art.FillRect(x, near, 1, Horizon - near, NearHill);
    }
}

// The lake mirrors the sky with a darker tint and rippled rows.
void PaintLake(TArtCanvas& art)
{
    art.SetRamp(WaterFirst, WaterCount, {220, 140, 96}, {16, 12, 40});
    for (int y = Horizon; y < Height; ++y) {
        const int depth = (y - Horizon) * WaterCount / (Height - Horizon);
        for (int x = 0; x < Width; ++x) {
            // Ripples are runs 12 pixels wide that move 12 pixels left with each row down.
            const int ripple = ((x / 12 + y) % 7 == 0) ? 1 : 0;
            // At y = 239 depth is already 31, so without the clamp a ripple would step past the
            // last water entry, 101.
            art.Put(x, y, static_cast<uint8_t>(WaterFirst + std::min(WaterCount - 1, depth + ripple)));
        }
    }
}

} // namespace

TArtCanvas TitleArt()
{
    TArtCanvas art(Width, Height);
    PaintSky(art);
    PaintHills(art);
    PaintLake(art);
    return art;
}

} // namespace tarnwell::demoart
