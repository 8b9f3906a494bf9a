/*
 * Paints indexed shapes into one 8-bit picture and writes it out as PNG. The shape methods all end
 * in Put, which drops pixels outside the picture, so a shape may hang over an edge without the
 * caller clipping it. Palette setters leave the pixels alone, so colours can be set before or
 * after painting. Where shapes overlap, the later one wins.
 */
#include "ArtCanvas.h"

#include "graphics/AuroraPng.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tarnwell::demoart {

TArtCanvas::TArtCanvas(int width, int height)
{
    FPicture.SetSize(width, height, TPixelFormat::pf8bit);
}

void TArtCanvas::SetColor(int index, TRgb color)
{
    FPicture.Palette[index] = {color.Red, color.Green, color.Blue, 0};
}

void TArtCanvas::SetColors(std::initializer_list<TPaletteEntry> entries)
{
    for (const TPaletteEntry& entry : entries)
        SetColor(entry.Index, entry.Color);
}

void TArtCanvas::SetRamp(int first, int count, TRgb from, TRgb to)
{
    // A single entry takes `from`, as count - 1 would divide by zero. Three entries from 0 to 255
    // get 0, 127 and 255.
    auto mix = [count](uint8_t a, uint8_t b, int i) {
        return static_cast<uint8_t>(count < 2 ? a : a + (b - a) * i / (count - 1));
    };
    for (int i = 0; i < count; ++i)
        SetColor(first + i, {mix(from.Red, to.Red, i), mix(from.Green, to.Green, i), mix(from.Blue, to.Blue, i)});
}

void TArtCanvas::Put(int x, int y, uint8_t index)
{
    if (x >= 0 && y >= 0 && x < FPicture.Width() && y < FPicture.Height())
        FPicture.ScanLine(y)[x] = index;
}

// Reads without Put's bounds check, so x and y must lie inside the picture.
uint8_t TArtCanvas::At(int x, int y) const
{
    return FPicture.ScanLine(y)[x];
}

void TArtCanvas::FillRect(int x, int y, int width, int height, uint8_t index)
{
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i)
            Put(i, j, index);
}

void TArtCanvas::FrameRect(int x, int y, int width, int height, uint8_t index)
{
    FillRect(x, y, width, 1, index);
    FillRect(x, y + height - 1, width, 1, index);
    FillRect(x, y, 1, height, index);
    FillRect(x + width - 1, y, 1, height, index);
}

void TArtCanvas::FillEllipse(int centreX, int centreY, int radiusX, int radiusY, uint8_t index)
{
    // The ellipse equation is multiplied out by both squared radii to stay in integers. The bounds
    // are inclusive, so radius 6 spans 13 pixels.
    for (int j = -radiusY; j <= radiusY; ++j)
        for (int i = -radiusX; i <= radiusX; ++i)
            if (i * i * radiusY * radiusY + j * j * radiusX * radiusX <= radiusX * radiusX * radiusY * radiusY)
                Put(centreX + i, centreY + j, index);
}

void TArtCanvas::Speckle(int x, int y, uint8_t base, uint8_t spot, int step, int end)
{
    FillRect(x, y, 16, 16, base);
    // 5 and 7 share no factor with 16, so the 16 possible spots fall in different columns and
    // rows: k = 0 gives (3, 2), k = 1 gives (8, 9). A step of 0 would never end the loop.
    for (int k = 0; k < end; k += step)
        Put(x + (k * 5 + 3) % 16, y + (k * 7 + 2) % 16, spot);
}

void TArtCanvas::PaintHead(int x, int y, int direction, uint8_t skin, uint8_t hair, uint8_t eye)
{
    FillEllipse(x + 12, y + 9, 6, 6, skin);
    FillRect(x + 6, y + 2, 12, 4, hair);
    if (direction == 0)
        FillRect(x + 6, y + 2, 12, 10, hair);
    else if (direction == 2) {
        Put(x + 10, y + 9, eye);
        Put(x + 14, y + 9, eye);
    } else
        Put(x + (direction == 1 ? 15 : 9), y + 9, eye);
}

void TArtCanvas::SavePng(const std::string& path) const
{
    TAuroraPng png;
    static_cast<TPicture&>(png) = FPicture;
    std::vector<uint8_t> bytes;
    png.SaveToStream(bytes);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so this check catches that too.
    if (!file)
        throw std::runtime_error("Cannot write file \"" + path + "\".");
}

} // namespace tarnwell::demoart
