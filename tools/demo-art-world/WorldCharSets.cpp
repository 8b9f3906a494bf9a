/*
 * Paints two 288 x 256 character sheets, one of villagers and one of vehicles, in code rather than
 * from image files. Each sheet function sets its palette, then walks directions d and patterns p
 * and hands every painter the top-left corner from CellX and CellY. The painters stack plain
 * shapes, so a later shape covers an earlier one and the order of calls matters. One signed step,
 * -1, 0 or 1, drives legs, arms, oars, sail and propeller, which keeps pattern 1 as the neutral
 * pose.
 */
#include "WorldArt.h"

#include "SheetLayout.h"

namespace tarnwell::demoart {

namespace {

// The step of pattern p: 0 and 2 the two strides, 1 standing.
int Stride(int p)
{
    return p == 1 ? 0 : p == 0 ? -1 : 1;
}

enum : uint8_t { Outline = 1, Skin = 2, FirstVillagerColour = 8 };

// One villager's own colours; skin and outline are shared by all of them.
struct TVillager {
    TRgb Hair;
    TRgb Tunic;
    TRgb Legs;
};

constexpr TVillager Villagers[8] = {
    {{200, 168, 72}, {192, 64, 64}, {96, 64, 48}},   {{64, 40, 24}, {72, 144, 88}, {56, 56, 88}},
    {{232, 232, 232}, {128, 96, 160}, {80, 64, 96}}, {{152, 72, 32}, {232, 184, 64}, {104, 72, 40}},
    {{24, 24, 32}, {64, 120, 192}, {48, 48, 64}},    {{176, 104, 56}, {232, 232, 216}, {88, 96, 120}},
    {{96, 56, 40}, {200, 120, 168}, {96, 56, 88}},   {{136, 136, 144}, {96, 104, 72}, {64, 56, 40}},
};

// Hair, tunic and legs arrive as palette indices, so one shape serves all eight villagers.
void PaintVillager(TArtCanvas& art, int x, int y, int d, int p, uint8_t hair, uint8_t tunic, uint8_t legs)
{
    const int stride = Stride(p);
    // The comparison counts as 0 or 1: pattern 0 shortens the left leg to 5 pixels, pattern 2 the
    // right one, and pattern 1 leaves both at 6.
    art.FillRect(x + 8, y + 25, 3, 6 - (stride < 0), legs);
    art.FillRect(x + 13, y + 25, 3, 6 - (stride > 0), legs);
    art.FillRect(x + 6, y + 15, 12, 11, tunic);
    // An arm swings only in the side views, and only the one on the side faced: left for d 3,
    // right for d 1.
    art.FillRect(x + 4 + (d == 3 ? stride : 0), y + 16, 2, 7, Skin);
    art.FillRect(x + 18 + (d == 1 ? stride : 0), y + 16, 2, 7, Skin);
    art.PaintHead(x, y, d, Skin, hair, Outline);
    // Seen from the side, the hair hangs down the back of the head.
    if (d == 1 || d == 3)
        art.FillRect(x + (d == 1 ? 6 : 14), y + 2, 4, 8, hair);
}

// These indices start at 8 like the villagers' colours, without a clash, because the vehicles have
// a canvas and palette of their own.
enum : uint8_t { Hull = 8, HullDark, Sail, Mast, Balloon, BalloonDark, Gondola, Ripple, Propeller };

// Seen from above: along the x axis when facing left or right, along y otherwise.
void PaintHull(TArtCanvas& art, int cx, int cy, int d, int length, int beam)
{
    const bool across = d == 1 || d == 3;
    art.FillEllipse(cx, cy, across ? length : beam, across ? beam : length, Hull);
    // Both radii shrink by 2, so a rim of the lighter Hull colour stays visible around the dark
    // inside.
    art.FillEllipse(cx, cy, across ? length - 2 : beam - 2, across ? beam - 2 : length - 2, HullDark);
}

void PaintBoat(TArtCanvas& art, int x, int y, int d, int p)
{
    PaintHull(art, x + 12, y + 22, d, 9, 5);
    // Oars dip forward and back with the pattern.
    const int sweep = Stride(p) * 2;
    if (d == 1 || d == 3) {
        art.FillRect(x + 11 + sweep, y + 14, 2, 4, Mast);
        art.FillRect(x + 11 + sweep, y + 26, 2, 4, Mast);
    } else {
        art.FillRect(x + 4, y + 21 + sweep, 4, 2, Mast);
        art.FillRect(x + 16, y + 21 + sweep, 4, 2, Mast);
    }
    // The ripple sits at x + 4, x + 8 and x + 4 again for patterns 0, 1 and 2.
    art.FillRect(x + 4 + 4 * (p % 2), y + 30, 6, 1, Ripple);
}

void PaintShip(TArtCanvas& art, int x, int y, int d, int p)
{
    PaintHull(art, x + 12, y + 22, d, 11, 6);
    art.FillRect(x + 11, y + 8, 2, 16, Mast);
    // The sail fills one way, then the other, as the ship rolls.
    const int belly = Stride(p);
    // Painted after the mast, the sail hides it except for its top row and the part below the
    // sail.
    art.FillRect(x + 5 + belly, y + 9, 14, 9, Sail);
    art.FillRect(x + 6 + 2 * (p % 3), y + 31, 8, 1, Ripple);
}

void PaintAirship(TArtCanvas& art, int x, int y, int d, int p)
{
    const bool across = d == 1 || d == 3;
    art.FillEllipse(x + 12, y + 10, across ? 11 : 8, across ? 8 : 9, Balloon);
    art.FillRect(x + 3, y + 10, 18, 2, BalloonDark);
    art.FillRect(x + 8, y + 21, 8, 6, Gondola);
    art.FillRect(x + 9, y + 18, 1, 3, Mast);
    art.FillRect(x + 14, y + 18, 1, 3, Mast);
    // The propeller turns: a blade across, then along, then across the other way.
    const int px = d == 3 ? x + 18 : x + 5;
    // Both blade positions share row y + 24, the middle of the five rows of the upright one, so
    // the hub stays level.
    if (p == 1)
        art.FillRect(px - 1, y + 22, 2, 5, Propeller);
    else
        art.FillRect(px - 3 + Stride(p), y + 24, 6, 1, Propeller);
}

} // namespace

TArtCanvas WorldPeopleArt()
{
    TArtCanvas art(288, 256);
    art.SetColors({{Outline, {24, 16, 16}}, {Skin, {240, 200, 160}}});
    for (int c = 0; c < 8; ++c) {
        // Three indices per villager: villager 0 takes 8 to 10 and villager 7 takes 29 to 31,
        // clear of Outline and Skin.
        const auto base = static_cast<uint8_t>(FirstVillagerColour + 3 * c);
        art.SetColors({{base, Villagers[c].Hair}, {base + 1, Villagers[c].Tunic}, {base + 2, Villagers[c].Legs}});
        for (int d = 0; d < 4; ++d)
            for (int p = 0; p < 3; ++p)
                PaintVillager(art, CellX(c, p), CellY(c, d), d, p, base, base + 1, base + 2);
    }
    return art;
}

TArtCanvas WorldVehiclesArt()
{
    TArtCanvas art(288, 256);
    art.SetColors({
        {Hull, {136, 88, 48}},
        {HullDark, {96, 60, 32}},
        {Sail, {240, 240, 232}},
        {Mast, {72, 48, 24}},
        {Balloon, {208, 72, 64}},
        {BalloonDark, {152, 48, 48}},
        {Gondola, {120, 88, 56}},
        {Ripple, {200, 224, 248}},
        {Propeller, {200, 200, 208}},
    });
    // Boat, ship and airship fill characters 0, 1 and 2; the other five places stay unpainted.
    for (int d = 0; d < 4; ++d)
        for (int p = 0; p < 3; ++p) {
            PaintBoat(art, CellX(0, p), CellY(0, d), d, p);
            PaintShip(art, CellX(1, p), CellY(1, d), d, p);
            PaintAirship(art, CellX(2, p), CellY(2, d), d, p);
        }
    return art;
}

} // namespace tarnwell::demoart
