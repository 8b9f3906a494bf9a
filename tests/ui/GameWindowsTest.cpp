#include "ui/GameWindows.h"

#include "WindowTestHost.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using testing::RepeatDown;
using testing::RepeatLeft;
using testing::RepeatRight;
using testing::RepeatUp;
using testing::TWindowTestHost;

// Items are solid blocks of index 100 + item, so every item's pixels can be
// told apart without a font.
class TBlockWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;
    void DrawItem(int x, int y, int index) override
    {
        Contents.FillRect(TRect::Sized(x, y, 20, ItemHeight), static_cast<uint8_t>(100 + index));
    }
};

class GameWindowsTest : public ::testing::Test {
protected:
    // A one-column list with 4 visible rows: (80 - 16) / 16.
    void OpenList(TLcfWindow& window, int count, int columns = 1)
    {
        window.Columns = columns;
        window.Open(20, 30, 120, 80, false);
        window.Count = count;
        window.Refresh();
        window.SetSelectable(true);
    }

    // Presses a direction for one frame and lets any scrolling finish.
    void Press(TLcfWindow& window, uint32_t button)
    {
        host.Repeat = button;
        window.Update();
        host.Repeat = 0;
        while (window.ScrollOffset() != 0)
            window.Update();
    }

    TWindowTestHost host;
};

TEST_F(GameWindowsTest, OpensAndClosesOverSevenFrames)
{
    TLcfWindow window(host);
    window.Open(0, 100, 100, 64, true);
    // Shrink at top and bottom: Trunc(64 * f) for the opening states 1..8.
    const int opening[] = {32, 27, 22, 18, 13, 9, 4, 0};
    for (int frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(window.DrawRect(), (TRect{0, 100 + opening[frame], 100, 164 - opening[frame]})) << frame;
        EXPECT_EQ(window.IsActive(), frame == 7);
        window.Update();
    }
    window.Close();
    EXPECT_FALSE(window.IsActive());
    const int closing[] = {4, 9, 13, 18, 22, 27};
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(window.DrawRect().Top, 100 + closing[frame]) << frame;
        window.Update();
        EXPECT_TRUE(window.IsOpen());
    }
    window.Update();
    EXPECT_FALSE(window.IsOpen()); // released after the seventh frame
}

TEST_F(GameWindowsTest, ShortListsWrapAndLongListsStopAndScroll)
{
    TBlockWindow shortList(host);
    OpenList(shortList, 3);
    Press(shortList, RepeatUp);
    EXPECT_EQ(shortList.Index(), 2);
    Press(shortList, RepeatDown);
    EXPECT_EQ(shortList.Index(), 0);
    EXPECT_EQ(host.CursorSounds, 2);

    TBlockWindow longList(host);
    OpenList(longList, 10);
    Press(longList, RepeatUp);
    EXPECT_EQ(longList.Index(), 0);
    for (int i = 0; i < 3; ++i)
        Press(longList, RepeatDown);
    EXPECT_EQ(longList.TopRow(), 0);
    // Down from the last visible row scrolls by one row in 4-pixel steps.
    host.Repeat = RepeatDown;
    longList.Update();
    host.Repeat = 0;
    EXPECT_EQ(longList.TopRow(), 1);
    std::vector<int> offsets{longList.ScrollOffset()};
    while (longList.ScrollOffset() != 0) {
        longList.Update();
        offsets.push_back(longList.ScrollOffset());
    }
    EXPECT_EQ(offsets, (std::vector<int>{-12, -8, -4, 0}));
    for (int i = 0; i < 10; ++i)
        Press(longList, RepeatDown);
    EXPECT_EQ(longList.Index(), 9);
    EXPECT_EQ(longList.TopRow(), 6);
}

TEST_F(GameWindowsTest, SeveralColumns)
{
    TBlockWindow window(host);
    OpenList(window, 5, 2);
    struct Step {
        uint32_t button;
        int index;
    };
    const Step steps[] = {
        {RepeatLeft, 0}, {RepeatRight, 1}, {RepeatDown, 3},  {RepeatDown, 3}, // already in the last row
        {RepeatLeft, 2}, {RepeatDown, 4},  {RepeatRight, 4}, {RepeatUp, 2},   {RepeatUp, 0}, {RepeatUp, 0},
    };
    for (const Step& step : steps) {
        Press(window, step.button);
        EXPECT_EQ(window.Index(), step.index);
    }
}

TEST_F(GameWindowsTest, NoItemsNoArrowAndTheCursorStays)
{
    TBlockWindow window(host);
    OpenList(window, 0);
    for (uint32_t button : {RepeatDown, RepeatUp, RepeatDown})
        Press(window, button);
    EXPECT_EQ(window.Index(), 0);
    host.Board.Clear();
    window.Draw();
    const TAuroraSheet& system = host.Graphic->SystemSheet();
    // The down arrow would sit at (X + W / 2 - 8, Y + H - 8) = (72, 102).
    EXPECT_NE(host.Board.ScanLine(102)[72], system.ColorTable()[testing::TSystemIndices::Piece(0, 1, 2)]);
}

// After any amount of scrolling, the composed picture is the one a window
// opened straight at that top row shows.
TEST_F(GameWindowsTest, ScrollingComposesTheSameViewAsARefresh)
{
    TBlockWindow window(host);
    OpenList(window, 12);
    TBlockWindow reference(host);
    OpenList(reference, 12);
    reference.SetCursorVisible(false);
    for (int step = 0; step < 11; ++step) {
        Press(window, RepeatDown);
        reference.SetTopRow(window.TopRow());
        EXPECT_TRUE(window.ComposedSheet().Width() == reference.ComposedSheet().Width());
        const TAuroraSheet& a = window.ComposedSheet();
        const TAuroraSheet& b = reference.ComposedSheet();
        // Compare outside the cursor's item, which only `window` shows.
        const TRect cursor = window.ItemRect(window.Index());
        for (int y = 0; y < a.Height(); ++y) {
            if (y >= cursor.Top && y < cursor.Bottom)
                continue;
            for (int x = 0; x < a.Width(); ++x)
                ASSERT_EQ(a.ScanLine(y)[x], b.ScanLine(y)[x]) << "step " << step << " at " << x << "," << y;
        }
    }
}

// Mid-scroll frames show the old view moved up by the pixels scrolled so
// far, also when the view crosses the contents ring's seam.
TEST_F(GameWindowsTest, MidScrollFramesSlideTheView)
{
    TBlockWindow window(host);
    OpenList(window, 12);
    TBlockWindow reference(host);
    OpenList(reference, 12);
    reference.SetCursorVisible(false);
    for (int step = 0; step < 8; ++step) {
        while (window.Index() < window.TopRow() + window.VisibleRows() - 1)
            Press(window, RepeatDown);
        reference.SetTopRow(window.TopRow());
        host.Repeat = RepeatDown;
        window.Update(); // starts the scroll and runs its first 4 pixels
        host.Repeat = 0;
        ASSERT_EQ(window.ScrollOffset(), -12);
        window.Compose();
        const TAuroraSheet& a = window.ComposedSheet();
        const TAuroraSheet& b = reference.ComposedSheet();
        // Item columns only: x 4..23 hold the blocks.
        for (int y = 8; y < 8 + 64 - 4; ++y)
            for (int x = 8; x < 28; ++x)
                ASSERT_EQ(a.ScanLine(y)[x], b.ScanLine(y + 4)[x]) << "top row " << window.TopRow() << " y " << y;
        while (window.ScrollOffset() != 0)
            window.Update();
    }
}

// A selectable cursor alternates between its two frames every 10 frames; a
// cursor that only shows the choice stays on frame 1.
TEST_F(GameWindowsTest, CursorBlink)
{
    using testing::TSystemIndices;
    TBlockWindow window(host);
    OpenList(window, 3);
    auto cursorFrame = [&] {
        const TRect place = window.ItemRect(window.Index());
        const uint8_t corner = window.ComposedSheet().ScanLine(place.Top)[place.Left];
        return corner == TSystemIndices::Piece(1, 0, 0) ? 0 : corner == TSystemIndices::Piece(2, 0, 0) ? 1 : -1;
    };
    std::vector<int> frames;
    for (int frame = 0; frame < 30; frame += 5) {
        frames.push_back(cursorFrame());
        for (int i = 0; i < 5; ++i)
            window.Update();
    }
    // Samples every 5 frames; the first update redraws frame 0, the 11th frame 1.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 0}));

    window.SetSelectable(false);
    window.SetCursorVisible(true);
    for (int frame = 0; frame < 12; ++frame) {
        window.Update();
        EXPECT_EQ(cursorFrame(), 1);
    }
    window.SetCursorVisible(false);
    EXPECT_EQ(cursorFrame(), -1);
}

TEST_F(GameWindowsTest, ArrowsBlinkAndFollowTheView)
{
    TBlockWindow window(host);
    OpenList(window, 10);
    const uint16_t downArrow = host.Graphic->SystemSheet().ColorTable()[testing::TSystemIndices::Piece(0, 1, 2)];
    auto downArrowShown = [&] {
        host.Board.Clear();
        window.Draw();
        return host.Board.ScanLine(102)[72] == downArrow;
    };
    EXPECT_TRUE(downArrowShown());
    for (int frame = 0; frame < 20; ++frame)
        window.Update();
    EXPECT_FALSE(downArrowShown());
    for (int frame = 0; frame < 20; ++frame)
        window.Update();
    EXPECT_TRUE(downArrowShown());
}

TEST_F(GameWindowsTest, BattleLayoutAndTransparentWindows)
{
    host.Scene = snBattle;
    host.Small = true;
    TLcfWindow small(host);
    small.Open(0, 0, 320, 80, false);
    EXPECT_EQ(small.RowHeight(), 15);
    EXPECT_EQ(small.VisibleRows(), 4);
    EXPECT_EQ(small.ItemRect(1), TRect::Sized(4, 18, 312, 14));

    // In transparent-window mode only the frame is in the composed sheet.
    host.Small = false;
    host.TransparentWindows = true;
    TLcfWindow transparent(host);
    transparent.Open(0, 0, 64, 64, false);
    EXPECT_EQ(transparent.ComposedSheet().ScanLine(20)[20], 0);
    host.Scene = snMenu;
    TLcfWindow menu(host);
    menu.Open(0, 0, 64, 64, false);
    EXPECT_NE(menu.ComposedSheet().ScanLine(20)[20], 0);
}

} // namespace
} // namespace tarnwell
