#include "graphics/AuroraBoard.h"

#include "graphics/AuroraSheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwell {
namespace {

constexpr uint16_t Rgb565(int r, int g, int b)
{
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kMark = Rgb565(20, 10, 30); // what the board held before a draw

// A sheet whose index i shows as the 5-6-5 colour (i, 0, 0): drawn pixels
// read back as their own index in the red bits.
TAuroraSheet IndexSheet(int width, int height, std::initializer_list<uint8_t> pixels)
{
    TAuroraSheet sheet;
    sheet.SetSize(width, height);
    std::copy(pixels.begin(), pixels.end(), sheet.ScanLine(0));
    for (int i = 0; i < 32; ++i)
        sheet.SetPaletteEntry(i, static_cast<uint8_t>(i << 3), 0, 0);
    sheet.UpdateColorTable();
    return sheet;
}

struct Board : testing::Test {
    Board() { Fill(kMark); }
    void Fill(uint16_t color)
    {
        for (int y = 0; y < board.Height(); ++y)
            std::fill(board.ScanLine(y), board.ScanLine(y) + board.Width(), color);
    }
    // The red bits of a rectangle of the board, with -1 where it still holds kMark.
    std::vector<std::vector<int>> Indices(const TRect& rect) const
    {
        std::vector<std::vector<int>> rows;
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            rows.emplace_back();
            for (int x = rect.Left; x < rect.Right; ++x) {
                const uint16_t p = board.ScanLine(y)[x];
                rows.back().push_back(p == kMark ? -1 : p >> 11);
            }
        }
        return rows;
    }
    using TGrid = std::vector<std::vector<int>>;

    TAuroraBoard board{16, 16};
};

TEST_F(Board, DrawIsClippedToBothSheetAndBoard)
{
    auto sheet = IndexSheet(3, 2, {1, 2, 3, 4, 5, 6});
    board.Draw(-1, 14, sheet, {0, -1, 3, 2}); // one source row above the sheet, one column left of the board
    EXPECT_EQ(Indices({0, 14, 3, 16}), (TGrid{{-1, -1, -1}, {2, 3, -1}}));
    board.Draw(15, 0, sheet, {2, 1, 9, 9});
    EXPECT_EQ(Indices({14, 0, 16, 2}), (TGrid{{-1, 6}, {-1, -1}}));
}

TEST_F(Board, OpacityWeighsSourceAndBoardBy257)
{
    TAuroraSheet sheet;
    sheet.SetSize(1, 1);
    sheet.ScanLine(0)[0] = 1;
    sheet.SetPaletteEntry(1, 80, 128, 64); // (10, 32, 8)
    sheet.UpdateColorTable();
    struct TCase {
        int Opacity;
        uint16_t Board, Expected;
    };
    const TCase cases[] = {
        {255, kMark, Rgb565(10, 32, 8)},
        {300, kMark, Rgb565(10, 32, 8)},
        {0, kMark, kMark},
        {-5, kMark, kMark},
        // a = 101: red (10 * 101 + 20 * 156) >> 8 = 16, green (32 * 101 + 10 * 156) >> 8 = 18,
        // blue (8 * 101 + 30 * 156) >> 8 = 21
        {100, kMark, Rgb565(16, 18, 21)},
    };
    for (const auto& c : cases) {
        board.ScanLine(0)[0] = c.Board;
        sheet.Opacity = c.Opacity;
        board.Draw(0, 0, sheet, sheet.BoundsRect());
        EXPECT_EQ(board.ScanLine(0)[0], c.Expected) << c.Opacity;
    }

    // At 254 white over black weighs 255 against 2.
    sheet.SetPaletteEntry(1, 255, 255, 255);
    sheet.UpdateColorTable();
    sheet.Opacity = 254;
    board.ScanLine(0)[0] = 0;
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    EXPECT_EQ(board.ScanLine(0)[0], Rgb565(30, 62, 30));
    // Over its own result it reaches white: (31 * 255 + 30 * 2) >> 8 = 31,
    // where weights adding up to 256 would stay at 30.
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    EXPECT_EQ(board.ScanLine(0)[0], kWhite);
}

TEST_F(Board, ATransparentSheetNeverDrawsIndexZero)
{
    auto sheet = IndexSheet(3, 1, {0, 7, 0});
    sheet.SetPaletteEntry(0, 255, 255, 255);
    sheet.UpdateColorTable();
    sheet.Transparent = true;
    for (int opacity : {255, 128}) {
        sheet.Opacity = opacity;
        board.Draw(0, 0, sheet, sheet.BoundsRect());
        EXPECT_EQ(board.ScanLine(0)[0], kMark);
        EXPECT_EQ(board.ScanLine(0)[2], kMark);
    }
    sheet.Transparent = false;
    sheet.Opacity = 255;
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    EXPECT_EQ(board.ScanLine(0)[0], kWhite);
}

TEST_F(Board, BoardBrightnessReachesEverySheetDrawn)
{
    auto sheet = IndexSheet(1, 1, {1});
    sheet.SetPaletteEntry(1, 80, 128, 64);
    sheet.UpdateColorTable();
    const std::pair<int, uint16_t> cases[] = {{0, 0}, {200, kWhite}, {50, Rgb565(5, 16, 4)}, {100, Rgb565(10, 32, 8)}};
    for (const auto& [brightness, expected] : cases) {
        board.Brightness = brightness;
        board.Draw(0, 0, sheet, sheet.BoundsRect());
        EXPECT_EQ(board.ScanLine(0)[0], expected) << brightness;
        EXPECT_EQ(sheet.Brightness(), brightness);
    }
}

TEST_F(Board, StretchDrawSamplesAgainstTheUnclippedRectangles)
{
    auto sheet = IndexSheet(2, 2, {1, 2, 3, 4});
    board.StretchDraw({0, 0, 4, 4}, sheet, sheet.BoundsRect());
    EXPECT_EQ(Indices({0, 0, 4, 4}), (TGrid{{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}}));

    // Half of the source lies left of the sheet: the destination starts two columns in.
    Fill(kMark);
    board.StretchDraw({0, 0, 6, 2}, sheet, {-1, 0, 2, 2});
    EXPECT_EQ(Indices({0, 0, 6, 2}), (TGrid{{-1, -1, 1, 1, 2, 2}, {-1, -1, 3, 3, 4, 4}}));

    // Off the left of the board: the first visible column is the third of four.
    Fill(kMark);
    board.StretchDraw({-2, 0, 2, 1}, sheet, {0, 0, 2, 1});
    EXPECT_EQ(Indices({0, 0, 3, 1}), (TGrid{{2, 2, -1}}));

    // Shrinking takes every other pixel.
    Fill(kMark);
    auto wide = IndexSheet(4, 1, {1, 2, 3, 4});
    board.StretchDraw({0, 0, 2, 1}, wide, wide.BoundsRect());
    EXPECT_EQ(Indices({0, 0, 3, 1}), (TGrid{{1, 3, -1}}));
}

TEST_F(Board, DrawZoomScalesAboutTheCentre)
{
    auto sheet = IndexSheet(2, 2, {1, 2, 3, 4});
    board.DrawZoom(5, 5, sheet, sheet.BoundsRect(), 1, 1, 1.0);
    EXPECT_EQ(Indices({4, 4, 6, 6}), (TGrid{{1, 2}, {3, 4}}));
    Fill(kMark);
    board.DrawZoom(5, 5, sheet, sheet.BoundsRect(), 1, 1, 1.5); // (3.5, 6.5) rounds to (4, 6)
    EXPECT_EQ(
        Indices({3, 3, 8, 8}),
        (TGrid{
            {-1, -1, -1, -1, -1}, {-1, 1, 2, -1, -1}, {-1, 3, 4, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}}));
    Fill(kMark);
    board.DrawZoom(5, 5, sheet, sheet.BoundsRect(), 1, 1, 2.0);
    EXPECT_EQ(Indices({3, 3, 7, 7}), (TGrid{{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}}));
    Fill(kMark);
    board.DrawZoom(5, 5, sheet, sheet.BoundsRect(), 1, 1, 0.0);
    EXPECT_EQ(Indices({0, 0, 16, 16}), TGrid(16, std::vector<int>(16, -1)));
}

TEST_F(Board, DrawRotateTurnsClockwiseAboutThePivot)
{
    // 1 2
    // 3 4
    // 5 6
    auto sheet = IndexSheet(2, 3, {1, 2, 3, 4, 5, 6});
    board.DrawRotate(8, 8, sheet, sheet.BoundsRect(), 1, 1, 0, 1.0);
    EXPECT_EQ(Indices({7, 7, 9, 10}), (TGrid{{1, 2}, {3, 4}, {5, 6}}));

    // A quarter turn with the pivot at the top-left corner: the box is
    // x 5..7, y 8..9, and each pixel samples at its own top-left corner, so
    // the column that would show the source's top row falls just outside.
    Fill(kMark);
    board.DrawRotate(8, 8, sheet, sheet.BoundsRect(), 0, 0, 64, 1.0);
    EXPECT_EQ(Indices({4, 7, 9, 11}),
              (TGrid{{-1, -1, -1, -1, -1}, {-1, -1, 5, 3, -1}, {-1, -1, 6, 4, -1}, {-1, -1, -1, -1, -1}}));

    // Twice the size, a quarter turn the other way: box x 8..13, y 4..7,
    // where row 4 samples u = 2, just right of the source.
    Fill(kMark);
    board.DrawRotate(8, 8, sheet, sheet.BoundsRect(), 0, 0, 192, 2.0);
    EXPECT_EQ(Indices({8, 3, 14, 8}), (TGrid{{-1, -1, -1, -1, -1, -1},
                                             {-1, -1, -1, -1, -1, -1},
                                             {2, 2, 4, 4, 6, 6},
                                             {2, 2, 4, 4, 6, 6},
                                             {1, 1, 3, 3, 5, 5}}));

    Fill(kMark);
    board.DrawRotate(8, 8, sheet, sheet.BoundsRect(), 0, 0, 10, 0.0);
    EXPECT_EQ(Indices({0, 0, 16, 16}), TGrid(16, std::vector<int>(16, -1)));
}

TEST_F(Board, DrawWaveShiftsRowsAlongTheSine)
{
    auto sheet = IndexSheet(4, 4, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4});
    // Period 4 moves a quarter turn per row: shifts 0, +2, 0, -2.
    board.DrawWave(8, 8, sheet, sheet.BoundsRect(), 2, 2, 2, 4, 0, 1.0);
    EXPECT_EQ(Indices({4, 6, 12, 10}), (TGrid{{-1, -1, 1, 2, 3, 4, -1, -1},
                                              {-1, -1, -1, -1, 1, 2, 3, 4},
                                              {-1, -1, 1, 2, 3, 4, -1, -1},
                                              {1, 2, 3, 4, -1, -1, -1, -1}}));

    // Cut at the top of the board, the wave restarts at the first visible row.
    Fill(kMark);
    board.DrawWave(8, 1, sheet, sheet.BoundsRect(), 2, 2, 2, 4, 0, 1.0);
    EXPECT_EQ(Indices({4, 0, 12, 3}),
              (TGrid{{-1, -1, 1, 2, 3, 4, -1, -1}, {-1, -1, -1, -1, 1, 2, 3, 4}, {-1, -1, 1, 2, 3, 4, -1, -1}}));

    // Shifted off the left edge, only what lands on the board is drawn.
    Fill(kMark);
    board.DrawWave(1, 8, sheet, sheet.BoundsRect(), 2, 2, 2, 4, 192, 1.0);
    EXPECT_EQ(Indices({0, 6, 4, 7}), (TGrid{{4, -1, -1, -1}}));

    Fill(kMark);
    board.DrawWave(8, 8, sheet, sheet.BoundsRect(), 2, 2, 2, 0, 0, 1.0);
    EXPECT_EQ(Indices({0, 0, 16, 16}), TGrid(16, std::vector<int>(16, -1)));
}

TEST_F(Board, FillRectAppliesBrightnessToTheColour)
{
    board.FillRect({-3, -3, 2, 1}, 0x80FF40);
    EXPECT_EQ(board.ScanLine(0)[1], Rgb565(0x80 >> 3, 0xFF >> 2, 0x40 >> 3));
    EXPECT_EQ(board.ScanLine(1)[1], kMark);
    EXPECT_EQ(board.ScanLine(0)[2], kMark);
    board.Brightness = 50;
    EXPECT_EQ(board.PixelColor(0x80FF40), Rgb565(64 >> 3, 127 >> 2, 32 >> 3));
    board.Brightness = 150;
    // c + 50 * (255 - c) div 100: 0x80 -> 191, 0xFF stays, 0x40 -> 159
    EXPECT_EQ(board.PixelColor(0x80FF40), Rgb565(191 >> 3, 255 >> 2, 159 >> 3));
}

TEST_F(Board, CopyFromIsClippedAndSafeWithinOneBoard)
{
    TAuroraBoard source(3, 3);
    for (int i = 0; i < 9; ++i)
        source.ScanLine(0)[i] = static_cast<uint16_t>((i + 1) << 11);
    board.CopyFrom(14, -1, source, {0, 0, 3, 3});
    EXPECT_EQ(Indices({13, 0, 16, 2}), (TGrid{{-1, 4, 5}, {-1, 7, 8}}));

    source.CopyFrom(1, 1, source, {0, 0, 2, 2});
    std::vector<int> pixels;
    for (int i = 0; i < 9; ++i)
        pixels.push_back(source.ScanLine(0)[i] >> 11);
    EXPECT_EQ(pixels, (std::vector<int>{1, 2, 3, 4, 1, 2, 7, 4, 5}));
}

TEST_F(Board, StretchCopyFromSamplesLikeStretchDraw)
{
    TAuroraBoard source(2, 2);
    for (int i = 0; i < 4; ++i)
        source.ScanLine(0)[i] = static_cast<uint16_t>((i + 1) << 11);
    board.StretchCopyFrom({-2, 0, 6, 2}, source, {-1, 0, 2, 1});
    // Source x -1..1 onto x -2..5: the clipped destination starts at
    // -2 + 8 div 3 = 0, whose sample -1 + 2 * 3 div 8 = -1 is held at column 0.
    EXPECT_EQ(Indices({0, 0, 7, 3}),
              (TGrid{{1, 1, 1, 1, 2, 2, -1}, {1, 1, 1, 1, 2, 2, -1}, {-1, -1, -1, -1, -1, -1, -1}}));
}

} // namespace
} // namespace tarnwell
