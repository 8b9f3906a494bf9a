/*
 * Checks the character sheet cache and how it draws. Acquire gives the index of a name, adding it
 * if needed, and marks it used; ClearUsed drops the marks and Purge then evicts unmarked entries.
 * The drawing tests fill one cached sheet by hand with a different palette index per cell, then
 * compare whole boards: two DrawCharacter results, or one against a reference drawn straight from
 * the same sheet.
 */
#include "graphics/GR_CharSet.h"

#include "graphics/AuroraBoard.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

TEST(CharSetGraphicTest, AcquireLoadsOnceAndPurgeKeepsWhatIsUsed)
{
    TLcfCharSetGraphic cache; // no asset folders: every sheet stays empty
    EXPECT_EQ(cache.Acquire("Hero"), 0);
    EXPECT_EQ(cache.Acquire("Hero"), 0);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.IndexOf("Villager"), -1);

    for (int i = 1; i < 19; ++i)
        cache.Acquire("Name" + std::to_string(i));
    cache.ClearUsed();
    cache.Purge();
    EXPECT_EQ(cache.Count(), 19) << "fewer than 20 names: nothing is evicted";

    for (int i = 19; i < 25; ++i)
        cache.Acquire("Name" + std::to_string(i));
    ASSERT_EQ(cache.Count(), 25);
    cache.ClearUsed();
    // Marks 15 of the 25 entries. Of the ten unmarked, Hero and Name1 to Name9, Purge drops only
    // the first six, and later indices shift: Name24 moves from 24 to 18.
    for (int i = 10; i < 25; ++i)
        cache.Acquire(i == 0 ? "Hero" : "Name" + std::to_string(i));
    cache.Purge();
    EXPECT_EQ(cache.Count(), 19);
    EXPECT_EQ(cache.IndexOf("Hero"), -1);
    EXPECT_EQ(cache.IndexOf("Name6"), 0) << "unused entries go from the front until 19 remain";
    EXPECT_EQ(cache.IndexOf("Name24"), 18);

    cache.ClearUsed();
    for (int i = 0; i < 30; ++i)
        cache.Purge();
    EXPECT_EQ(cache.IndexOf("Name24"), cache.Count() - 1) << "the last entry is never evicted";
}

// A sheet with character 0's cells numbered by pattern and facing.
class CharSetDrawTest : public ::testing::Test {
protected:
    CharSetDrawTest()
    {
        Index = Cache.Acquire("Sheet");
        TAuroraSheet& sheet = Cache.SheetAt(Index);
        // The low five bits of the index go to one channel and the high three to the next, so
        // different indices stay different in 16-bit colour.
        for (int i = 0; i < 256; ++i)
            sheet.SetPaletteEntry(i, static_cast<uint8_t>((i & 31) << 3), static_cast<uint8_t>((i >> 5) << 5), 128);
        sheet.UpdateColorTable();
        for (int d = 0; d < 4; ++d)
            for (int p = 0; p < 3; ++p)
                sheet.FillRect(TRect::Sized(24 * p, 32 * d, 24, 32), static_cast<uint8_t>(10 + 3 * d + p));
    }

    TAuroraBoard Drawn(int pattern, int drawType, int level = 0)
    {
        TAuroraBoard board(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                board.ScanLine(y)[x] = 0xFFFF;
        Cache.TransparencyLevel = level;
        // The position is the middle of the cell's bottom edge: (32, 48) puts the 24 x 32 cell at
        // (20, 16), where the reference in the opacity test draws it.
        Cache.DrawCharacter(board, 32, 48, Index, 0, drDownCode, pattern, drawType);
        return board;
    }

    static constexpr int drDownCode = 2;
    TLcfCharSetGraphic Cache;
    int Index = 0;
};

bool SamePixels(const TAuroraBoard& a, const TAuroraBoard& b)
{
    // Only a's size is walked, so b must be at least as large.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x])
                return false;
    return true;
}

TEST_F(CharSetDrawTest, PatternThreeIsDrawnAsPatternOne)
{
    EXPECT_TRUE(SamePixels(Drawn(3, cdWhole), Drawn(1, cdWhole)));
    // Shows that the cells can be told apart; otherwise the check above would prove nothing.
    EXPECT_FALSE(SamePixels(Drawn(0, cdWhole), Drawn(1, cdWhole)));
}

TEST_F(CharSetDrawTest, DrawTypesHalveTheLowerRowsOpacity)
{
    // Reference: the same cell drawn directly at the expected opacities.
    auto reference = [&](int topRows, int topOpacity, int bottomOpacity) {
        TAuroraBoard board(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                board.ScanLine(y)[x] = 0xFFFF;
        TAuroraSheet& sheet = Cache.SheetAt(Index);
        sheet.Opacity = topOpacity;
        board.Draw(20, 16, sheet, TRect::Sized(24, 64, 24, topRows));
        sheet.Opacity = bottomOpacity;
        // With 21 top rows, the other 11 come from y 85 of the sheet and land at y 37.
        board.Draw(20, 16 + topRows, sheet, TRect::Sized(24, 64 + topRows, 24, 32 - topRows));
        // The sheet belongs to the cache, so its opacity goes back to 255 before the next
        // DrawCharacter.
        sheet.Opacity = 255;
        return board;
    };
    EXPECT_TRUE(SamePixels(Drawn(1, cdBottom11), reference(21, 255, 127)));
    EXPECT_TRUE(SamePixels(Drawn(1, cdBottom16), reference(16, 255, 127)));
    EXPECT_TRUE(SamePixels(Drawn(1, cdHalf, 7), reference(16, 22, 22))) << "level 7: 45, halved 22";
    EXPECT_TRUE(SamePixels(Drawn(1, cdBottom16, 7), reference(16, 45, 22)));
    TAuroraBoard untouched(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            untouched.ScanLine(y)[x] = 0xFFFF;
    EXPECT_TRUE(SamePixels(Drawn(1, 4), untouched)) << "an unknown draw type draws nothing";
    EXPECT_TRUE(SamePixels(Drawn(7, cdWhole), untouched)) << "no such pattern";
}

} // namespace
} // namespace tarnwell
