#include "Art.h"
#include "SheetLayout.h"

#include <utility>

namespace tarnwell::demoart {

namespace {

enum : uint8_t {
    Grass = 1,
    GrassDark = 2,
    Petal = 3,
    PetalCentre = 4,
    Path = 5,
    PathDark = 6,
    Water = 7,
    WaterLight = 8,
    Swamp = 9,
    SwampDark = 10,
    Skin = 20,
    Hair = 21,
    Tunic = 22,
    TunicDark = 23,
    Boots = 24,
    Outline = 25,
};

void PaintGrass(TArtCanvas& art, int x, int y)
{
    art.Speckle(x, y, Grass, GrassDark, 1, 6);
}

void PaintFlowers(TArtCanvas& art, int x, int y)
{
    PaintGrass(art, x, y);
    for (const auto& [fx, fy] : {std::pair{4, 4}, std::pair{11, 10}}) {
        art.FillRect(x + fx - 1, y + fy, 3, 1, Petal);
        art.FillRect(x + fx, y + fy - 1, 1, 3, Petal);
        art.Put(x + fx, y + fy, PetalCentre);
    }
}

void PaintPath(TArtCanvas& art, int x, int y)
{
    art.FillRect(x, y, 16, 16, Path);
    for (int k = 0; k < 5; ++k)
        art.Put(x + (k * 3 + 5) % 16, y + (k * 11 + 1) % 16, PathDark);
}

// Poisoned bog: murky green with dark bubbles, so the hurting cells show.
void PaintSwamp(TArtCanvas& art, int x, int y)
{
    art.Speckle(x, y, Swamp, SwampDark, 1, 12);
}

// One 24 x 32 frame of the hero: facing d (0 up, 1 right, 2 down, 3 left),
// step pattern p (1 standing, 0 and 2 the two strides).
void PaintHero(TArtCanvas& art, int x, int y, int d, int p)
{
    const int stride = p == 1 ? 0 : (p == 0 ? -2 : 2);
    art.FillRect(x + 8, y + 24, 3, 6 + (stride < 0 ? 0 : 1), Boots);
    art.FillRect(x + 13, y + 24, 3, 6 + (stride > 0 ? 0 : 1), Boots);
    art.FillRect(x + 6, y + 14, 12, 11, Tunic);
    art.FillRect(x + 6, y + 22, 12, 3, TunicDark);
    art.PaintHead(x, y, d, Skin, Hair, Outline);
}

} // namespace

TArtCanvas ChipSetArt()
{
    TArtCanvas art(480, 256);
    art.SetColors({
        {Grass, {88, 168, 72}},
        {GrassDark, {56, 128, 48}},
        {Petal, {255, 240, 120}},
        {PetalCentre, {232, 96, 64}},
        {Path, {200, 168, 112}},
        {PathDark, {160, 128, 80}},
        {Water, {48, 96, 200}},
        {WaterLight, {112, 160, 232}},
        {Swamp, {96, 112, 56}},
        {SwampDark, {56, 64, 40}},
    });
    // Water, animated tiles and autotiles all stay plain water; lower
    // tiles 0 to 3 are grass, flowers, path and swamp, the rest grass.
    art.FillRect(0, 0, 192, 256, Water);
    for (int y = 0; y < 256; y += 8)
        art.FillRect((y * 5) % 192, y, 6, 1, WaterLight);
    for (int k = 0; k < 144; ++k) {
        int x = 0;
        int y = 0;
        LowerTileOrigin(k, x, y);
        if (k == 1)
            PaintFlowers(art, x, y);
        else if (k == 2)
            PaintPath(art, x, y);
        else if (k == 3)
            PaintSwamp(art, x, y);
        else
            PaintGrass(art, x, y);
    }
    // Upper tiles (from (288, 128) on) stay index 0: nothing over the ground.
    art.FillRect(288, 128, 96, 128, 0);
    art.FillRect(384, 0, 96, 256, 0);
    return art;
}

TArtCanvas CharSetArt()
{
    TArtCanvas art(288, 256);
    art.SetColors({
        {Skin, {248, 208, 168}},
        {Hair, {120, 64, 32}},
        {Tunic, {64, 96, 200}},
        {TunicDark, {40, 56, 136}},
        {Boots, {72, 48, 32}},
        {Outline, {24, 16, 16}},
    });
    for (int d = 0; d < 4; ++d)
        for (int p = 0; p < 3; ++p)
            PaintHero(art, CellX(0, p), CellY(0, d), d, p);
    return art;
}

} // namespace tarnwell::demoart
