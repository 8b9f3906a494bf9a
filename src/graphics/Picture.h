#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tarnwell {

// One palette colour, 8 bits per channel; the spare byte keeps entries four
// bytes wide like the palettes stored in bitmap files.
struct TPaletteEntry {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Spare = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

using TPalette = std::array<TPaletteEntry, 256>;

enum class TPixelFormat { pf8bit, pf24bit };

// A decoded picture file: either 8-bit palette indices with a 256-entry palette
// (the only kind a sheet accepts) or 24-bit truecolour stored red, green, blue.
// Rows are top row first with no padding.
class TPicture {
public:
    // Larger sides than this are refused before anything is allocated.
    static constexpr int MaxSide = 16384;

    // Reallocates zeroed pixels; a side outside 0..MaxSide raises EInvalidGraphic.
    void SetSize(int width, int height, TPixelFormat format);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TPixelFormat PixelFormat() const { return FFormat; }
    int BitsPerPixel() const { return FFormat == TPixelFormat::pf8bit ? 8 : 24; }
    int BytesPerPixel() const { return BitsPerPixel() / 8; }
    size_t RowBytes() const { return static_cast<size_t>(FWidth) * BytesPerPixel(); }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    uint8_t* ScanLine(int y) { return FPixels.data() + y * RowBytes(); }
    const uint8_t* ScanLine(int y) const { return FPixels.data() + y * RowBytes(); }
    std::span<uint8_t> Pixels() { return FPixels; }
    std::span<const uint8_t> Pixels() const { return FPixels; }

    TPalette Palette{};

    friend bool operator==(const TPicture&, const TPicture&) = default;

private:
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FFormat = TPixelFormat::pf8bit;
    std::vector<uint8_t> FPixels;
};

// zlib cannot inflate more than about 1032 bytes out of one byte of input, so a
// picture needing more than that (plus a little slack for headers) cannot be
// the honest content of the file; the same bound is applied to run-length
// coded bitmaps. Raises EInvalidGraphic "<format> Image too large".
void RequireJustifiedSize(std::string_view format, int width, int height, int bytesPerPixel, size_t inputBytes);

} // namespace tarnwell
