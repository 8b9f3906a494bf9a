#include "core/Random.h"
#include "data/LD_MapGenerator.h"
#include "data/LD_MapTree.h"
#include "graphics/AuroraBoard.h"
#include "graphics/GR_ChipSet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tarnwell {
namespace {

// A generated map drawn chip by chip through the chipset drawing, on a
// chipset whose autotiles show their edges plainly: each of the first three
// autotiles is filled with its own colour, the 3 x 3 patch of its block has
// a rim two pixels wide all round, and each inner-corner piece has a 2 x 2
// rim mark in its outer corner. A side of a drawn cell then shows rim
// exactly where the pattern opened it.
class GeneratedMapEdgesTest : public ::testing::Test {
protected:
    static constexpr int Rim = 1;
    static constexpr int FirstFill = 10;
    static constexpr int Ground = 4000; // autotile 0
    static constexpr int Face = 4050;   // autotile 1
    static constexpr int Floor = 4100;  // autotile 2

    GeneratedMapEdgesTest()
    {
        TAuroraSheet picture;
        picture.SetSize(TLcfChipSetGraphic::SheetWidth, TLcfChipSetGraphic::SheetHeight);
        for (int i = 0; i < 256; ++i)
            picture.SetPaletteEntry(i, static_cast<uint8_t>((i & 31) << 3), static_cast<uint8_t>(((i >> 5) & 7) << 5),
                                    0);
        const TPoint blocks[] = {{0, 128}, {48, 128}, {0, 192}};
        for (int k = 0; k < 3; ++k)
            PaintAutoTile(picture, blocks[k].X, blocks[k].Y, FirstFill + k);
        picture.UpdateColorTable();
        Chips.LoadChipSetFrom(picture, "edges");
        for (int i = 0; i < 256; ++i)
            Colours[picture.ColorTable()[i]] = i;
    }

    static void PaintAutoTile(TAuroraSheet& picture, int x, int y, int fill)
    {
        picture.FillRect(TRect::Sized(x, y, 48, 64), static_cast<uint8_t>(fill));
        for (int j = 0; j < 48; ++j)
            for (int i = 0; i < 48; ++i)
                if (i < 2 || j < 2 || i >= 46 || j >= 46)
                    picture.FillRect(TRect::Sized(x + i, y + 16 + j, 1, 1), Rim);
        for (TPoint mark : {TPoint{32, 0}, TPoint{46, 0}, TPoint{32, 14}, TPoint{46, 14}})
            picture.FillRect(TRect::Sized(x + mark.X, y + mark.Y, 2, 2), Rim);
    }

    int IndexAt(int x, int y) const { return Colours.at(Board.ScanLine(y)[x]); }

    TLcfChipSetGraphic Chips;
    TAuroraBoard Board{16 * 7, 16 * 6};
    std::map<uint16_t, int> Colours;
};

TEST_F(GeneratedMapEdgesTest, DrawnEdgesOfFloorAndWallsFollowTheNeighbourRule)
{
    // Open floor with the closed border and no tall walls: worked out by
    // hand, the floor fills the inside, a row of wall faces stands above it
    // and solid ground rings the rest.
    TLcfMap map;
    map.SetId(1);
    map.Width = 7;
    map.Height = 6;
    map.Lower.Resize(7, 6);
    map.Upper.Resize(7, 6);
    map.Generate = true;
    map.GeneratorMode = gmOpenFloor;
    map.TallWalls = false;
    map.GeneratorTiles = {Ground, Face,  Ground, Floor, Floor, Floor, 10000, 10000, 10000,
                          10000,  10000, 10000,  10000, 10000, 10000, 10000, 10000, 10000};
    TLcfMapTree tree;
    TRandom random(5);
    TChipKindAliases aliases = NoChipKindAliases();
    for (int index = 6; index < 18; ++index) {
        const int alias = Chips.ChipKindAlias(index);
        aliases[size_t(index)] = alias < 0 ? -1 : alias + 6;
    }
    GenerateMapLayers(map, tree, {3, 3}, random, aliases);

    const std::string layout = "#fffff#\n"
                               "#.....#\n"
                               "#.....#\n"
                               "#.....#\n"
                               "#.....#\n"
                               "#######\n";
    auto terrain = [&](int x, int y) {
        const int tile = map.Lower.GetTile(x, y);
        return tile < 0 ? '\0' : "#f."[(tile - Ground) / 50];
    };
    std::string drawn;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            drawn += terrain(x, y);
            Chips.DrawChip(Board, 16 * x, 16 * y, 16, map.Lower.GetTile(x, y), 0);
        }
        drawn += '\n';
    }
    ASSERT_EQ(drawn, layout);

    // A side or corner is open where the neighbour inside the map is of
    // another terrain; the map's outside joins everything.
    auto open = [&](int x, int y, int dx, int dy) {
        const char there = terrain(x + dx, y + dy);
        return there != '\0' && there != terrain(x, y);
    };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
            const int ox = 16 * x;
            const int oy = 16 * y;
            auto rimAt = [&](int px, int py) { return IndexAt(ox + px, oy + py) == Rim; };
            EXPECT_EQ(IndexAt(ox + 4, oy + 4), FirstFill + (map.Lower.GetTile(x, y) - Ground) / 50);
            EXPECT_EQ(rimAt(0, 7), open(x, y, -1, 0)) << "left";
            EXPECT_EQ(rimAt(7, 0), open(x, y, 0, -1)) << "top";
            EXPECT_EQ(rimAt(15, 8), open(x, y, 1, 0)) << "right";
            EXPECT_EQ(rimAt(8, 15), open(x, y, 0, 1)) << "bottom";
            // A corner shows rim where one of its sides is open, or both
            // are closed and the diagonal neighbour differs.
            const struct {
                int Px, Py, Dx, Dy;
            } corners[] = {{0, 0, -1, -1}, {15, 0, 1, -1}, {0, 15, -1, 1}, {15, 15, 1, 1}};
            for (const auto& c : corners) {
                const bool side = open(x, y, c.Dx, 0) || open(x, y, 0, c.Dy);
                EXPECT_EQ(rimAt(c.Px, c.Py), side || open(x, y, c.Dx, c.Dy)) << "corner " << c.Dx << "," << c.Dy;
            }
        }
}

} // namespace
} // namespace tarnwell
