#pragma once

#include "core/Geometry.h"
#include "graphics/AuroraSheet.h"
#include "ui/WindowHost.h"

#include <string_view>

namespace tarnwell {

// The base of every on-screen window: a framed box from the System picture
// holding a grid of items, a blinking selection cursor, smooth row
// scrolling, scroll arrows and an opening and closing animation.
//
// The picture is kept in 8-bit sheets with the System palette and composed
// only when something changes: the background sheet is the skin, the
// contents sheet a ring of (visible rows + 1) item rows, the composed sheet
// what goes to the screen. Subclasses draw their items in `DrawItem`.
class TLcfWindow {
public:
    // Opening runs from 1 to this state, which means open.
    static constexpr int OpenState = 8;
    // A cursor redraw (and so a blink phase) every this many frames.
    static constexpr int BlinkPeriod = 10;
    // Pixels per frame of the scroll animation.
    static constexpr int ScrollStep = 4;
    // Frames per arrow blink cycle; the arrows show in the first half.
    static constexpr int ArrowPeriod = 40;

    explicit TLcfWindow(TLcfWindowHost& host);
    virtual ~TLcfWindow() = default;
    TLcfWindow(const TLcfWindow&) = delete;
    TLcfWindow& operator=(const TLcfWindow&) = delete;

    // Item rectangle in composed-sheet coordinates / in the contents ring.
    virtual TRect ItemRect(int index) const;
    virtual TRect ContentRect(int index) const;
    // Draws item Index into the contents sheet at (X, Y); nothing here.
    virtual void DrawItem(int x, int y, int index);
    virtual void ScrollDown();
    virtual void ScrollUp();
    virtual void MoveCursor();
    virtual void Compose();
    virtual void Refresh();
    virtual void Release();
    virtual void Close();
    virtual void Update();
    virtual void Draw();
    // Text into the contents sheet; when Immediate and the view is at the
    // top, also straight into the composed sheet.
    virtual void DrawText(int x, int y, std::string_view text, int color, bool immediate);

    void Open(int x, int y, int width, int height, bool animate);
    void OpenAndRefresh(int x, int y, int width, int height, bool animate);
    bool IsOpen() const { return Composed.Width() > 0; }
    bool IsActive() const { return IsOpen() && FClosingState == 0 && FOpeningState == OpenState; }

    void DrawItemFrame(int index, bool withCursor);
    void SetIndex(int index);
    void SetTopRow(int row);
    void SetCursorVisible(bool visible);
    void SetSelectable(bool selectable);

    int X() const { return FX; }
    int Y() const { return FY; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Index() const { return FIndex; }
    int TopRow() const { return FTopRow; }
    int ScrollOffset() const { return FScrollOffset; }
    int VisibleRows() const { return FVisibleRows; }
    int RowHeight() const { return FRowHeight; }
    bool CursorVisible() const { return FCursorVisible; }
    bool Selectable() const { return FSelectable; }
    int OpeningState() const { return FOpeningState; }
    int ClosingState() const { return FClosingState; }

    // The rectangle of the screen the window covers this frame: its own,
    // shrunk toward the middle line while it opens or closes.
    TRect DrawRect() const;

    // Items per row; set before `Open`.
    int Columns = 1;
    // Number of items; `Open` sets it to the number of visible rows.
    int Count = 0;

    const TAuroraSheet& ComposedSheet() const { return Composed; }
    const TAuroraSheet& ContentsSheet() const { return Contents; }

protected:
    TLcfWindowHost& Host;
    TLcfSystemGraphic& SystemGraphic() const;

    TAuroraSheet Composed;
    TAuroraSheet Background;
    TAuroraSheet Contents;
    TAuroraSheet Backing;

    int FX = 0;
    int FY = 0;
    int FWidth = 0;
    int FHeight = 0;
    int ColumnWidth = 0;
    int FRowHeight = 16;
    int FVisibleRows = 0;
    int ItemLeftMargin = 8;
    int TopMargin = 8;
    int ItemWidth = 0;
    int ItemHeight = 16;
    int FIndex = 0;
    int FTopRow = 0;
    int FScrollOffset = 0;
    bool FCursorVisible = false;
    bool FSelectable = false;
    int BlinkCounter = 0;
    int FOpeningState = 0;
    int FClosingState = 0;
    int FrameCounter = 0;

private:
    void LayOut(int x, int y, int width, int height);
    bool TransparentWindowMode() const;
    void BuildSkin();
    void ScrollBy(int firstIndex, int rowStep, int offset);
};

} // namespace tarnwell
