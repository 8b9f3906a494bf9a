/*
 * Works out which pixels a copy or a stretch may touch, without touching any itself. ClipBlit
 * trims a one-to-one copy against source and target; PlanStretch does the same for a scaled one
 * and lists the source column and row for each visible target pixel. Both return nothing when no
 * pixel is left.
 */
#include "graphics/Clipping.h"

#include <algorithm>
#include <cstdint>

namespace tarnwell {

namespace {

// The destination edge that a clipped source edge corresponds to.
int Scaled(int amount, int destExtent, int sourceExtent)
{
    // The product is formed in 64 bits to avoid overflow, and the division truncates: 3 of 10
    // source pixels on a 25 wide destination give 7. The divisor must not be 0, which PlanStretch
    // ensures.
    return static_cast<int>(static_cast<int64_t>(amount) * destExtent / sourceExtent);
}

std::vector<int> SampleAxis(int destFirst, int destLast, int destOrigin, int destExtent, int sourceOrigin,
                            int sourceExtent, int sourceLow, int sourceHigh)
{
    std::vector<int> samples;
    samples.reserve(static_cast<size_t>(destLast - destFirst));
    for (int d = destFirst; d < destLast; ++d) {
        const int s = sourceOrigin + Scaled(d - destOrigin, sourceExtent, destExtent);
        // In that example the destination starts at 7, but 7 * 10 / 25 samples source pixel 2,
        // left of the clipped edge 3, so it is held to 3.
        samples.push_back(std::clamp(s, sourceLow, sourceHigh - 1));
    }
    return samples;
}

} // namespace

TRect Intersect(const TRect& a, const TRect& b)
{
    // Rectangles that do not meet give reversed edges: 0 to 10 and 20 to 30 yield Left 20, Right
    // 10.
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

std::optional<TBlit> ClipBlit(int x, int y, TRect source, const TRect& sourceBounds, int targetWidth, int targetHeight)
{
    const TRect clipped = Intersect(source, sourceBounds);
    x += clipped.Left - source.Left;
    y += clipped.Top - source.Top;
    source = clipped;
    // Cut whatever lands left of or above the target, then what overhangs it.
    if (x < 0) {
        // x is negative here, so this moves Left to the right: x = -3 drops three source columns.
        source.Left -= x;
        x = 0;
    }
    if (y < 0) {
        source.Top -= y;
        y = 0;
    }
    // Needs x already raised to 0 or more. An x beyond the target leaves negative room, which
    // empties the rectangle.
    source.Right = std::min(source.Right, source.Left + (targetWidth - x));
    source.Bottom = std::min(source.Bottom, source.Top + (targetHeight - y));
    if (source.IsEmpty())
        return std::nullopt;
    return TBlit{x, y, source};
}

std::optional<TStretch> PlanStretch(const TRect& dest, const TRect& source, const TRect& sourceBounds, int targetWidth,
                                    int targetHeight)
{
    const int dw = dest.Width(), dh = dest.Height();
    const int sw = source.Width(), sh = source.Height();
    // Also rules out dividing by a zero extent further down.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return std::nullopt;
    const TRect inside = Intersect(source, sourceBounds);
    if (inside.IsEmpty())
        return std::nullopt;
    const TRect shrunk{dest.Left + Scaled(inside.Left - source.Left, dw, sw),
                       dest.Top + Scaled(inside.Top - source.Top, dh, sh),
                       dest.Right - Scaled(source.Right - inside.Right, dw, sw),
                       dest.Bottom - Scaled(source.Bottom - inside.Bottom, dh, sh)};
    const TRect visible = Intersect(shrunk, {0, 0, targetWidth, targetHeight});
    if (visible.IsEmpty())
        return std::nullopt;
    return TStretch{visible,
                    SampleAxis(visible.Left, visible.Right, dest.Left, dw, source.Left, sw, inside.Left, inside.Right),
                    SampleAxis(visible.Top, visible.Bottom, dest.Top, dh, source.Top, sh, inside.Top, inside.Bottom)};
}

} // namespace tarnwell
