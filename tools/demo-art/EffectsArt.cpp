#include "Art.h"

#include <algorithm>
#include <cmath>

namespace tarnwell::demoart {

namespace {

constexpr int SkyWidth = 320;
constexpr int SkyHeight = 240;
constexpr int SkyFirst = 1;
constexpr int SkyCount = 60;
enum : uint8_t { Cloud = 100, CloudShade = 101 };

// A puff of three overlapping ellipses, the shade under the light.
void PaintCloud(TArtCanvas& art, int x, int y, int size)
{
    for (int dx : {-1, 0, 1}) {
        art.FillEllipse(x + dx * size, y + 2, size, size / 2 + 2, CloudShade);
        art.FillEllipse(x + dx * size, y, size, size / 2, Cloud);
    }
}

} // namespace

TArtCanvas PanoramaArt()
{
    TArtCanvas art(SkyWidth, SkyHeight);
    art.SetRamp(SkyFirst, SkyCount, {40, 90, 190}, {200, 230, 255});
    for (int y = 0; y < SkyHeight; ++y)
        art.FillRect(0, y, SkyWidth, 1, static_cast<uint8_t>(SkyFirst + y * SkyCount / SkyHeight));
    art.SetColor(Cloud, {250, 250, 255});
    art.SetColor(CloudShade, {196, 206, 228});
    // Clouds kept clear of the edges' seam, so the sky repeats as it scrolls.
    const struct {
        int X, Y, Size;
    } clouds[] = {{50, 40, 16}, {170, 70, 22}, {270, 30, 12}, {110, 150, 18}, {240, 190, 14}};
    for (const auto& cloud : clouds)
        PaintCloud(art, cloud.X, cloud.Y, cloud.Size);
    return art;
}

TArtCanvas SignArt()
{
    enum : uint8_t { Board = 1, Edge = 2, Ink = 3 };
    TArtCanvas art(96, 48);
    art.SetColors({{0, {255, 0, 255}}, {Board, {196, 150, 96}}, {Edge, {96, 64, 32}}, {Ink, {48, 24, 16}}});
    // A rounded board: its corners stay colour 0, left out with the
    // transparent colour.
    art.FillRect(4, 0, 88, 48, Board);
    art.FillRect(0, 4, 96, 40, Board);
    art.FrameRect(0, 4, 96, 40, Edge);
    art.FrameRect(4, 0, 88, 48, Edge);
    // Three wavy lines of "writing".
    for (int line = 0; line < 3; ++line)
        for (int x = 14; x < 82; ++x)
            art.Put(x, 14 + line * 10 + static_cast<int>(2 * std::sin(x * 0.6 + line)), Ink);
    return art;
}

TArtCanvas SparkArt()
{
    constexpr int cell = 96;
    TArtCanvas art(5 * cell, 5 * cell);
    art.SetRamp(1, 8, {255, 255, 160}, {255, 96, 0});
    // Cells 0..7: a ring of sparks growing and cooling as the index grows.
    for (int k = 0; k < 8; ++k) {
        const int cx = (k % 5) * cell + cell / 2;
        const int cy = (k / 5) * cell + cell / 2;
        const int radius = 8 + k * 5;
        for (int ray = 0; ray < 12; ++ray) {
            const double angle = ray * 3.14159265 / 6 + k * 0.2;
            const int x = cx + static_cast<int>(radius * std::cos(angle));
            const int y = cy + static_cast<int>(radius * std::sin(angle));
            art.FillEllipse(x, y, 4 - k / 3, 4 - k / 3, static_cast<uint8_t>(1 + k));
        }
        art.FillEllipse(cx, cy, std::max(1, 10 - k), std::max(1, 10 - k), static_cast<uint8_t>(1 + k / 2));
    }
    return art;
}

} // namespace tarnwell::demoart
