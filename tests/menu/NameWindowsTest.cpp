/*
 * Checks the letter grid for entering a name and the view that holds the name so far. The grid
 * reads direction bits from the host during Update, so a test places the cursor, sets the bits for
 * one frame and looks where it lands. The view works in bytes: plain letters take one, symbols
 * take two and start at an even offset, and a name holds at most twelve.
 */
#include "menu/NameWindows.h"

#include "ui/WindowTestHost.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using namespace testing;

class NameWindowsTest : public ::testing::Test {
protected:
    // One frame with the direction held (the windows read the repeat bits).
    void Press(TLcfNameInputWindow& grid, uint32_t repeat)
    {
        host.Repeat = repeat;
        grid.Update();
        host.Repeat = 0;
    }

    TWindowTestHost host;
};

TEST_F(NameWindowsTest, TheGridCursorWrapsAndPassesOverCellsWithNothing)
{
    // In row 8 the page switch is at column 6 and the end button at column 8; columns 7 and 9 are
    // empty. Moving up from column 9 of the top row therefore wraps to an empty cell and settles
    // on column 8.
    const struct {
        const char* name;
        int column, row;
        uint32_t key;
        int toColumn, toRow;
    } cases[] = {
        {"right from the page switch lands on the end button", 6, 8, RepeatRight, 8, 8},
        {"right from the end button wraps to the first column", 8, 8, RepeatRight, 0, 8},
        {"left from the end button lands on the page switch", 8, 8, RepeatLeft, 6, 8},
        {"down onto a cell with nothing lands a column to the left", 7, 7, RepeatDown, 6, 8},
        {"up from the top row wraps to the last", 9, 0, RepeatUp, 8, 8},
        {"left from the first column wraps", 0, 3, RepeatLeft, 9, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLcfNameInputWindow grid(host);
        grid.Open();
        grid.SetCursor(c.column, c.row);
        // Read after SetCursor, so only the move itself is counted: one sound, even when a cell is
        // passed over.
        const int sounds = host.CursorSounds;
        Press(grid, c.key);
        EXPECT_EQ(grid.Column(), c.toColumn);
        EXPECT_EQ(grid.Row(), c.toRow);
        EXPECT_EQ(host.CursorSounds, sounds + 1);
    }
}

TEST_F(NameWindowsTest, PagesHoldLettersAndSymbolGlyphs)
{
    EXPECT_EQ(TLcfNameInputWindow::Cell(0, 0, 0), "A");
    EXPECT_EQ(TLcfNameInputWindow::Cell(0, 9, 6), "9");
    // The arguments are page, column and row. Symbols on page 1 are two bytes, a dollar sign and a
    // letter.
    EXPECT_EQ(TLcfNameInputWindow::Cell(1, 0, 0), "$A");
    EXPECT_EQ(TLcfNameInputWindow::Cell(1, 5, 6), "$z");
    EXPECT_EQ(TLcfNameInputWindow::Cell(0, 6, 8), "<Spec>");
    EXPECT_EQ(TLcfNameInputWindow::Cell(1, 6, 8), "<Norm>");
    EXPECT_EQ(TLcfNameInputWindow::Cell(1, 8, 8), "< Ok >");
    EXPECT_EQ(TLcfNameInputWindow::Cell(1, 9, 8), "");
}

TEST_F(NameWindowsTest, NamesGrowByEntriesWithoutSplittingATwoByteOne)
{
    TLcfNameViewWindow view(host);
    view.Open();
    view.SetName("Al");
    EXPECT_EQ(view.Appended("e"), "Ale");
    view.SetName("Ale");
    // A symbol after an odd number of bytes starts its own slot.
    EXPECT_EQ(view.Appended("$A"), "Ale $A");
    view.SetName("Ale $A");
    // Only the symbol goes; the space that padded it to an even offset stays and takes a removal
    // of its own.
    EXPECT_EQ(view.WithoutLast(), "Ale ");
    view.SetName("Ale ");
    EXPECT_EQ(view.WithoutLast(), "Ale");
    view.SetName("A");
    EXPECT_EQ(view.WithoutLast(), "");
    // Twelve bytes take nothing more.
    view.SetName("ABCDEFGHIJK");
    EXPECT_EQ(view.Appended("L"), "ABCDEFGHIJKL");
    // Eleven bytes would need a padding space and two more, fourteen in all, so the name comes
    // back unchanged.
    EXPECT_EQ(view.Appended("$B"), "ABCDEFGHIJK");
    // A two-byte character cut off at the end is dropped; longer names are cut.
    view.SetName("AB\x82");
    EXPECT_EQ(view.Name(), "AB");
    view.SetName("ABCDEFGHIJKLMN");
    EXPECT_EQ(view.Name(), "ABCDEFGHIJKL");
}

} // namespace
} // namespace tarnwell
