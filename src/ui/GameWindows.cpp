/*
 * Draws and runs the framed windows with their item lists, cursor, scrolling and opening and
 * closing. Open lays the window out and builds its sheets: Background keeps the bare skin,
 * Contents the items, and Composed the finished picture that Draw stretches onto the screen over
 * Backing. Contents is a ring with one row more than is visible, so scrolling draws just the
 * entering row. Update must run once a frame, since it advances the animations, reads the cursor
 * keys and moves the scroll offset.
 */
#include "ui/GameWindows.h"

#include "graphics/AuroraBoard.h"
#include "graphics/GR_System.h"
#include "scene/SceneNumber.h"

#include <algorithm>

namespace tarnwell {

namespace {

// Bits of the mask that the host's RepeatButtons returns; MoveCursor tests them.
constexpr uint32_t ButtonDown = 1u << 0;
constexpr uint32_t ButtonLeft = 1u << 1;
constexpr uint32_t ButtonRight = 1u << 2;
constexpr uint32_t ButtonUp = 1u << 3;

// Opening and closing both take 7 frames.
constexpr double AnimationFrames = 7.0;
// Used only in transparent-window mode; out of 255 it is about 63 per cent.
constexpr int BackingOpacity = 160;

// Same-sized sheets: the pixels of one become the other's, index 0 included.
void CopyPixels(TAuroraSheet& target, const TAuroraSheet& source)
{
    target.Draw(0, 0, source, source.BoundsRect());
}

} // namespace

TLcfWindow::TLcfWindow(TLcfWindowHost& host) : Host(host)
{
    Composed.Transparent = true;
    Contents.Transparent = true;
}

TLcfSystemGraphic& TLcfWindow::SystemGraphic() const
{
    return Host.SystemGraphic();
}

// Where an item appears in the window, relative to the top row. With two columns in a 160-pixel
// window at normal row height, item 3 has its left edge at 80 + 8 - 4 = 84 and its top at 16 + 8 =
// 24.
TRect TLcfWindow::ItemRect(int index) const
{
    return TRect::Sized((index % Columns) * ColumnWidth + ItemLeftMargin - 4,
                        (index / Columns - FTopRow) * FRowHeight + TopMargin, ItemWidth + 8, ItemHeight);
}

// Where an item is kept in the contents ring, whatever the top row is. With four visible rows the
// ring has five, so row 5 shares ring row 0 with row 0.
TRect TLcfWindow::ContentRect(int index) const
{
    return TRect::Sized((index % Columns) * ColumnWidth + ItemLeftMargin - 4,
                        (index / Columns) % (FVisibleRows + 1) * FRowHeight + TopMargin, ItemWidth + 8, ItemHeight);
}

void TLcfWindow::DrawItem(int x, int y, int index)
{
}

void TLcfWindow::LayOut(int x, int y, int width, int height)
{
    const bool small = Host.SceneNumber() == snBattle && Host.SmallBattleWindows();
    FX = x;
    FY = y;
    FWidth = width;
    FHeight = height;
    // Columns divides here and in the item rectangles, so it must be at least 1.
    Columns = std::max(Columns, 1);
    ColumnWidth = width / Columns;
    FRowHeight = small ? 15 : 16;
    FVisibleRows = std::max((height - 16) / FRowHeight, 0);
    ItemLeftMargin = 8;
    TopMargin = small ? 3 : 8;
    ItemWidth = ColumnWidth - 16;
    ItemHeight = small ? 14 : 16;
    // Only a default: a list with another number of items has to set Count after Open and before
    // Refresh.
    Count = FVisibleRows;
    FIndex = 0;
    FTopRow = 0;
    FScrollOffset = 0;
    FCursorVisible = false;
    FSelectable = false;
    BlinkCounter = 0;
    FrameCounter = 0;
}

bool TLcfWindow::TransparentWindowMode() const
{
    const int scene = Host.SceneNumber();
    return Host.TransparentBattleWindows() && (scene == snField || scene == snBattle);
}

void TLcfWindow::BuildSkin()
{
    TLcfSystemGraphic& graphic = SystemGraphic();
    const bool transparentMode = TransparentWindowMode();
    Composed.SetSize(FWidth, FHeight);
    Composed.Clear();
    Composed.Palette = graphic.SystemSheet().Palette;
    Composed.UpdateColorTable();
    if (transparentMode)
        graphic.DrawWindowFrame(Composed, 0, 0, FWidth, FHeight);
    else
        graphic.DrawWindow(Composed, 0, 0, FWidth, FHeight);

    // The copy also takes over Composed's transparency, which must be switched off: restoring the
    // background has to overwrite every pixel, index 0 included, or old text and cursors would
    // remain.
    Background = Composed;
    Background.Transparent = false;

    // The extra row gives the entering row a place while the leaving one is still partly in view.
    Contents.SetSize(FWidth, FHeight + FRowHeight);
    Contents.Clear();
    Contents.Palette = Composed.Palette;

    // Outside transparent-window mode the plate is index 0 of an empty
    // palette: it paints the window's rectangle black.
    Backing.SetSize(FWidth, FHeight);
    Backing.Clear();
    Backing.Opacity = 255;
    if (transparentMode) {
        Backing.Palette = Composed.Palette;
        Backing.UpdateColorTable();
        Backing.Opacity = BackingOpacity;
        graphic.DrawWindowBackground(Backing, 0, 0, FWidth, FHeight);
    }
}

void TLcfWindow::Open(int x, int y, int width, int height, bool animate)
{
    LayOut(x, y, width, height);
    BuildSkin();
    FOpeningState = animate ? 1 : OpenState;
    // A close that no Update has advanced yet is cancelled. A later one runs to its end first, and
    // Update then keeps the sheets because the opening state is set.
    if (FClosingState == 1)
        FClosingState = 0;
}

void TLcfWindow::OpenAndRefresh(int x, int y, int width, int height, bool animate)
{
    Open(x, y, width, height, animate);
    Refresh();
}

void TLcfWindow::Refresh()
{
    if (!IsOpen())
        return;
    CopyPixels(Composed, Background);
    Contents.FillRect(Contents.BoundsRect(), 0);
    // Cells past Count are not drawn but still copied, which leaves them blank.
    for (int k = 0; k < FVisibleRows * Columns; ++k) {
        const int index = FTopRow * Columns + k;
        if (index < Count) {
            const TRect place = ContentRect(index);
            DrawItem(place.Left + 4, place.Top, index);
        }
        DrawItemFrame(index, false);
    }
}

void TLcfWindow::DrawItemFrame(int index, bool withCursor)
{
    if (!IsOpen())
        return;
    const TRect place = ItemRect(index);
    // The order matters: the background wipes the old cursor, the new cursor goes on top, and the
    // text comes last so that the cursor does not cover it. A cursor that cannot be moved keeps
    // one picture instead of blinking.
    Composed.Draw(place.Left, place.Top, Background, place);
    if (FCursorVisible && withCursor)
        SystemGraphic().DrawCursor(Composed, place, FSelectable ? (BlinkCounter / BlinkPeriod) % 2 : 1);
    Composed.Draw(place.Left, place.Top, Contents, ContentRect(index));
}

void TLcfWindow::DrawText(int x, int y, std::string_view text, int color, bool immediate)
{
    SystemGraphic().DrawText(Contents, x, y, text, color);
    // Ring and window positions agree while the top row is 0, so only then can the text be copied
    // straight across. The width allows 6 pixels a byte plus 1: five bytes take 31.
    if (immediate && FTopRow == 0)
        Composed.Draw(x, y + 2, Contents, TRect::Sized(x, y + 2, 6 * static_cast<int>(text.size()) + 1, 13));
}

void TLcfWindow::SetIndex(int index)
{
    DrawItemFrame(FIndex, false);
    // With Count 0 the inner minimum is -1 and the result 0, so the index is never negative.
    FIndex = std::max(std::min(index, Count - 1), 0);
    const int row = FIndex / Columns;
    // Jumps without animation, just far enough to bring the row into view: with four visible rows
    // from row 0, row 6 makes row 3 the top.
    if (row < FTopRow)
        SetTopRow(row);
    else if (row >= FTopRow + FVisibleRows)
        SetTopRow(row - FVisibleRows + 1);
}

void TLcfWindow::SetTopRow(int row)
{
    FTopRow = row;
    Refresh();
}

void TLcfWindow::SetCursorVisible(bool visible)
{
    FCursorVisible = visible;
    if (!visible)
        FSelectable = false;
    BlinkCounter = 0;
    DrawItemFrame(FIndex, true);
}

// Together with SetCursorVisible this keeps a selectable window's cursor visible. Turning
// selection off leaves the cursor standing still.
void TLcfWindow::SetSelectable(bool selectable)
{
    FSelectable = selectable;
    if (selectable)
        FCursorVisible = true;
    BlinkCounter = 0;
    DrawItemFrame(FIndex, true);
}

void TLcfWindow::Close()
{
    if (!IsOpen())
        return;
    // Repaints without the cursor while the window still counts as open, so the shrinking picture
    // does not show it. The sheets stay until Update finishes the closing.
    Refresh();
    FCursorVisible = false;
    FSelectable = false;
    FOpeningState = 0;
    FClosingState = 1;
}

void TLcfWindow::Release()
{
    FCursorVisible = false;
    FSelectable = false;
    FOpeningState = 0;
    FClosingState = 0;
    Composed.Release();
    Background.Release();
    Contents.Release();
    Backing.Release();
}

void TLcfWindow::MoveCursor()
{
    const uint32_t repeat = Host.RepeatButtons();
    const int n = Count;
    const int c = Columns;
    int i = FIndex;
    if (n <= 0) {
        i = 0;
    } else if (c == 1) {
        // A single column wraps round only if it fits the view: Down on the last of three items
        // goes to the first, but on the last of ten in four rows it stays.
        const bool stops = n > FVisibleRows;
        if (repeat & ButtonDown)
            i = stops ? std::min(n - 1, i + 1) : (i + 1) % n;
        else if (repeat & ButtonUp)
            i = stops ? std::max(0, i - 1) : (i + n - 1) % n;
    } else {
        if (repeat & ButtonDown) {
            // The second test lets Down reach a short last row below the view. With five items,
            // two columns and two visible rows, item 3 moves to 4; if three rows are visible it
            // stays.
            if (i < n - c || (FTopRow + FVisibleRows) * c < n)
                i = std::min(n - 1, i + c);
        } else if (repeat & ButtonUp) {
            if (i >= c)
                i -= c;
        } else if (repeat & ButtonRight) {
            i = std::min(n - 1, i + 1);
        } else if (repeat & ButtonLeft) {
            i = std::max(0, i - 1);
        }
    }
    FIndex = std::max(i, 0);
    // A key moves the cursor by at most one row unless it wraps, and wrapping lists fit the view,
    // so scrolling one row is enough.
    if (FIndex / c < FTopRow)
        ScrollUp();
    else if (FIndex >= (FTopRow + FVisibleRows) * c)
        ScrollDown();
}

// Only the entering row is drawn: the contents sheet is a ring, and the row
// that leaves the view is the one the entering row replaces.
void TLcfWindow::ScrollBy(int firstIndex, int rowStep, int offset)
{
    for (int k = 0; k < Columns; ++k) {
        const int index = firstIndex + k;
        const TRect place = ContentRect(index);
        Contents.FillRect(place, 0);
        if (index < Count)
            DrawItem(place.Left + 4, place.Top, index);
    }
    FTopRow += rowStep;
    FScrollOffset = offset;
}

void TLcfWindow::ScrollDown()
{
    // The top row advances at once and the offset starts one row back; Update then brings it to 0,
    // which makes the rows glide.
    ScrollBy((FTopRow + FVisibleRows) * Columns, 1, -FRowHeight);
}

void TLcfWindow::ScrollUp()
{
    ScrollBy((FTopRow - 1) * Columns, -1, FRowHeight);
}

void TLcfWindow::Compose()
{
    CopyPixels(Composed, Background);
    const int ringHeight = FRowHeight * (FVisibleRows + 1);
    const int viewHeight = FRowHeight * FVisibleRows;
    if (ringHeight <= 0)
        return;
    // Where the view starts in the ring. The first frame of a scroll down
    // across the ring's seam starts above ring row 0, which is its last row.
    const int start = ((FScrollOffset + FTopRow % (FVisibleRows + 1) * FRowHeight) % ringHeight + ringHeight) %
                      ringHeight;
    // The view is copied in two pieces when it crosses the ring's end. With four visible rows of
    // 16 and top row 2, start is 32: 48 pixels come from there and the other 16 from the ring's
    // beginning.
    const int first = std::min(ringHeight - start, viewHeight);
    Composed.Draw(0, TopMargin, Contents, TRect::Sized(0, start + TopMargin, FWidth, first));
    if (viewHeight - first > 0)
        Composed.Draw(0, TopMargin + first, Contents, TRect::Sized(0, TopMargin, FWidth, viewHeight - first));
}

void TLcfWindow::Update()
{
    ++FrameCounter;
    if (FClosingState >= 1 && FClosingState <= 8) {
        if (++FClosingState == OpenState) {
            // A non-zero opening state means the window was reopened while closing, so its sheets
            // are still needed.
            if (FOpeningState == 0)
                Release();
            FClosingState = 0;
        }
    } else if (FOpeningState >= 1 && FOpeningState < OpenState) {
        ++FOpeningState;
    }
    if (!IsActive() || !FCursorVisible)
        return;

    // Keys are not read during a scroll. The offset is tested again further down, so a scroll
    // begun by MoveCursor takes its first step in the same update.
    if (FScrollOffset == 0) {
        if (FSelectable) {
            const int old = FIndex;
            MoveCursor();
            if (FIndex != old) {
                Host.PlayCursorSound();
                DrawItemFrame(old, false);
                BlinkCounter = 0;
            }
        }
        if (BlinkCounter % BlinkPeriod == 0)
            DrawItemFrame(FIndex, true);
        ++BlinkCounter;
    }

    if (FScrollOffset != 0) {
        FScrollOffset = FScrollOffset > 0 ? std::max(FScrollOffset - ScrollStep, 0)
                                          : std::min(FScrollOffset + ScrollStep, 0);
        if (FScrollOffset == 0) {
            // Draw composes only while the offset is not 0, so the resting picture has to be made
            // here. The cursor returns with the next update.
            Compose();
            BlinkCounter = 0;
            DrawItemFrame(FIndex, false);
        }
    }
}

// f is the share of the height cut from both top and bottom. For a height of 80, opening state 4
// gives (1 - 3/7) / 2, about 0.286, so 22 pixels go at each end; state 1 cuts 40 and leaves
// nothing to draw.
TRect TLcfWindow::DrawRect() const
{
    double f = 0.0;
    if (FClosingState == OpenState || (FClosingState == 0 && FOpeningState == 0))
        f = 0.5;
    else if (FClosingState >= 1)
        f = FClosingState / AnimationFrames * 0.5;
    else
        f = (1.0 - (FOpeningState - 1) / AnimationFrames) * 0.5;
    const int shrink = static_cast<int>(FHeight * f);
    return {FX, FY + shrink, FX + FWidth, FY + FHeight - shrink};
}

void TLcfWindow::Draw()
{
    if (!IsOpen())
        return;
    if (FScrollOffset != 0)
        Compose();
    TAuroraBoard& screen = Host.Screen();
    const TRect target = DrawRect();
    if (!target.IsEmpty()) {
        if (!Host.MessageTransparent())
            screen.StretchDraw(target, Backing, Backing.BoundsRect());
        screen.StretchDraw(target, Composed, Composed.BoundsRect());
    }
    // The arrows go straight to the screen, not into Composed, and show for half of each period
    // when rows lie above or items below the view.
    if (FrameCounter % ArrowPeriod < ArrowPeriod / 2) {
        const int arrowX = FX + FWidth / 2 - 8;
        if (FTopRow > 0)
            SystemGraphic().DrawUpArrow(screen, arrowX, FY);
        if ((FTopRow + FVisibleRows) * Columns < Count)
            SystemGraphic().DrawDownArrow(screen, arrowX, FY + FHeight - 8);
    }
}

} // namespace tarnwell
