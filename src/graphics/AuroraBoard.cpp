#include "graphics/AuroraBoard.h"

#include "core/Arithmetic.h"
#include "graphics/AuroraSheet.h"
#include "graphics/AuroraTables.h"
#include "graphics/Clipping.h"
#include "graphics/RowPainter.h"
#include "graphics/SheetPen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace tarnwell {

namespace {

// Truncation toward zero, held inside the target type so that extreme zooms
// and positions cannot overflow the conversion.
template <typename TInt>
TInt Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<TInt>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<TInt>::max());
    return static_cast<TInt>(std::clamp(value, low, high));
}

int Brighten(int channel, int brightness)
{
    if (brightness < 100)
        return Clamp(channel * brightness / 100, 0, 255);
    return Clamp(channel + (brightness - 100) * (255 - channel) / 100, 0, 255);
}

} // namespace

void TAuroraBoard::SetSize(int width, int height)
{
    if (width != FWidth || height != FHeight) {
        FWidth = std::max(width, 0);
        FHeight = std::max(height, 0);
        Pixels.assign(static_cast<size_t>(FWidth) * FHeight, 0);
    }
    Clear();
}

void TAuroraBoard::Clear()
{
    std::fill(Pixels.begin(), Pixels.end(), 0);
}

uint16_t TAuroraBoard::PixelColor(uint32_t rgb) const
{
    const int r = Brighten(rgb >> 16 & 0xFF, Brightness);
    const int g = Brighten(rgb >> 8 & 0xFF, Brightness);
    const int b = Brighten(rgb & 0xFF, Brightness);
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

void TAuroraBoard::FillRect(const TRect& rect, uint32_t rgb)
{
    const uint16_t color = PixelColor(rgb);
    const TRect inside = Intersect(rect, BoundsRect());
    for (int y = inside.Top; y < inside.Bottom; ++y)
        std::fill(ScanLine(y) + inside.Left, ScanLine(y) + inside.Right, color);
}

void TAuroraBoard::CopyFrom(int x, int y, const TAuroraBoard& source, const TRect& sourceRect)
{
    const auto blit = ClipBlit(x, y, sourceRect, source.BoundsRect(), FWidth, FHeight);
    if (!blit)
        return;
    const TRect& from = blit->Source;
    ForEachBlitRow(*blit, &source == this, [&](int row) {
        std::memmove(ScanLine(blit->Y + row) + blit->X, source.ScanLine(from.Top + row) + from.Left,
                     static_cast<size_t>(from.Width()) * sizeof(uint16_t));
    });
}

void TAuroraBoard::StretchCopyFrom(const TRect& destRect, const TAuroraBoard& source, const TRect& sourceRect)
{
    const auto plan = PlanStretch(destRect, sourceRect, source.BoundsRect(), FWidth, FHeight);
    if (!plan)
        return;
    // Sampling another board row by row; a stretch of a board onto itself
    // would read pixels it has just written, so callers use a second board.
    for (size_t j = 0; j < plan->Rows.size(); ++j) {
        const uint16_t* in = source.ScanLine(plan->Rows[j]);
        uint16_t* out = ScanLine(plan->Dest.Top + static_cast<int>(j)) + plan->Dest.Left;
        for (size_t i = 0; i < plan->Columns.size(); ++i)
            out[i] = in[plan->Columns[i]];
    }
}

void TAuroraBoard::Draw(int x, int y, const TAuroraSheet& sheet, const TRect& sourceRect)
{
    const auto blit = ClipBlit(x, y, sourceRect, sheet.BoundsRect(), FWidth, FHeight);
    if (!blit)
        return;
    sheet.SyncBrightness(Brightness);
    const TRect& from = blit->Source;
    const TRowPainter painter(sheet);
    for (int row = 0; row < from.Height(); ++row)
        painter.Paint(sheet.ScanLine(from.Top + row) + from.Left, ScanLine(blit->Y + row) + blit->X, from.Width());
}

void TAuroraBoard::StretchDraw(const TRect& destRect, const TAuroraSheet& sheet, const TRect& sourceRect)
{
    if (destRect.Width() == sourceRect.Width() && destRect.Height() == sourceRect.Height()) {
        Draw(destRect.Left, destRect.Top, sheet, sourceRect);
        return;
    }
    const auto plan = PlanStretch(destRect, sourceRect, sheet.BoundsRect(), FWidth, FHeight);
    if (!plan)
        return;
    sheet.SyncBrightness(Brightness);
    WithSheetPen(sheet, [&](auto pen) {
        for (size_t j = 0; j < plan->Rows.size(); ++j) {
            const uint8_t* in = sheet.ScanLine(plan->Rows[j]);
            uint16_t* out = ScanLine(plan->Dest.Top + static_cast<int>(j)) + plan->Dest.Left;
            for (size_t i = 0; i < plan->Columns.size(); ++i)
                pen(out[i], in[plan->Columns[i]]);
        }
    });
}

void TAuroraBoard::DrawZoom(int x, int y, const TAuroraSheet& sheet, const TRect& sourceRect, int halfWidth,
                            int halfHeight, double zoom)
{
    if (zoom == 1.0) {
        Draw(x - halfWidth, y - halfHeight, sheet, sourceRect);
        return;
    }
    const TRect dest{RoundHalfEven(x - zoom * halfWidth), RoundHalfEven(y - zoom * halfHeight),
                     RoundHalfEven(x + zoom * halfWidth), RoundHalfEven(y + zoom * halfHeight)};
    StretchDraw(dest, sheet, sourceRect);
}

namespace {

int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

// The steps k at which start + k * step (16.16 fixed point) has its integer
// part in [first, first + span), as a range [from, to) of k, exactly.
std::pair<int64_t, int64_t> AxisSpan(int64_t start, int64_t step, uint32_t first, uint32_t span)
{
    const int64_t low = int64_t{first} << 16;
    const int64_t high = (int64_t{first} + span) << 16; // exclusive
    if (step == 0)
        return start >= low && start < high ? std::pair{INT64_MIN / 2, INT64_MAX / 2}
                                            : std::pair{int64_t{0}, int64_t{0}};
    if (step > 0)
        return {CeilDiv(low - start, step), FloorDiv(high - 1 - start, step) + 1};
    return {CeilDiv(start - high + 1, -step), FloorDiv(start - low, -step) + 1};
}

// The stretch of a destination row that lands inside the source rectangle:
// exactly the columns a walk of the whole row would find inside it.
std::pair<int, int> RotatedRowSpan(int64_t u0, int64_t v0, int32_t du, int32_t dv, uint32_t firstU, uint32_t spanU,
                                   uint32_t firstV, uint32_t spanV, int count)
{
    const auto [uFrom, uTo] = AxisSpan(u0, du, firstU, spanU);
    const auto [vFrom, vTo] = AxisSpan(v0, dv, firstV, spanV);
    const int64_t from = std::clamp<int64_t>(std::max(uFrom, vFrom), 0, count);
    const int64_t to = std::clamp<int64_t>(std::min(uTo, vTo), from, count);
    return {static_cast<int>(from), static_cast<int>(to)};
}

} // namespace

void TAuroraBoard::DrawRotate(int x, int y, const TAuroraSheet& sheet, const TRect& sourceRect, int pivotX, int pivotY,
                              uint8_t angle, double zoom)
{
    if (!(zoom > 0))
        return;
    const double s = SineTable[angle];
    const double c = CosineTable[angle];
    const int w = sourceRect.Width();
    const int h = sourceRect.Height();

    // The four corners of the turned picture bound the rows and columns to visit.
    const int x0 = Trunc<int>(x - zoom * (pivotX * c - pivotY * s));
    const int y0 = Trunc<int>(y - zoom * (pivotX * s + pivotY * c));
    const int x1 = Trunc<int>(zoom * w * c + x0);
    const int y1 = Trunc<int>(zoom * w * s + y0);
    const int x2 = Trunc<int>(x0 - zoom * h * s);
    const int y2 = Trunc<int>(zoom * h * c + y0);
    const int x3 = Trunc<int>(zoom * w * c + x2);
    const int y3 = Trunc<int>(zoom * w * s + y2);
    const int left = std::max({0, std::min({x0, x1, x2, x3})});
    const int top = std::max({0, std::min({y0, y1, y2, y3})});
    const int right = std::min({FWidth, std::max({x0, x1, x2, x3})});
    const int bottom = std::min({FHeight, std::max({y0, y1, y2, y3})});
    if (left >= right || top >= bottom)
        return;

    // Samples are taken only where both the source rectangle and the sheet have pixels.
    const TRect from = Intersect(sourceRect, sheet.BoundsRect());
    if (from.IsEmpty())
        return;
    sheet.SyncBrightness(Brightness);

    // Walking a destination row steps through the source in 16.16 fixed
    // point; u and v are the upper halves read as unsigned numbers.
    const auto du = static_cast<uint32_t>(Trunc<int32_t>(c * 65536 / zoom));
    const auto dv = static_cast<uint32_t>(Trunc<int32_t>(-s * 65536 / zoom));
    const uint8_t* pixels = sheet.ScanLine(0);
    const int stride = sheet.Width();
    // One unsigned comparison per axis tests both ends of the range.
    const auto firstU = static_cast<uint32_t>(from.Left), spanU = static_cast<uint32_t>(from.Width());
    const auto firstV = static_cast<uint32_t>(from.Top), spanV = static_cast<uint32_t>(from.Height());
    WithSheetPen(sheet, [&](auto pen) {
        for (int py = top; py < bottom; ++py) {
            const auto u0 = Trunc<int64_t>(((((left - x) * c + (py - y) * s) / zoom) + pivotX + sourceRect.Left) *
                                           65536);
            const auto v0 = Trunc<int64_t>(((-s * (left - x) + (py - y) * c) / zoom + pivotY + sourceRect.Top) * 65536);
            // The row crosses the turned picture in one stretch: only its
            // columns are visited, and they need no test.
            const auto [first, end] = RotatedRowSpan(u0, v0, static_cast<int32_t>(du), static_cast<int32_t>(dv), firstU,
                                                     spanU, firstV, spanV, right - left);
            auto u = static_cast<uint32_t>(u0 + int64_t{first} * static_cast<int32_t>(du));
            auto v = static_cast<uint32_t>(v0 + int64_t{first} * static_cast<int32_t>(dv));
            uint16_t* out = ScanLine(py);
            for (int px = left + first; px < left + end; ++px, u += du, v += dv)
                pen(out[px], pixels[(v >> 16) * stride + (u >> 16)]);
        }
    });
}

void TAuroraBoard::DrawWave(int x, int y, const TAuroraSheet& sheet, const TRect& sourceRect, int halfWidth,
                            int halfHeight, int amplitude, int period, uint8_t phase, double zoom)
{
    if (period <= 0)
        return;
    const TRect from = Intersect(sourceRect, sheet.BoundsRect());
    const int sw = from.Width();
    const int sh = from.Height();
    const int boxLeft = x - Trunc<int>(halfWidth * zoom);
    const int boxTop = y - Trunc<int>(halfHeight * zoom);
    const int boxWidth = 2 * Trunc<int>(halfWidth * zoom);
    const int boxHeight = 2 * Trunc<int>(halfHeight * zoom);
    const int columns = Trunc<int>(zoom * sw);
    const int rows = Trunc<int>(zoom * sh);
    if (sw <= 0 || sh <= 0 || boxWidth <= 0 || boxHeight <= 0 || columns <= 0 || rows <= 0)
        return;

    // Rows are clipped to the board, and the source rows they show shrink in
    // proportion; the wave runs along the visible rows.
    const int firstRow = std::max(0, -boxTop);
    const int endRow = std::min(rows, FHeight - boxTop);
    if (firstRow >= endRow)
        return;
    const int sourceEnd = sh - static_cast<int>(static_cast<int64_t>(rows - endRow) * sh / rows);
    const int sourceFirst = static_cast<int>(static_cast<int64_t>(firstRow) * sh / rows);
    const int64_t visibleSource = std::max(1, sourceEnd - sourceFirst);
    const int64_t visibleRows = endRow - firstRow;

    // Source columns for just the box columns that some row's shift can
    // bring onto the board.
    const int64_t maxShift = std::abs(static_cast<int64_t>(Trunc<int>(zoom * amplitude)));
    const int64_t windowFirst = std::clamp<int64_t>(-int64_t{boxLeft} - maxShift, 0, columns);
    const int64_t windowEnd = std::clamp<int64_t>(FWidth - int64_t{boxLeft} + maxShift, 0, columns);
    std::vector<int> sourceColumn(static_cast<size_t>(std::max<int64_t>(0, windowEnd - windowFirst)));
    for (size_t k = 0; k < sourceColumn.size(); ++k) {
        const int64_t i = windowFirst + static_cast<int64_t>(k);
        sourceColumn[k] = from.Left + static_cast<int>(std::min<int64_t>(sw - 1, sw * i / boxWidth));
    }

    sheet.SyncBrightness(Brightness);
    WithSheetPen(sheet, [&](auto pen) {
        for (int j = firstRow; j < endRow; ++j) {
            const int r = j - firstRow;
            const int sourceRow = from.Top + std::min<int>(sourceEnd - 1, static_cast<int64_t>(sh) * j / boxHeight);
            const int64_t step = r * 256 * visibleSource / visibleRows / period;
            const int shift = Trunc<int>(zoom * amplitude * SineTable[(phase + step) % 256]);
            const uint8_t* in = sheet.ScanLine(sourceRow);
            // A see-through sheet draws nothing of a row of index 0 alone
            // (such as the half a picture's other sheet shows).
            if (sheet.Transparent && std::all_of(in + from.Left, in + from.Right, [](uint8_t p) { return p == 0; }))
                continue;
            uint16_t* out = ScanLine(boxTop + j);
            // Only the columns that land on the board after the shift.
            const int64_t start = static_cast<int64_t>(boxLeft) + shift;
            const int64_t first = std::max<int64_t>(windowFirst, -start);
            const int64_t end = std::min<int64_t>(windowEnd, FWidth - start);
            for (int64_t i = first; i < end; ++i)
                pen(out[start + i], in[sourceColumn[i - windowFirst]]);
        }
    });
}

} // namespace tarnwell
