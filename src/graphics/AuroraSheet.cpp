/*
 * Holds the palette indices of an 8-bit picture and turns its palette into ready 5-6-5 colours.
 * Loading from a file, a stream or an XYZ resource goes through LoadWith, which clears the sheet,
 * has a picture decoded and hands it to LoadFromBitmap; that copies the overlapping pixels, takes
 * the palette and rebuilds the colour table. A palette change through SetPaletteEntry shows in the
 * table only after the next rebuild. Mirror, FillRect and Draw work on indices alone and need no
 * rebuild.
 */
#include "graphics/AuroraSheet.h"

#include "core/Arithmetic.h"
#include "core/Errors.h"
#include "graphics/AuroraXyz.h"
#include "graphics/Clipping.h"
#include "graphics/PaletteHue.h"
#include "graphics/PictureFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarnwell {

namespace {

constexpr int kMax5 = 31;
constexpr int kMax6 = 63;

// The two controls meet around neutral: 150 % and 150 % make 200 %, 50 % and 50 % make 0.
int Combine(int first, int second)
{
    // 100 is neutral, so one control at 100 passes the other through unchanged. Sums past the ends
    // are held: 0 and 50 would give -50 and count as 0.
    return Clamp(first + second - 100, 0, 200);
}

// A percentage on a channel whose full value is Max: below 100 towards 0,
// above 100 towards Max. Tone and brightness share it.
int Scale(int channel, int percent, int max)
{
    // Channel 10 of 31 at 150 % gives 10 + 50 * 21 / 100 = 20; at 50 % it gives 5. For percentages
    // of 0 to 200 a channel within its range stays within it.
    if (percent > 100)
        return channel + (percent - 100) * (max - channel) / 100;
    if (percent < 100)
        return percent * channel / 100;
    return channel;
}

// Below 100 the channels are mixed with the grey (l, 2l, l), above 100 they are pushed away from
// it. Grey's green is 2l because green has twice the steps. With (20, 20, 10), l is 13: s = 50
// gives (16, 23, 11) and s = 0 the plain grey (13, 26, 13).
void Saturate(int& r, int& g, int& b, int s)
{
    // A luminance on the 5-bit scale; green counts at its 6-bit value.
    const int l = (3 * r + 3 * g + b) / 10;
    if (s < 100) {
        r = (l * (100 - s) + s * r) / 100;
        g = ((100 - s) * 2 * l + s * g) / 100;
        b = (l * (100 - s) + s * b) / 100;
    } else if (s > 100) {
        // At s = 200 the colour (20, 20, 10) with l = 13 becomes (34, 8, 4), and red is held at
        // 31. Only this branch clamps, since the one below 100 is a weighted average and cannot
        // leave the range.
        const int w = 200 - s;
        const int a = s - 100;
        r = Clamp((w * r + a * (3 * r - 2 * l)) / 100, 0, kMax5);
        g = Clamp((w * g + a * (3 * g - 4 * l)) / 100, 0, kMax6);
        b = Clamp((w * b + a * (3 * b - 2 * l)) / 100, 0, kMax5);
    }
}

void Flash(int& r, int& g, int& b, const TAuroraColorControl& control)
{
    const int k = control.FlashLevel();
    if (k <= 0)
        return;
    // The level counts in 32nds: at 8, flash red 31 over channel 10 gives (248 + 240) / 32 = 15,
    // and at 32 the flash colour replaces the channel. Flash green is doubled to reach the 6-bit
    // scale.
    r = (k * control.FlashRed() + (32 - k) * r) / 32;
    g = (k * 2 * control.FlashGreen() + (32 - k) * g) / 32;
    b = (k * control.FlashBlue() + (32 - k) * b) / 32;
}

// Controls set outside their ranges must not spill into the neighbouring channel.
uint16_t Pack565(int r, int g, int b)
{
    // Red fills bits 11 to 15, green 5 to 10 and blue 0 to 4, so (31, 63, 31) packs to 0xFFFF.
    return static_cast<uint16_t>(Clamp(r, 0, kMax5) << 11 | Clamp(g, 0, kMax6) << 5 | Clamp(b, 0, kMax5));
}

} // namespace

TAuroraSheet::TAuroraSheet() : ColorControl1(*this), ColorControl2(*this)
{
}

// Delegating to the default constructor binds both controls to this sheet before the assignment
// copies their settings.
TAuroraSheet::TAuroraSheet(const TAuroraSheet& other) : TAuroraSheet()
{
    *this = other;
}

TAuroraSheet::TAuroraSheet(TAuroraSheet&& other) noexcept : TAuroraSheet()
{
    *this = std::move(other);
}

TAuroraSheet& TAuroraSheet::operator=(const TAuroraSheet& other)
{
    CopySettings(other);
    FPixels = other.FPixels;
    return *this;
}

TAuroraSheet& TAuroraSheet::operator=(TAuroraSheet&& other) noexcept
{
    CopySettings(other);
    FPixels = std::move(other.FPixels);
    // The size was copied, not moved, so the source must drop its own or it would claim pixels it
    // no longer holds. This has to follow CopySettings, which still reads that size.
    other.Release();
    return *this;
}

// Everything but the pixels; the controls keep pointing at their own sheet.
void TAuroraSheet::CopySettings(const TAuroraSheet& other)
{
    Palette = other.Palette;
    Transparent = other.Transparent;
    Opacity = other.Opacity;
    AutoSize = other.AutoSize;
    FBrightness = other.FBrightness;
    ColorControl1 = other.ColorControl1;
    ColorControl2 = other.ColorControl2;
    FWidth = other.FWidth;
    FHeight = other.FHeight;
    FColorTable = other.FColorTable;
}

void TAuroraSheet::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    // Old pixels are not carried over, because a new width moves the start of every row after the
    // first. The cast makes the product a size_t instead of an int.
    FPixels.assign(static_cast<size_t>(width) * height, 0);
}

// Brightness and both colour controls survive. The table is zeroed directly, not rebuilt, so it
// stays all black until the next UpdateColorTable even if a control holds a flash.
void TAuroraSheet::Clear()
{
    std::fill(FPixels.begin(), FPixels.end(), 0);
    Palette = {};
    FColorTable = {};
}

void TAuroraSheet::Release()
{
    FPixels = {};
    // The size must go with the pixels: SetSize returns early for an unchanged size and would then
    // leave the sheet without storage.
    FWidth = 0;
    FHeight = 0;
}

void TAuroraSheet::UpdateColorTable() const
{
    const int red = Combine(ColorControl1.Red(), ColorControl2.Red());
    const int green = Combine(ColorControl1.Green(), ColorControl2.Green());
    const int blue = Combine(ColorControl1.Blue(), ColorControl2.Blue());
    const int saturation = Combine(ColorControl1.Saturation(), ColorControl2.Saturation());
    for (size_t i = 0; i < Palette.size(); ++i) {
        int r = Palette[i].Red >> 3;
        int g = Palette[i].Green >> 2;
        int b = Palette[i].Blue >> 3;
        // The order matters. Saturation sees the untinted colour, tone follows, then the second
        // flash is laid over the first. Brightness comes last so that it dims the flashes too: at
        // 0 every entry is black.
        Saturate(r, g, b, saturation);
        r = Scale(r, red, kMax5);
        g = Scale(g, green, kMax6);
        b = Scale(b, blue, kMax5);
        Flash(r, g, b, ColorControl1);
        Flash(r, g, b, ColorControl2);
        r = Scale(r, FBrightness, kMax5);
        g = Scale(g, FBrightness, kMax6);
        b = Scale(b, FBrightness, kMax5);
        FColorTable[i] = Pack565(r, g, b);
    }
}

void TAuroraSheet::SyncBrightness(int brightness) const
{
    if (brightness != FBrightness) {
        // Stored first, because UpdateColorTable reads FBrightness. An unchanged value skips the
        // rebuild, so this call cannot be relied on to pick up palette edits.
        FBrightness = brightness;
        UpdateColorTable();
    }
}

// An index outside 0 to 255 is ignored. The entry's Spare byte is kept.
void TAuroraSheet::SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    if (index >= 0 && index < static_cast<int>(Palette.size()))
        Palette[index] = {red, green, blue, Palette[index].Spare};
}

// Changes the stored palette itself, so repeated calls add up; the loaded colours are not kept for
// turning back.
void TAuroraSheet::ShiftHue(int degrees)
{
    for (size_t i = 1; i < Palette.size(); ++i)
        Palette[i] = HueShifted(Palette[i], degrees);
    UpdateColorTable();
}

void TAuroraSheet::LoadFromBitmap(const TPicture& picture, TPoint origin)
{
    // Checked before anything changes, so a refused picture leaves size, pixels and palette as
    // they were.
    if (picture.PixelFormat() != TPixelFormat::pf8bit)
        throw EInvalidGraphic("Inavlid image format");
    if (AutoSize)
        SetSize(picture.Width(), picture.Height());
    // Sheet pixel (x, y) comes from picture pixel (x + Origin.X, y + Origin.Y).
    const int left = std::max(0, -origin.X);
    // A negative origin leaves a margin: with Origin.X = -5, sheet columns 0 to 4 are not written.
    // A positive one shortens the right side: a 100 wide picture from Origin.X = 10 fills at most
    // 90 columns. Pixels outside the overlap keep their values unless SetSize has just zeroed
    // them.
    const int top = std::max(0, -origin.Y);
    const int right = std::min(FWidth, picture.Width() - origin.X);
    const int bottom = std::min(FHeight, picture.Height() - origin.Y);
    for (int y = top; y < bottom && left < right; ++y)
        std::memcpy(ScanLine(y) + left, picture.ScanLine(y + origin.Y) + left + origin.X,
                    static_cast<size_t>(right - left));
    Palette = picture.Palette;
    UpdateColorTable();
}

template <typename TLoader>
void TAuroraSheet::LoadWith(TLoader load, TPoint origin, bool raiseErrors)
{
    try {
        // Clearing comes before decoding, so a failed load leaves a cleared sheet, not the former
        // picture. Exceptions outside EGameError pass through whatever raiseErrors says.
        Clear();
        TPicture picture;
        if (!load(picture))
            return;
        LoadFromBitmap(picture, origin);
    } catch (const EGameError&) {
        if (raiseErrors)
            throw;
    }
}

void TAuroraSheet::LoadFromFile(const std::string& fileName, TPoint origin, bool raiseErrors)
{
    // The file is read inside the callback so that its errors fall under LoadWith's handling of
    // raiseErrors.
    LoadWith(
        [&](TPicture& picture) {
            if (fileName.empty())
                return false;
            LoadPictureFile(picture, fileName);
            return true;
        },
        origin, raiseErrors);
}

void TAuroraSheet::LoadFromFile(const std::string& fileName, bool raiseErrors)
{
    LoadFromFile(fileName, {}, raiseErrors);
}

void TAuroraSheet::LoadFromStream(std::span<const uint8_t> stream, TPoint origin, bool raiseErrors)
{
    LoadWith(
        [&](TPicture& picture) {
            LoadPictureStream(picture, stream);
            return true;
        },
        origin, raiseErrors);
}

void TAuroraSheet::LoadFromStream(std::span<const uint8_t> stream, bool raiseErrors)
{
    LoadFromStream(stream, {}, raiseErrors);
}

void TAuroraSheet::LoadFromXyzResource(std::span<const uint8_t> resource, bool raiseErrors)
{
    LoadWith(
        [&](TPicture& picture) {
            TAuroraXyz xyz;
            xyz.LoadFromStream(resource);
            if (xyz.Empty())
                throw EInvalidGraphic("Invalid Bitmap Image.");
            // TAuroraXyz adds no fields to TPicture, so passing on just the base part loses
            // nothing.
            picture = std::move(static_cast<TPicture&>(xyz));
            return true;
        },
        {}, raiseErrors);
}

void TAuroraSheet::Mirror()
{
    for (int y = 0; y < FHeight; ++y)
        std::reverse(ScanLine(y), ScanLine(y) + FWidth);
}

bool TAuroraSheet::SameRect(const TRect& a, const TRect& b) const
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    // Equal rectangles without rows match even when they lie outside the sheet, since this comes
    // before the bounds check.
    if (a.Height() <= 0)
        return true;
    // Rectangles reaching outside the sheet have nothing to compare.
    const TRect bounds = BoundsRect();
    // A rectangle cut by the bounds differs from its intersection. On a 320 wide sheet, one from
    // 310 to 326 is cut at 320 and fails, even against itself.
    if (Intersect(a, bounds) != a || Intersect(b, bounds) != b)
        return false;
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(ScanLine(a.Top + y) + a.Left, ScanLine(b.Top + y) + b.Left, static_cast<size_t>(a.Width())) !=
            0)
            return false;
    }
    return true;
}

template <typename TTest>
bool TAuroraSheet::AllPixels(const TRect& rect, TTest test) const
{
    const TRect inside = Intersect(rect, BoundsRect());
    for (int y = inside.Top; y < inside.Bottom; ++y) {
        const uint8_t* row = ScanLine(y);
        if (!std::all_of(row + inside.Left, row + inside.Right, test))
            return false;
    }
    return true;
}

bool TAuroraSheet::IsBlank(const TRect& rect) const
{
    return AllPixels(rect, [](uint8_t p) { return p == 0; });
}

bool TAuroraSheet::IsSolid(const TRect& rect) const
{
    return AllPixels(rect, [](uint8_t p) { return p != 0; });
}

void TAuroraSheet::FillRect(const TRect& rect, uint8_t index)
{
    const TRect inside = Intersect(rect, BoundsRect());
    for (int y = inside.Top; y < inside.Bottom; ++y)
        std::fill(ScanLine(y) + inside.Left, ScanLine(y) + inside.Right, index);
}

void TAuroraSheet::Draw(int x, int y, const TAuroraSheet& source, const TRect& sourceRect)
{
    const auto blit = ClipBlit(x, y, sourceRect, source.BoundsRect(), FWidth, FHeight);
    if (!blit)
        return;
    const TRect& from = blit->Source;
    // Row order protects copies within one sheet that move down; overlap inside a single row is
    // left to the callback, by memmove or by the loop direction.
    ForEachBlitRow(*blit, &source == this, [&](int row) {
        const uint8_t* in = source.ScanLine(from.Top + row) + from.Left;
        uint8_t* out = ScanLine(blit->Y + row) + blit->X;
        if (!source.Transparent) {
            std::memmove(out, in, static_cast<size_t>(from.Width()));
            return;
        }
        // Within one row of one sheet, a copy to the right runs backwards.
        const bool backwards = &source == this && blit->X > from.Left;
        // Copying 1, 2, 3 one place to the right forwards would read its own output and give 1, 1,
        // 1, 1; backwards it gives 1, 1, 2, 3.
        for (int n = 0; n < from.Width(); ++n) {
            const int i = backwards ? from.Width() - 1 - n : n;
            if (in[i] != 0)
                out[i] = in[i];
        }
    });
}

} // namespace tarnwell
