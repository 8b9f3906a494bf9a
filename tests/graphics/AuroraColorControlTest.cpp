/*
 * Follows a palette entry on its way into the 5-6-5 colour table: the tone and saturation of two
 * controls, then their flashes, then brightness. Palette changes wait for a rebuild of the table,
 * which UpdateColorTable, SyncBrightness and the controls' setters can bring about, so the tests
 * read the table after each step.
 */
#include "graphics/AuroraSheet.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

// Takes channels already cut to 5, 6 and 5 bits; a larger value would spill into its neighbour.
uint16_t Rgb565(int r, int g, int b)
{
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// A sheet whose entry 1 is (80, 128, 64): 5-6-5 channels (10, 32, 8).
struct ColorPipeline : testing::Test {
    ColorPipeline()
    {
        sheet.SetPaletteEntry(1, 80, 128, 64);
        sheet.SetPaletteEntry(2, 255, 255, 255);
        sheet.UpdateColorTable();
    }
    uint16_t Entry() const { return sheet.ColorTable()[1]; }

    TAuroraSheet sheet;
};

TEST_F(ColorPipeline, NeutralControlsKeepTheTopBitsOfEachChannel)
{
    EXPECT_EQ(Entry(), Rgb565(10, 32, 8));
    EXPECT_EQ(sheet.ColorTable()[2], 0xFFFF);
    EXPECT_EQ(sheet.ColorTable()[0], 0); // entry 0 goes through the pipeline too
}

TEST_F(ColorPipeline, ToneMovesEachChannelTowardsFullOrZero)
{
    // Above 100 a channel covers that share of its distance to full, so red gains 50 * 21 / 100 =
    // 10; below 100 it is scaled down, so blue halves to 4.
    sheet.ColorControl1.SetTone(150, 100, 50, 100);
    EXPECT_EQ(Entry(), Rgb565(10 + 50 * 21 / 100, 32, 8 * 50 / 100));
}

TEST_F(ColorPipeline, TheTwoControlsCombineAroundNeutral)
{
    // The tones add up less 100: 150 + 150 - 100 = 200 gives full red, and 50 + 50 - 100 = 0
    // removes green.
    sheet.ColorControl1.SetTone(150, 50, 100, 100);
    sheet.ColorControl2.SetTone(150, 50, 100, 100);
    EXPECT_EQ(Entry(), Rgb565(31, 0, 8));
    sheet.ColorControl2.SetTone(200, 100, 100, 100);
    EXPECT_EQ(Entry(), Rgb565(31, 16, 8)); // 250 is held at 200
}

TEST_F(ColorPipeline, SaturationBothWays)
{
    // L = (3 * 10 + 3 * 32 + 8) div 10 = 13
    struct TCase {
        int Saturation;
        uint16_t Expected;
    };
    // Green has twice the range, so its grey is 2 * 13 = 26. Above 100 the grey is subtracted: at
    // 150 red is 2 * 10 - 13 = 7 and green 2 * 32 - 26 = 38.
    const TCase cases[] = {
        {0, Rgb565(13, 26, 13)},
        {50, Rgb565((13 * 50 + 50 * 10) / 100, (50 * 26 + 50 * 32) / 100, (13 * 50 + 50 * 8) / 100)},
        {150, Rgb565(7, 38, 3)},
        {200, Rgb565(4, 44, 0)}, // blue 3 * 8 - 2 * 13 < 0 is held at 0
    };
    for (const auto& c : cases) {
        sheet.ColorControl1.SetTone(100, 100, 100, c.Saturation);
        EXPECT_EQ(Entry(), c.Expected) << c.Saturation;
    }
}

TEST_F(ColorPipeline, FlashesApplyControlOneThenControlTwo)
{
    sheet.ColorControl1.SetFlash(31, 0, 0, 16);
    EXPECT_EQ(Entry(), Rgb565(20, 16, 4));
    // Flash weights are out of 32 and a green of 31 counts as 62: (8 * 62 + 24 * 16) / 32 = 27,
    // rounded down.
    sheet.ColorControl2.SetFlash(0, 31, 0, 8);
    EXPECT_EQ(Entry(), Rgb565(15, 27, 3)); // the other order would give (19, 19, 3)
    sheet.ColorControl1.SetFlash(31, 0, 0, 0);
    sheet.ColorControl2.SetFlash(0, 31, 0, 32);
    EXPECT_EQ(Entry(), Rgb565(0, 62, 0));
}

TEST_F(ColorPipeline, BrightnessComesLastAfterToneAndFlash)
{
    sheet.ColorControl1.SetAll(150, 100, 100, 100, 31, 0, 0, 16);
    sheet.SyncBrightness(50);
    // red: tone 20, flash (16 * 31 + 16 * 20) div 32 = 25, half of it 12;
    // green: flash 16, then 8; blue: flash 4, then 2.
    EXPECT_EQ(Entry(), Rgb565(12, 8, 2));
    sheet.SyncBrightness(0);
    EXPECT_EQ(Entry(), 0);
    sheet.SyncBrightness(200);
    EXPECT_EQ(Entry(), 0xFFFF);
}

TEST_F(ColorPipeline, SettersSkipUnchangedValuesAndHonourUpdate)
{
    // A palette change the table has not seen yet shows whether a setter rebuilt it.
    sheet.SetPaletteEntry(1, 0, 0, 0);
    // All three calls pass values already held; a rebuild by any of them would turn the entry
    // black.
    sheet.ColorControl1.SetTone(100, 100, 100, 100);
    sheet.ColorControl2.SetAll(100, 100, 100, 100, 0, 0, 0, 0);
    sheet.ColorControl1.Reset();
    EXPECT_EQ(Entry(), Rgb565(10, 32, 8));

    sheet.ColorControl1.SetTone(0, 100, 100, 100, false);
    EXPECT_EQ(Entry(), Rgb565(10, 32, 8));
    EXPECT_EQ(sheet.ColorControl1.Red(), 0);
    sheet.UpdateColorTable();
    EXPECT_EQ(Entry(), 0);
}

TEST(AuroraColorControl, ACopiedSheetsControlsRebuildTheCopy)
{
    TAuroraSheet original;
    original.SetPaletteEntry(1, 255, 255, 255);
    original.ColorControl1.SetTone(50, 50, 50, 100);
    TAuroraSheet copy = original;
    EXPECT_EQ(copy.ColorControl1.Red(), 50);
    // A control must rebuild the sheet that holds it. If the copy's control still served the
    // original, the copy's table would stay at half tone.
    copy.ColorControl1.SetTone(0, 0, 0, 100);
    EXPECT_EQ(copy.ColorTable()[1], 0);
    EXPECT_EQ(original.ColorTable()[1], Rgb565(15, 31, 15));

    // The same holds after a move: the table can turn white only if the moved control rebuilds its
    // new sheet.
    TAuroraSheet moved = std::move(copy);
    moved.ColorControl1.SetTone(100, 100, 100, 100);
    EXPECT_EQ(moved.ColorTable()[1], 0xFFFF);
}

} // namespace
} // namespace tarnwell
