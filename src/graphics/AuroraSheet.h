#pragma once

#include "core/Geometry.h"
#include "graphics/AuroraColorControl.h"
#include "graphics/Picture.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarnwell {

// An 8-bit palette picture in memory. Its colour effects live in a 256-entry
// table of ready 5-6-5 colours that the two colour controls, the palette and
// the brightness feed; drawing is then one table look-up per pixel.
class TAuroraSheet {
public:
    TAuroraSheet();
    TAuroraSheet(const TAuroraSheet& other);
    TAuroraSheet(TAuroraSheet&& other) noexcept;
    TAuroraSheet& operator=(const TAuroraSheet& other);
    TAuroraSheet& operator=(TAuroraSheet&& other) noexcept;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
    uint8_t* ScanLine(int y) { return FPixels.data() + static_cast<size_t>(y) * FWidth; }
    const uint8_t* ScanLine(int y) const { return FPixels.data() + static_cast<size_t>(y) * FWidth; }
    const std::array<uint16_t, 256>& ColorTable() const { return FColorTable; }

    // A new size allocates zeroed pixels; the same size keeps them.
    void SetSize(int width, int height);
    // Zeroes the pixels, the palette and the colour table; the size stays.
    void Clear();
    // Frees the pixels; the size becomes 0 x 0.
    void Release();

    // Rebuilds the colour table from the palette, both colour controls and
    // the brightness. The table is derived data, so this counts as a read.
    void UpdateColorTable() const;
    // Writes one palette entry; the caller rebuilds the table when done.
    void SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue);
    // Turns the hue of palette entries 1..255 by Degrees, then rebuilds the table.
    void ShiftHue(int degrees);

    // Takes the picture's pixels from Origin on, and its whole palette. Only
    // 8-bit pictures are accepted ("Inavlid image format").
    void LoadFromBitmap(const TPicture& picture, TPoint origin = {});
    // Clears the sheet, then loads the picture file (PNG, XYZ or BMP by its
    // content). An empty name leaves the sheet cleared. Errors reach the
    // caller only when RaiseErrors is set.
    void LoadFromFile(const std::string& fileName, TPoint origin, bool raiseErrors);
    void LoadFromFile(const std::string& fileName, bool raiseErrors);
    // The same for a picture file held in memory, such as a built-in resource.
    void LoadFromStream(std::span<const uint8_t> stream, TPoint origin, bool raiseErrors);
    void LoadFromStream(std::span<const uint8_t> stream, bool raiseErrors);
    // A built-in picture that is always XYZ (the title logo).
    void LoadFromXyzResource(std::span<const uint8_t> resource, bool raiseErrors);

    // Flips every row left to right.
    void Mirror();
    // Whether two equally sized rectangles of this sheet hold the same pixels.
    bool SameRect(const TRect& a, const TRect& b) const;
    // Every pixel of Rect is index 0 / none is.
    bool IsBlank(const TRect& rect) const;
    bool IsSolid(const TRect& rect) const;
    void FillRect(const TRect& rect, uint8_t index);
    // Copies indices from another sheet, clipped to both; a transparent
    // source leaves index 0 out. No colour processing.
    void Draw(int x, int y, const TAuroraSheet& source, const TRect& sourceRect);

    TPalette Palette{};
    // Index 0 is never drawn.
    bool Transparent = false;
    // 255 or more is opaque; below that the sheet is blended onto the board.
    int Opacity = 255;
    // Loading a picture resizes the sheet to it first.
    bool AutoSize = false;
    // 0 black, 100 unchanged, 200 white: the brightness of the board the
    // sheet was last drawn on.
    int Brightness() const { return FBrightness; }
    // Takes over a board's brightness before drawing on it, rebuilding the
    // table when it differs: a board fade costs one rebuild per sheet.
    void SyncBrightness(int brightness) const;
    TAuroraColorControl ColorControl1;
    TAuroraColorControl ColorControl2;

private:
    void CopySettings(const TAuroraSheet& other);
    template <typename TLoader>
    void LoadWith(TLoader load, TPoint origin, bool raiseErrors);
    // The part of Rect inside the sheet; Test on each of its pixels.
    template <typename TTest>
    bool AllPixels(const TRect& rect, TTest test) const;

    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint8_t> FPixels;
    // The colour table and the brightness it was built for are a cache
    // that drawing keeps current.
    mutable int FBrightness = 100;
    mutable std::array<uint16_t, 256> FColorTable{};
};

} // namespace tarnwell
