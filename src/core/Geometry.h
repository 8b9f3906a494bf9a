#pragma once

namespace tarnwell {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle by its left, top, right and bottom edges; right and bottom are
// exclusive, so (0, 0, 320, 240) covers the whole board.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static TRect Sized(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    friend bool operator==(const TRect&, const TRect&) = default;
};

} // namespace tarnwell
