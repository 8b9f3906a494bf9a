// The chips the demo's maps use:
//   water A (0..999)      shallow water with a sandy shore
//   water B (1000..1999)  shallow water with a rocky shore
//   deep water (2000..)   the open sea
//   3000 fountain, 3050 swaying flowers, 3100 camp fire (animated tiles)
//   4000.. dirt path, 4050.. forest, 4100.. mountain (autotiles)
//   5000 grass, 5001 sand, 5002 wooden floor, 5003 stone wall, 5004 cobbles,
//   5005 grass with flowers
//   10000 nothing, 10001 counter, 10002 tree crown, 10003 tree trunk,
//   10004 barrel, 10005 fence

#include "WorldArt.h"

#include "SheetLayout.h"

#include <functional>

namespace tarnwell::demoart {

namespace {

enum : uint8_t {
    Grass = 1,
    GrassDark,
    Sand,
    SandDark,
    Water,
    WaterLight,
    Deep,
    DeepLight,
    Foam,
    Rock,
    RockDark,
    Wood,
    WoodDark,
    Stone,
    StoneDark,
    Leaf,
    LeafDark,
    Bark,
    Peak,
    PeakDark,
    Snow,
    Dirt,
    DirtDark,
    Petal,
    PetalCentre,
    Flame,
    FlameCore,
};

// Which sides of a 16 x 16 water block show the shore.
enum TShore : int { shNone = 0, shTop = 1, shRight = 2, shBottom = 4, shLeft = 8, shAll = 15 };

// Ripples drift two pixels to the right with each animation phase.
void PaintWaterSurface(TArtCanvas& art, int x, int y, int phase, bool deep)
{
    art.FillRect(x, y, 16, 16, deep ? Deep : Water);
    for (int row = 1; row < 16; row += 5)
        art.FillRect(x + (row * 3 + phase * 2) % 12, y + row, 4, 1, deep ? DeepLight : WaterLight);
}

// A band of shore three pixels deep along the open sides, and with
// `corners` a 3 x 3 nook of shore in each corner (inner corners).
void PaintShore(TArtCanvas& art, int x, int y, int sides, bool corners, uint8_t ground, uint8_t edge)
{
    auto band = [&](int bx, int by, int w, int h) { art.FillRect(x + bx, y + by, w, h, ground); };
    if (sides & shTop)
        band(0, 0, 16, 3);
    if (sides & shBottom)
        band(0, 13, 16, 3);
    if (sides & shLeft)
        band(0, 0, 3, 16);
    if (sides & shRight)
        band(13, 0, 3, 16);
    if (corners)
        for (int cx : {0, 13})
            for (int cy : {0, 13})
                band(cx, cy, 3, 3);
    // The foam line where water meets the shore.
    for (int i = 0; i < 16; ++i) {
        if ((sides & shTop) && art.At(x + i, y + 3) != ground)
            art.Put(x + i, y + 3, edge);
        if ((sides & shBottom) && art.At(x + i, y + 12) != ground)
            art.Put(x + i, y + 12, edge);
        if ((sides & shLeft) && art.At(x + 3, y + i) != ground)
            art.Put(x + 3, y + i, edge);
        if ((sides & shRight) && art.At(x + 12, y + i) != ground)
            art.Put(x + 12, y + i, edge);
    }
}

// One column of water pieces (16 px wide: the left and right quarters) per
// animation phase; the rows are the pattern kinds the drawing code picks
// from: both sides open, the horizontal side, the vertical side, the
// diagonal, the centre, the two override rows and the deep centre.
void PaintWaterColumn(TArtCanvas& art, int x, int phase, uint8_t ground, uint8_t edge, bool withCentre)
{
    const struct {
        int Sides;
        bool Corners;
    } edges[] = {{shAll, false}, {shLeft | shRight, false}, {shTop | shBottom, false}, {shNone, true}};
    for (int kind = 0; kind < 4; ++kind) {
        PaintWaterSurface(art, x, 16 * kind, phase, false);
        PaintShore(art, x, 16 * kind, edges[kind].Sides, edges[kind].Corners, ground, edge);
    }
    if (!withCentre)
        return;
    PaintWaterSurface(art, x, 64, phase, false); // centre of water A and B
    PaintWaterSurface(art, x, 80, phase, false); // where shallow meets deep
    PaintWaterSurface(art, x, 96, phase, true);  // deep-water overrides
    art.FillRect(x, 96, 16, 1, WaterLight);
    PaintWaterSurface(art, x, 112, phase, true); // deep centre
}

void PaintWater(TArtCanvas& art)
{
    for (int phase = 0; phase < 3; ++phase) {
        PaintWaterColumn(art, 16 * phase, phase, Sand, Foam, true);
        PaintWaterColumn(art, 48 + 16 * phase, phase, Rock, RockDark, false);
    }
}

// Animated tile i: four 16 x 16 frames stacked at (48 + 16 i, 64).
void PaintAnimated(TArtCanvas& art)
{
    for (int frame = 0; frame < 4; ++frame) {
        const int y = 64 + 16 * frame;
        // Fountain: a stone basin with a spout rising and falling.
        art.FillRect(48, y, 16, 16, Grass);
        art.FillEllipse(55, y + 10, 7, 5, Stone);
        art.FillEllipse(55, y + 10, 5, 3, Water);
        const int spout = 2 + (frame == 3 ? 1 : frame) * 2;
        art.FillRect(55, y + 9 - spout, 2, spout, WaterLight);
        // Flowers that lean left, upright, right, upright.
        art.FillRect(64, y, 16, 16, Grass);
        const int lean = frame == 0 ? -1 : frame == 2 ? 1 : 0;
        for (int fx : {3, 8, 13}) {
            art.FillRect(64 + fx, y + 9, 1, 5, LeafDark);
            art.Put(64 + fx + lean, y + 8, Petal);
            art.Put(64 + fx + lean, y + 7, PetalCentre);
        }
        // Camp fire: logs with a flame whose height flickers.
        art.FillRect(80, y, 16, 16, Dirt);
        art.FillRect(82, y + 12, 12, 2, Bark);
        const int height = 5 + (frame * 3) % 4;
        art.FillEllipse(88, y + 12 - height / 2, 3, height / 2 + 1, Flame);
        art.FillRect(87, y + 10, 2, 2, FlameCore);
    }
}

void PaintAutoTiles(TArtCanvas& art)
{
    PaintAutoTile(
        art, 0, 128, [](int i, int j) { return (i * 7 + j * 3) % 11 == 0 ? DirtDark : Dirt; }, DirtDark, Grass);
    PaintAutoTile(
        art, 48, 128, [](int i, int j) { return ((i / 4 + j / 4) % 2 == 0) == ((i + j) % 3 == 0) ? LeafDark : Leaf; },
        LeafDark, Grass);
    PaintAutoTile(
        art, 0, 192,
        [](int i, int j) {
            return j % 16 < 4 && (i % 16 > 5 && i % 16 < 10) ? Snow : (i + j) % 8 < 4 ? Peak : PeakDark;
        },
        PeakDark, Grass);
}

void PaintLowerTiles(TArtCanvas& art)
{
    int x = 0;
    int y = 0;
    LowerTileOrigin(0, x, y);
    art.Speckle(x, y, Grass, GrassDark, 2);
    LowerTileOrigin(1, x, y);
    art.Speckle(x, y, Sand, SandDark, 3);
    LowerTileOrigin(2, x, y);
    art.FillRect(x, y, 16, 16, Wood);
    for (int row = 3; row < 16; row += 4)
        art.FillRect(x, y + row, 16, 1, WoodDark);
    LowerTileOrigin(3, x, y);
    art.FillRect(x, y, 16, 16, Stone);
    for (int row = 0; row < 16; row += 8) {
        art.FillRect(x, y + row + 7, 16, 1, StoneDark);
        art.FillRect(x + (row ? 3 : 11), y + row, 1, 7, StoneDark);
    }
    LowerTileOrigin(4, x, y);
    art.Speckle(x, y, Stone, StoneDark, 1);
    LowerTileOrigin(5, x, y);
    art.Speckle(x, y, Grass, GrassDark, 2);
    for (int k = 0; k < 3; ++k) {
        art.Put(x + 3 + 5 * k, y + 4 + 4 * k, Petal);
        art.Put(x + 4 + 5 * k, y + 4 + 4 * k, PetalCentre);
    }
}

void PaintUpperTiles(TArtCanvas& art)
{
    int x = 0;
    int y = 0;
    UpperTileOrigin(1, x, y); // counter
    art.FillRect(x, y + 4, 16, 12, Wood);
    art.FillRect(x, y + 4, 16, 2, WoodDark);
    art.FillRect(x, y + 14, 16, 2, WoodDark);
    UpperTileOrigin(2, x, y); // tree crown: drawn above whoever walks under it
    art.FillEllipse(x + 8, y + 9, 8, 7, Leaf);
    art.FillEllipse(x + 6, y + 7, 3, 2, LeafDark);
    art.FillEllipse(x + 11, y + 11, 3, 2, LeafDark);
    UpperTileOrigin(3, x, y); // tree trunk under a crown
    art.FillEllipse(x + 8, y + 2, 8, 3, Leaf);
    art.FillRect(x + 6, y + 4, 4, 11, Bark);
    UpperTileOrigin(4, x, y); // barrel
    art.FillEllipse(x + 8, y + 9, 6, 6, Wood);
    art.FillRect(x + 2, y + 6, 13, 1, WoodDark);
    art.FillRect(x + 2, y + 12, 13, 1, WoodDark);
    UpperTileOrigin(5, x, y); // fence
    art.FillRect(x, y + 6, 16, 2, Wood);
    art.FillRect(x, y + 11, 16, 2, Wood);
    for (int post : {1, 13})
        art.FillRect(x + post, y + 3, 2, 12, WoodDark);
}

} // namespace

void PaintAutoTile(TArtCanvas& art, int bx, int by, const std::function<uint8_t(int, int)>& inside, uint8_t rim,
                   uint8_t outside)
{
    auto paint = [&](int x, int y, int w, int h, auto isOutside) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int part = isOutside(i, j);
                art.Put(bx + x + i, by + y + j, part == 2 ? outside : part == 1 ? rim : inside(i, j));
            }
    };
    // 2 what lies beyond, 1 the terrain's rim, 0 the terrain itself.
    auto band = [](int distance) { return distance < 2 ? 2 : distance < 3 ? 1 : 0; };
    auto edgeOf = [&](int w, int h) {
        return [=](int i, int j) { return band(std::min(std::min(i, w - 1 - i), std::min(j, h - 1 - j))); };
    };
    paint(0, 0, 16, 16, edgeOf(16, 16));
    paint(16, 0, 16, 16, [](int, int) { return 0; });
    paint(32, 0, 16, 16, [&](int i, int j) {
        const int di = std::min(i, 15 - i);
        const int dj = std::min(j, 15 - j);
        return std::max(di, dj) < 3 ? band(std::min(di, dj) + (std::max(di, dj) == 2 ? 1 : 0)) : 0;
    });
    paint(0, 16, 48, 48, edgeOf(48, 48));
}

TArtCanvas WorldChipSetArt()
{
    TArtCanvas art(480, 256);
    art.SetColors({
        {Grass, {96, 176, 80}},        {GrassDark, {64, 136, 56}},  {Sand, {232, 208, 144}},
        {SandDark, {200, 176, 112}},   {Water, {56, 120, 216}},     {WaterLight, {136, 184, 240}},
        {Deep, {24, 56, 144}},         {DeepLight, {64, 104, 184}}, {Foam, {240, 248, 255}},
        {Rock, {128, 120, 112}},       {RockDark, {80, 72, 72}},    {Wood, {168, 112, 64}},
        {WoodDark, {112, 72, 40}},     {Stone, {168, 168, 176}},    {StoneDark, {104, 104, 120}},
        {Leaf, {40, 128, 56}},         {LeafDark, {24, 88, 40}},    {Bark, {96, 64, 32}},
        {Peak, {144, 120, 96}},        {PeakDark, {104, 84, 64}},   {Snow, {248, 248, 248}},
        {Dirt, {184, 144, 96}},        {DirtDark, {144, 104, 64}},  {Petal, {240, 80, 96}},
        {PetalCentre, {255, 232, 96}}, {Flame, {248, 144, 32}},     {FlameCore, {255, 240, 160}},
    });
    PaintWater(art);
    PaintAnimated(art);
    PaintAutoTiles(art);
    PaintLowerTiles(art);
    PaintUpperTiles(art);
    return art;
}

} // namespace tarnwell::demoart
