// The twenty numbered screen transitions used when changing maps and entering
// or leaving battles. Each runs 41 frames (t = 0..40). Block-wise types copy
// pixels from NewImage onto the screen step by step, so their copies add up
// even on frames that lag and are not presented; whole-picture types redraw
// the screen from the two images every presented frame.
#include "scene/LS_Base.h"

#include "core/Arithmetic.h"
#include "core/Random.h"
#include "graphics/AuroraDraw.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace tarnwell {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kSteps = 41;
constexpr int kBlockColumns = kWidth / 4;
constexpr int kBlockCount = kBlockColumns * (kHeight / 4);
// 4800 blocks over 40 steps make 120 per step, so a dissolve is complete at t = 39 and the last
// frame shows the finished picture.
constexpr int kBlocksPerStep = kBlockCount / 40;

// The values are the `type` numbers callers pass. Transition tests the dissolves as a range, so 1
// to 3 must stay together. A number not listed here runs the 41 frames without changing the board.
enum TTransitionType : int {
    ttDefault = 0,
    ttRandomDissolve = 1,
    ttDissolveDown = 2,
    ttDissolveUp = 3,
    ttBlinds = 4,
    ttBandsVertical = 5,
    ttBandsHorizontal = 6,
    ttClosingFrame = 7,
    ttGrowingRectangle = 8,
    ttScrollUp = 9,
    ttScrollDown = 10,
    ttScrollLeft = 11,
    ttScrollRight = 12,
    ttSplitVertical = 13,
    ttSplitHorizontal = 14,
    ttSplitFourWay = 15,
    ttZoom = 16,
    ttMosaic = 17,
    ttWave = 18,
    ttInstant = 19,
};

// The order in which the dissolves uncover the 4 x 4 blocks.
std::vector<int> BlockOrder(int type, TRandom& random)
{
    // Block n sits in column n % 80 and row n / 80, so the list starts out running from top left
    // to bottom right. Everything after that only swaps or reverses entries, which keeps each
    // block in the list exactly once; a lost block would leave a hole in the new picture.
    std::vector<int> order(kBlockCount);
    std::iota(order.begin(), order.end(), 0);
    if (type == ttRandomDissolve) {
        for (int p = 0; p < kBlockCount; ++p)
            std::swap(order[p], order[random.Next(kBlockCount)]);
        return order;
    }
    // Reversing first makes the sweep start at the bottom right. The scattering below then picks a
    // partner between p - 800 and p + 799, ten block rows either way, so its index runs from 0 to
    // 4798 and stays inside the list.
    if (type == ttDissolveUp)
        std::reverse(order.begin(), order.end());
    // Only the middle of the sweep is scattered, and never far from its place,
    // so the dissolve still visibly travels in one direction.
    for (int p = 800; p < 4000; ++p)
        std::swap(order[p], order[p - 800 + random.Next(1600)]);
    return order;
}

// Copies rows top to bottom - 1 to the same place. The range is clipped to the screen and an empty
// one is ignored, so callers may pass bands that lie partly or wholly outside.
void CopyRows(TAuroraBoard& screen, const TAuroraBoard& source, int top, int bottom)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, kHeight);
    if (top < bottom)
        screen.CopyFrom(0, top, source, {0, top, kWidth, bottom});
}

void CopyColumns(TAuroraBoard& screen, const TAuroraBoard& source, int left, int right)
{
    left = std::max(left, 0);
    right = std::min(right, kWidth);
    if (left < right)
        screen.CopyFrom(left, 0, source, {left, 0, right, kHeight});
}

// One step of the types that copy parts of NewImage and keep what earlier steps copied.
void CopyStep(TAuroraBoard& screen, const TAuroraBoard& fresh, int type, bool showing, int t,
              const std::vector<int>& order)
{
    switch (type) {
    case ttRandomDissolve:
    case ttDissolveDown:
    case ttDissolveUp:
        // Steps 0 to 39 use up the whole order; step 40 would start at entry 4800, past its end.
        if (t < 40) {
            for (int i = t * kBlocksPerStep; i < (t + 1) * kBlocksPerStep; ++i) {
                // Entry 165, for example, is column 5 of block row 2, which gives the pixel
                // position (20, 8).
                const int x = order[i] % kBlockColumns * 4;
                const int y = order[i] / kBlockColumns * 4;
                screen.CopyFrom(x, y, fresh, TRect::Sized(x, y, 4, 4));
            }
        }
        break;
    // Each slat is 8 rows high and gains one row every 5 steps, from its bottom row upward when
    // showing and from its top row downward when hiding. CopyRows drops the slats that lie below
    // the screen.
    case ttBlinds:
        for (int k = 0; k < 60; ++k) {
            const int row = showing ? 8 * k + 7 - t / 5 : 8 * k + t / 5;
            CopyRows(screen, fresh, row, row + 1);
        }
        break;
    // Two sets of 3-row bands cross. The one moving down fills rows 0 to 2 of every six and the
    // one moving up rows 3 to 5, so together they leave no gap after t = 39. The column version
    // below does the same with 4 of every 8.
    case ttBandsVertical:
        CopyRows(screen, fresh, 6 * t, 6 * t + 3);
        CopyRows(screen, fresh, 237 - 6 * t, 240 - 6 * t);
        break;
    case ttBandsHorizontal:
        CopyColumns(screen, fresh, 8 * t, 8 * t + 4);
        CopyColumns(screen, fresh, 316 - 8 * t, 320 - 8 * t);
        break;
    // Bars move in from all four edges. At t = 0 the lower and right ones are still off the
    // screen, and only step 40 fills the middle rows 120 to 122 and columns 160 to 163.
    case ttClosingFrame:
        CopyRows(screen, fresh, 3 * t, 3 * t + 3);
        CopyRows(screen, fresh, 240 - 3 * t, 243 - 3 * t);
        CopyColumns(screen, fresh, 4 * t, 4 * t + 4);
        CopyColumns(screen, fresh, 320 - 4 * t, 324 - 4 * t);
        break;
    case ttGrowingRectangle:
        screen.CopyFrom(160 - 4 * t, 120 - 3 * t, fresh, TRect::Sized(160 - 4 * t, 120 - 3 * t, 8 * t, 6 * t));
        break;
    default: break;
    }
}

void DrawAt(TAuroraBoard& screen, const TAuroraBoard& source, int x, int y, const TRect& part)
{
    screen.CopyFrom(x, y, source, part);
}

const TRect kWhole{0, 0, kWidth, kHeight};

} // namespace

// Expects the old picture on the screen board as well as in OldImage, since the block-wise types
// only add pieces of NewImage to what is already there.
void TLcfScene::Transition(bool showing, int type)
{
    TAuroraBoard& screen = Screen();
    if (type == ttDefault) {
        // Full brightness means a picture is still up, so the new one is blended over it;
        // otherwise the screen was darkened and is faded in. FadeOut and FadeIn recompose the
        // scene through Draw and do not use the two images.
        if (!showing)
            FadeOut(3);
        else if (screen.Brightness >= 100)
            CrossFade();
        else
            FadeIn(3);
        return;
    }
    if (type == ttInstant) {
        screen.CopyFrom(0, 0, NewImage, kWhole);
        Display.Present();
        return;
    }

    const bool dissolve = type >= ttRandomDissolve && type <= ttDissolveUp;
    const std::vector<int> order = dissolve ? BlockOrder(type, Random) : std::vector<int>();
    const TAuroraBoard& old = OldImage;
    const TAuroraBoard& fresh = NewImage;

    for (int t = 0; t < kSteps; ++t) {
        // CopyStep ignores the whole-picture types and the switch below ignores the block-wise
        // ones, so a single loop serves both.
        CopyStep(screen, fresh, type, showing, t, order);
        if (!Lagging()) {
            switch (type) {
            case ttScrollUp:
                DrawAt(screen, old, 0, -6 * t, kWhole);
                DrawAt(screen, fresh, 0, 240 - 6 * t, kWhole);
                break;
            case ttScrollDown:
                DrawAt(screen, fresh, 0, 6 * t - 240, kWhole);
                DrawAt(screen, old, 0, 6 * t, kWhole);
                break;
            case ttScrollLeft:
                DrawAt(screen, old, -8 * t, 0, kWhole);
                DrawAt(screen, fresh, 320 - 8 * t, 0, kWhole);
                break;
            case ttScrollRight:
                DrawAt(screen, fresh, 8 * t - 320, 0, kWhole);
                DrawAt(screen, old, 8 * t, 0, kWhole);
                break;
            // Showing slides the new halves in from top and bottom over the shrinking middle of
            // the old picture; at t = 20 that middle is rows 60 to 179. Hiding moves the old
            // halves apart and uncovers the same strip of the new image.
            case ttSplitVertical:
                if (showing) {
                    DrawAt(screen, old, 0, 3 * t, {0, 3 * t, kWidth, 240 - 3 * t});
                    DrawAt(screen, fresh, 0, 3 * t - 120, {0, 0, kWidth, 120});
                    DrawAt(screen, fresh, 0, 240 - 3 * t, {0, 120, kWidth, kHeight});
                } else {
                    DrawAt(screen, fresh, 0, 120 - 3 * t, {0, 120 - 3 * t, kWidth, 120 + 3 * t});
                    DrawAt(screen, old, 0, -3 * t, {0, 0, kWidth, 120});
                    DrawAt(screen, old, 0, 120 + 3 * t, {0, 120, kWidth, kHeight});
                }
                break;
            case ttSplitHorizontal:
                if (showing) {
                    DrawAt(screen, old, 4 * t, 0, {4 * t, 0, 320 - 4 * t, kHeight});
                    DrawAt(screen, fresh, 4 * t - 160, 0, {0, 0, 160, kHeight});
                    DrawAt(screen, fresh, 320 - 4 * t, 0, {160, 0, kWidth, kHeight});
                } else {
                    DrawAt(screen, fresh, 160 - 4 * t, 0, {160 - 4 * t, 0, 160 + 4 * t, kHeight});
                    DrawAt(screen, old, -4 * t, 0, {0, 0, 160, kHeight});
                    DrawAt(screen, old, 160 + 4 * t, 0, {160, 0, kWidth, kHeight});
                }
                break;
            case ttSplitFourWay: {
                const TAuroraBoard& whole = showing ? old : fresh;
                const TAuroraBoard& quarters = showing ? fresh : old;
                const int dx = showing ? 4 * t - 160 : -4 * t;
                const int dy = showing ? 3 * t - 120 : -3 * t;
                // The full picture goes first because the quarters are laid over it. dx and dy
                // place the upper left quarter and the others mirror it: showing at t = 20 gives
                // -80 and -60, so the right quarters start at x = 240 and the lower ones at y =
                // 180.
                DrawAt(screen, whole, 0, 0, kWhole);
                DrawAt(screen, quarters, dx, dy, {0, 0, 160, 120});
                DrawAt(screen, quarters, 160 - dx, dy, {160, 0, kWidth, 120});
                DrawAt(screen, quarters, dx, 120 - dy, {0, 120, 160, kHeight});
                DrawAt(screen, quarters, 160 - dx, 120 - dy, {160, 120, kWidth, kHeight});
                break;
            }
            case ttZoom: DrawZoomStep(showing, t); break;
            // The block size runs from 41 down to 1 when showing and from 1 up to 41 when hiding.
            // It never reaches 0, by which MosaicStep would divide.
            case ttMosaic: MosaicStep(showing ? fresh : old, showing ? 41 - t : t + 1); break;
            case ttWave: WaveStep(showing ? fresh : old, showing ? 41 - t : t + 1); break;
            default: break;
            }
            Display.Present();
        }
        Display.WaitFrame();
    }
}

// Stretches an ever smaller part of the old picture, or an ever larger part of the new one, over
// the whole screen. The part's centre moves between the screen's middle and a point 8 pixels above
// ZoomCentre.
void TLcfScene::DrawZoomStep(bool showing, int t)
{
    const TPoint party = ZoomCentre();
    const int m = 40 - t;
    TRect source;
    if (!showing) {
        // A weighted mean with weights 2t and 40 - t. For party.X = 200 and t = 20 it gives 186,
        // so the 160-pixel-wide source starts at 106. The clamps keep the source inside the image
        // when the party is near an edge.
        const int cx = (t * 2 * party.X + m * 160) / (t + 40);
        const int cy = (t * 2 * (party.Y - 8) + m * 120) / (t + 40);
        source = TRect::Sized(Clamp(cx + 4 * t - 160, 0, 8 * t), Clamp(cy - 120 + 3 * t, 0, 6 * t), 320 - 8 * t,
                              240 - 6 * t);
    } else {
        const int cx = (m * 2 * party.X + t * 160) / (80 - t);
        const int cy = (t * 120 + m * 2 * (party.Y - 8)) / (80 - t);
        source = TRect::Sized(Clamp(cx - 4 * t, 0, 320 - 8 * t), Clamp(cy - 3 * t, 0, 240 - 6 * t), 8 * t, 6 * t);
    }
    // The source is empty at t = 0 when showing and at t = 40 when hiding; the board then keeps
    // what it had.
    if (!source.IsEmpty())
        Screen().StretchCopyFrom(kWhole, showing ? NewImage : OldImage, source);
}

} // namespace tarnwell
