// The chips of the shifting cave, whose layout the random generator paints
// from them (the map's generator tiles):
//   4000.. rock mass (autotile 0): the solid ground the floor is carved from
//   5000 wall face, 5001 wall top, 5002 floor, 5003 floor with pebbles,
//   5004 floor with a puddle
//   10000 nothing; 10001..10004 a stalagmite, 10005..10008 a boulder,
//   10009..10012 a crystal cluster (two by two, top-left, top-right,
//   bottom-left, bottom-right)

#include "WorldArt.h"

#include "SheetLayout.h"

#include <algorithm>

namespace tarnwell::demoart {

namespace {

enum : uint8_t {
    Rock = 1,
    RockDark,
    RockLip,
    Outline,
    Face,
    FaceDark,
    FaceLight,
    Ground,
    GroundDark,
    Pebble,
    Puddle,
    PuddleLight,
    Stone,
    StoneDark,
    StoneLight,
    Crystal,
    CrystalDark,
    CrystalLight,
};

// The rock mass seen from above: rough dark rock, and where it ends a lit
// lip with a black outline, so carved floor and wall faces are framed.
void PaintRockMass(TArtCanvas& art)
{
    PaintAutoTile(
        art, 0, 128,
        [](int i, int j) { return (i * 5 + j * 3) % 13 < 3 || (i / 4 + j / 2) % 7 == 0 ? RockDark : Rock; }, RockLip,
        Outline);
}

// A wall face two strata high: a shadow under the lip above, cracks, and a
// dark foot where it meets the floor.
void PaintWallFace(TArtCanvas& art, int x, int y, bool top)
{
    art.FillRect(x, y, 16, 16, top ? FaceDark : Face);
    for (int row : {5, 11})
        art.FillRect(x, y + row, 16, 1, top ? Outline : FaceDark);
    for (int i = 0; i < 16; i += 4)
        art.Put(x + (i * 7 + 2) % 16, y + 1 + (i * 3) % 4 + (top ? 0 : 6), FaceLight);
    art.FillRect(x + 4, y + 6, 1, 5, FaceDark);
    art.FillRect(x + 11, y + 12, 1, 4, FaceDark);
    if (top)
        art.FillRect(x, y, 16, 2, Outline);
    else
        art.FillRect(x, y + 15, 16, 1, Outline);
}

void PaintFloors(TArtCanvas& art)
{
    int x = 0;
    int y = 0;
    LowerTileOrigin(0, x, y);
    PaintWallFace(art, x, y, false);
    LowerTileOrigin(1, x, y);
    PaintWallFace(art, x, y, true);
    LowerTileOrigin(2, x, y);
    art.Speckle(x, y, Ground, GroundDark, 2);
    LowerTileOrigin(3, x, y);
    art.Speckle(x, y, Ground, GroundDark, 2);
    const int pebbles[][2] = {{3, 4}, {10, 2}, {7, 10}, {12, 12}};
    for (const auto& pebble : pebbles) {
        art.FillRect(x + pebble[0], y + pebble[1], 2, 2, Pebble);
        art.Put(x + pebble[0] + 1, y + pebble[1] + 1, GroundDark);
    }
    LowerTileOrigin(4, x, y);
    art.Speckle(x, y, Ground, GroundDark, 2);
    art.FillEllipse(x + 8, y + 9, 5, 3, Puddle);
    art.FillRect(x + 5, y + 8, 3, 1, PuddleLight);
}

// A two-by-two object at upper tiles first..first + 3 (top-left, top-right,
// bottom-left, bottom-right): painted on a 32 x 32 square, then cut up.
void PaintObject(TArtCanvas& art, int first, void (*paint)(TArtCanvas&, int, int))
{
    TArtCanvas square(32, 32);
    paint(square, 0, 0);
    for (int quarter = 0; quarter < 4; ++quarter) {
        int x = 0;
        int y = 0;
        UpperTileOrigin(first + quarter, x, y);
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                art.Put(x + i, y + j, square.At(16 * (quarter % 2) + i, 16 * (quarter / 2) + j));
    }
}

void PaintStalagmite(TArtCanvas& art, int x, int y)
{
    art.FillEllipse(x + 16, y + 28, 11, 3, StoneDark);
    for (int j = 0; j < 26; ++j) {
        const int half = 2 + j * 9 / 26;
        art.FillRect(x + 16 - half, y + 3 + j, 2 * half, 1, Stone);
        art.Put(x + 16 - half, y + 3 + j, StoneLight);
        art.FillRect(x + 16 + half - 2, y + 3 + j, 2, 1, StoneDark);
    }
    art.FillRect(x + 13, y + 14, 2, 3, StoneLight);
}

void PaintBoulder(TArtCanvas& art, int x, int y)
{
    art.FillEllipse(x + 16, y + 27, 13, 4, StoneDark);
    art.FillEllipse(x + 16, y + 17, 13, 11, Stone);
    art.FillEllipse(x + 12, y + 12, 5, 4, StoneLight);
    art.FillRect(x + 18, y + 19, 6, 1, StoneDark);
    art.FillRect(x + 21, y + 15, 1, 4, StoneDark);
}

void PaintCrystals(TArtCanvas& art, int x, int y)
{
    art.FillEllipse(x + 16, y + 28, 12, 3, StoneDark);
    const struct {
        int Centre, Top, Half;
    } spikes[] = {{9, 12, 3}, {16, 3, 4}, {23, 10, 3}};
    for (const auto& spike : spikes)
        for (int j = spike.Top; j < 29; ++j) {
            const int half = std::min(spike.Half, 1 + (j - spike.Top) / 2);
            art.FillRect(x + spike.Centre - half, y + j, 2 * half, 1, Crystal);
            art.Put(x + spike.Centre - half, y + j, CrystalLight);
            art.Put(x + spike.Centre + half - 1, y + j, CrystalDark);
        }
}

} // namespace

TArtCanvas CaveChipSetArt()
{
    TArtCanvas art(480, 256);
    art.SetColors({
        {Rock, {72, 64, 76}},
        {RockDark, {54, 48, 58}},
        {RockLip, {132, 120, 124}},
        {Outline, {20, 16, 24}},
        {Face, {116, 96, 82}},
        {FaceDark, {84, 68, 58}},
        {FaceLight, {148, 126, 108}},
        {Ground, {156, 134, 104}},
        {GroundDark, {128, 108, 82}},
        {Pebble, {196, 188, 176}},
        {Puddle, {64, 96, 140}},
        {PuddleLight, {128, 168, 208}},
        {Stone, {150, 142, 136}},
        {StoneDark, {92, 84, 80}},
        {StoneLight, {196, 190, 184}},
        {Crystal, {112, 196, 228}},
        {CrystalDark, {56, 116, 176}},
        {CrystalLight, {224, 248, 255}},
    });
    PaintRockMass(art);
    PaintFloors(art);
    PaintObject(art, 1, PaintStalagmite);
    PaintObject(art, 5, PaintBoulder);
    PaintObject(art, 9, PaintCrystals);
    return art;
}

} // namespace tarnwell::demoart
