#pragma once

#include "core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwell {

class TAuroraSheet;

// The 16-bit 5-6-5 picture every scene composes its frame on. Sheets are
// drawn onto it through their colour tables; its Brightness reaches every
// sheet drawn afterwards (the sheet rebuilds its table to match).
class TAuroraBoard {
public:
    TAuroraBoard() = default;
    TAuroraBoard(int width, int height) { SetSize(width, height); }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }

    // Reallocates when the size differs, then clears.
    void SetSize(int width, int height);
    // Every pixel black.
    void Clear();

    // Rows are contiguous: the stride is Width pixels.
    uint16_t* ScanLine(int y) { return Pixels.data() + static_cast<size_t>(y) * FWidth; }
    const uint16_t* ScanLine(int y) const { return Pixels.data() + static_cast<size_t>(y) * FWidth; }

    // A 24-bit colour 0xRRGGBB as the board shows it now: Brightness applied
    // to each 8-bit channel, then cut down to 5-6-5. Text drawn on the board
    // uses the same conversion.
    uint16_t PixelColor(uint32_t rgb) const;
    // Fills the part of Rect on the board with PixelColor(Rgb).
    void FillRect(const TRect& rect, uint32_t rgb);

    // Copies pixels from a board (this one too), clipped to both.
    void CopyFrom(int x, int y, const TAuroraBoard& source, const TRect& sourceRect);
    // Stretches a rectangle of another board onto DestRect, sampled like StretchDraw.
    void StretchCopyFrom(const TRect& destRect, const TAuroraBoard& source, const TRect& sourceRect);

    // A sheet rectangle with its top-left at (X, Y), clipped to both.
    void Draw(int x, int y, const TAuroraSheet& sheet, const TRect& sourceRect);
    // A sheet rectangle scaled into DestRect, nearest neighbour.
    void StretchDraw(const TRect& destRect, const TAuroraSheet& sheet, const TRect& sourceRect);
    // Scaled about the centre (X, Y); callers pass half the source size.
    void DrawZoom(int x, int y, const TAuroraSheet& sheet, const TRect& sourceRect, int halfWidth, int halfHeight,
                  double zoom);
    // Turned by Angle (256 to the full turn, clockwise on screen) and scaled
    // about the source point (PivotX, PivotY), which lands on (X, Y).
    void DrawRotate(int x, int y, const TAuroraSheet& sheet, const TRect& sourceRect, int pivotX, int pivotY,
                    uint8_t angle, double zoom);
    // Scaled about the centre with every row shifted sideways along a sine.
    void DrawWave(int x, int y, const TAuroraSheet& sheet, const TRect& sourceRect, int halfWidth, int halfHeight,
                  int amplitude, int period, uint8_t phase, double zoom);

    // 0 black, 100 unchanged, 200 white; scene fades move it.
    int Brightness = 100;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint16_t> Pixels;
};

} // namespace tarnwell
