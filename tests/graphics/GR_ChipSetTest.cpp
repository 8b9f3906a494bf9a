#include "graphics/GR_ChipSet.h"

#include "graphics/AuroraBoard.h"

#include <gtest/gtest.h>

#include <map>

namespace tarnwell {
namespace {

// A generated chipset: every 8 x 8 piece of the water area and of
// autotile 0's block is filled with its own palette index, and the palette
// gives every index its own 5-6-5 colour, so the board tells which piece
// landed in each quarter.
class ChipSetGraphicTest : public ::testing::Test {
protected:
    ChipSetGraphicTest()
    {
        TAuroraSheet picture;
        picture.SetSize(480, 256);
        for (int i = 0; i < 256; ++i)
            picture.SetPaletteEntry(i, static_cast<uint8_t>((i & 31) << 3), static_cast<uint8_t>(((i >> 5) & 7) << 5),
                                    0);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 12; ++c)
                picture.FillRect(TRect::Sized(8 * c, 8 * r, 8, 8), WaterPiece(c, r));
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c)
                picture.FillRect(TRect::Sized(8 * c, 128 + 8 * r, 8, 8), AutoPiece(c, r));
        picture.FillRect(TRect::Sized(48, 64, 16, 64), 0);
        for (int frame = 0; frame < 4; ++frame)
            picture.FillRect(TRect::Sized(48, 64 + 16 * frame, 16, 16), 250 + frame);
        picture.FillRect(TRect::Sized(192, 16, 16, 16), 7); // lower tile 6
        picture.UpdateColorTable();
        Chips.LoadChipSetFrom(picture, "test");
        for (int i = 0; i < 256; ++i)
            Colours[picture.ColorTable()[i]] = i;
    }

    static int WaterPiece(int c, int r) { return 1 + c + 12 * r; }
    static int AutoPiece(int c, int r) { return 200 + c + 6 * r; }

    // The palette index at a board pixel.
    int IndexAt(int x, int y) const { return Colours.at(Board.ScanLine(y)[x]); }
    std::array<int, 4> Quarters() const { return {IndexAt(0, 0), IndexAt(8, 0), IndexAt(0, 8), IndexAt(8, 8)}; }
    std::array<int, 4> Draw(int chip, int frame = 0)
    {
        Board.Clear();
        Chips.DrawChip(Board, 0, 0, 16, chip, frame);
        return Quarters();
    }

    TLcfChipSetGraphic Chips;
    TAuroraBoard Board{32, 32};
    std::map<uint16_t, int> Colours;
};

// Pieces as (column, row) of 8 x 8 cells, quarters top-left, top-right,
// bottom-left, bottom-right.
std::array<int, 4> WaterPieces(std::array<std::pair<int, int>, 4> cells)
{
    std::array<int, 4> indices;
    for (int q = 0; q < 4; ++q)
        indices[q] = 1 + cells[q].first + 12 * cells[q].second;
    return indices;
}

TEST_F(ChipSetGraphicTest, WaterPatternsPickTheirPieces)
{
    const struct {
        int Chip;
        std::array<std::pair<int, int>, 4> Cells;
    } cases[] = {
        {0, {{{0, 8}, {1, 8}, {0, 9}, {1, 9}}}},                 // centre
        {46, {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}},                // open all round: outer corners
        {1, {{{0, 6}, {1, 8}, {0, 9}, {1, 9}}}},                 // top-left diagonal
        {16, {{{0, 2}, {1, 8}, {0, 3}, {1, 9}}}},                // left side open
        {20, {{{0, 4}, {1, 4}, {0, 9}, {1, 9}}}},                // top side open
        {34, {{{0, 0}, {1, 4}, {0, 3}, {1, 9}}}},                // top and left
        {1000, {{{0, 8}, {1, 8}, {0, 9}, {1, 9}}}},              // water B: centre not offset
        {1046, {{{6, 0}, {7, 0}, {6, 1}, {7, 1}}}},              // water B edges 48 px right
        {2000, {{{0, 14}, {1, 14}, {0, 15}, {1, 15}}}},          // deep centre
        {2049, {{{0, 12}, {1, 12}, {0, 13}, {1, 13}}}},          // deep special
        {1049, {{{6, 0}, {7, 0}, {6, 1}, {7, 1}}}},              // 49 is 46 for A and B
        {50 * 9, {{{0, 10}, {1, 8}, {0, 9}, {1, 11}}}},          // override bits 0 and 3
        {2000 + 50 * 2, {{{0, 14}, {1, 12}, {0, 15}, {1, 15}}}}, // deep override top-right
    };
    for (const auto& test : cases)
        EXPECT_EQ(Draw(test.Chip), WaterPieces(test.Cells)) << test.Chip;
}

TEST_F(ChipSetGraphicTest, WaterAnimationCyclesByTypeAndSpeed)
{
    const std::array<int, 4> centre = WaterPieces({{{0, 8}, {1, 8}, {0, 9}, {1, 9}}});
    auto phaseAt = [&](int frame) { return (Draw(0, frame)[0] - centre[0]) / 2; };
    Chips.SetAnimation(0, 0);
    EXPECT_EQ((std::array{phaseAt(0), phaseAt(24), phaseAt(48), phaseAt(72), phaseAt(96), phaseAt(23)}),
              (std::array{0, 1, 2, 1, 0, 0}));
    Chips.SetAnimation(1, 1);
    EXPECT_EQ((std::array{phaseAt(0), phaseAt(12), phaseAt(24), phaseAt(36), phaseAt(11)}),
              (std::array{0, 1, 2, 0, 0}));
}

TEST_F(ChipSetGraphicTest, AnimatedTilesStepEverySixFramesWhateverTheSpeed)
{
    Chips.SetAnimation(1, 0);
    for (int frame = 0; frame < 30; frame += 6)
        EXPECT_EQ(Draw(3000, frame)[3], 250 + (frame / 6) % 4) << frame;
    EXPECT_EQ(Draw(3000, 5)[0], 250);
}

TEST_F(ChipSetGraphicTest, AutotilePatternsPickTheirPieces)
{
    auto piece = [](int c, int r) { return AutoPiece(c, r); };
    const struct {
        int Pattern;
        std::array<int, 4> Pieces;
    } cases[] = {
        {0, {piece(2, 4), piece(3, 4), piece(2, 5), piece(3, 5)}}, // centre cell
        {47, {piece(2, 4), piece(3, 4), piece(2, 5), piece(3, 5)}},
        {1, {piece(4, 0), piece(3, 4), piece(2, 5), piece(3, 5)}},  // inner corner top-left
        {15, {piece(4, 0), piece(5, 0), piece(4, 1), piece(5, 1)}}, // all inner corners
        {16, {piece(0, 4), piece(1, 4), piece(0, 5), piece(1, 5)}}, // left open: column 0
        {24, {piece(4, 4), piece(5, 4), piece(4, 5), piece(5, 5)}}, // right open: column 2
        {20, {piece(2, 2), piece(3, 2), piece(2, 3), piece(3, 3)}}, // top open: row 0
        {32, {piece(0, 4), piece(5, 4), piece(0, 5), piece(5, 5)}}, // left and right
        {35, {piece(0, 2), piece(1, 2), piece(0, 3), piece(5, 1)}}, // top-left + inner bottom-right
        {46, {piece(0, 2), piece(5, 2), piece(0, 7), piece(5, 7)}}, // outer corners
        {49, {piece(0, 0), piece(1, 0), piece(0, 1), piece(1, 1)}}, // the icon
    };
    for (const auto& test : cases)
        EXPECT_EQ(Draw(4000 + test.Pattern), test.Pieces) << test.Pattern;
}

TEST_F(ChipSetGraphicTest, BlankTilesAreSkippedOnATransparentSheet)
{
    Chips.SetTransparent(true);
    Board.Clear();
    Chips.DrawChip(Board, 0, 0, 16, 10000 + 5, 0); // an empty upper tile
    EXPECT_EQ(Board.ScanLine(0)[0], 0);
    Chips.DrawChip(Board, 0, 0, 16, 5006, 0);
    EXPECT_EQ(IndexAt(15, 15), 7);
    for (int bad : {-1, 3150, 4600, 5144, 9999, 10144, 20000, 65535})
        Chips.DrawChip(Board, 16, 16, 16, bad, 0);
    EXPECT_EQ(Board.ScanLine(16)[16], 0) << "ids outside every range draw nothing";
}

TEST_F(ChipSetGraphicTest, SolidFlagsAndAliases)
{
    EXPECT_TRUE(Chips.IsSolid(5006));
    EXPECT_FALSE(Chips.IsSolid(5007));
    EXPECT_TRUE(Chips.IsSolid(3000));
    EXPECT_FALSE(Chips.IsSolid(10000 + 6)) << "upper tiles are never solid";
    EXPECT_EQ(Chips.ChipKindAlias(2), 0);
    EXPECT_EQ(Chips.ChipKindAlias(18), -1);
    EXPECT_EQ(Chips.ChipKindAlias(7), 1) << "two blank autotile blocks alias the first blank one";
    EXPECT_EQ(Chips.ChipKindAlias(6), -1) << "autotile 0's (16, 0) piece differs from every icon";
}

// Water and autotile chips drawn at full size are put together once and
// kept: a new picture must replace them all, and there are more of them
// (every id in every water phase) than slots to keep them in.
TEST_F(ChipSetGraphicTest, KeptChipsFollowANewPicture)
{
    const std::array<int, 4> water = Draw(16, 24);
    const std::array<int, 4> autotile = Draw(crAutoTileBase + 5);
    ASSERT_NE(water, (std::array<int, 4>{99, 99, 99, 99}));
    ASSERT_NE(autotile, (std::array<int, 4>{98, 98, 98, 98}));
    TAuroraSheet other;
    other.SetSize(480, 256);
    other.Palette = Chips.Sheet().Palette;
    other.FillRect(TRect::Sized(0, 0, 96, 128), 99);
    other.FillRect(TRect::Sized(0, 128, 48, 64), 98);
    other.UpdateColorTable();
    Chips.LoadChipSetFrom(other, "other");
    EXPECT_EQ(Draw(16, 24), (std::array<int, 4>{99, 99, 99, 99}));
    EXPECT_EQ(Draw(crAutoTileBase + 5), (std::array<int, 4>{98, 98, 98, 98}));
}

TEST_F(ChipSetGraphicTest, ChipsPastTheLastKeptOneStillShowTheirQuarters)
{
    // Drawn at twice the size, a chip is sampled quarter by quarter.
    const auto doubled = [&](int chip, int frame) {
        Board.Clear();
        Chips.DrawChip(Board, 0, 0, 32, chip, frame);
        return std::array<int, 4>{IndexAt(0, 0), IndexAt(16, 0), IndexAt(0, 16), IndexAt(16, 16)};
    };
    for (int chip = 0; chip < crAutoTileEnd; chip = chip + 1 == crWaterEnd ? crAutoTileBase : chip + 1)
        for (int frame : {0, 24, 48})
            ASSERT_EQ(Draw(chip, frame), doubled(chip, frame)) << "chip " << chip << ", frame " << frame;
}

} // namespace
} // namespace tarnwell
