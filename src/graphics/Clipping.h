#pragma once

#include "core/Geometry.h"

#include <optional>
#include <vector>

namespace tarnwell {

TRect Intersect(const TRect& a, const TRect& b);

// A straight copy of a source rectangle to (X, Y) on a target, after both
// ends have been clipped: the source to its own bounds (moving the target
// position along), then the target to its size (cutting the source alike).
struct TBlit {
    int X = 0;
    int Y = 0;
    TRect Source;
};
std::optional<TBlit> ClipBlit(int x, int y, TRect source, const TRect& sourceBounds, int targetWidth, int targetHeight);

// Visits the rows of a blit so that a copy within one picture never reads
// what it has already overwritten: a copy further down starts at the bottom.
template <typename TCopyRow>
void ForEachBlitRow(const TBlit& blit, bool samePicture, TCopyRow copyRow)
{
    const int rows = blit.Source.Height();
    const bool lastFirst = samePicture && blit.Y > blit.Source.Top;
    for (int i = 0; i < rows; ++i)
        copyRow(lastFirst ? rows - 1 - i : i);
}

// A nearest-neighbour stretch of Source onto Dest. The source is clipped to
// its bounds with the destination shrunk in proportion, then the destination
// to the target with the source shrunk alike; the pixels are sampled against
// the unclipped rectangles: target pixel (dx, dy) shows source pixel
// (SL + (dx - DL) * SW div DW, ST + (dy - DT) * SH div DH). Rounding in the
// proportional shrinking can leave an edge pixel whose sample falls just
// outside the clipped source; it is held to the nearest source pixel inside.
struct TStretch {
    TRect Dest;               // the clipped destination
    std::vector<int> Columns; // source x of each destination column of Dest
    std::vector<int> Rows;    // source y of each destination row of Dest
};
std::optional<TStretch> PlanStretch(const TRect& dest, const TRect& source, const TRect& sourceBounds, int targetWidth,
                                    int targetHeight);

} // namespace tarnwell
