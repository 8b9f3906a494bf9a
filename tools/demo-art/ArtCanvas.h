#pragma once

#include "graphics/Picture.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tarnwell::demoart {

struct TRgb {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

// One line of a palette table.
struct TPaletteEntry {
    int Index;
    TRgb Color;
};

// An 8-bit picture being painted: palette entries are set by index, shapes
// are filled with an index, and the result is written as PNG.
class TArtCanvas {
public:
    TArtCanvas(int width, int height);

    void SetColor(int index, TRgb color);
    void SetColors(std::initializer_list<TPaletteEntry> entries);
    // Entries first .. first + count - 1 blend evenly from `from` to `to`.
    void SetRamp(int first, int count, TRgb from, TRgb to);

    void Put(int x, int y, uint8_t index);
    uint8_t At(int x, int y) const;
    void FillRect(int x, int y, int width, int height, uint8_t index);
    // The one-pixel outline of the rectangle.
    void FrameRect(int x, int y, int width, int height, uint8_t index);
    void FillEllipse(int centreX, int centreY, int radiusX, int radiusY, uint8_t index);
    // A 16 x 16 tile of `base` strewn with spots of `spot`: places 0, step,
    // 2 step ... below `end` of one fixed scatter, so tiles painted alike
    // join without a seam.
    void Speckle(int x, int y, uint8_t base, uint8_t spot, int step, int end = 16);
    // The head in a 24 x 32 character frame at (x, y) facing `direction`
    // (0 up, 1 right, 2 down, 3 left): a round face under a band of hair,
    // all hair from behind, and eyes towards where it looks.
    void PaintHead(int x, int y, int direction, uint8_t skin, uint8_t hair, uint8_t eye);

    const TPicture& Picture() const { return FPicture; }
    // Creates the folder if need be; throws std::runtime_error on failure.
    void SavePng(const std::string& path) const;

private:
    TPicture FPicture;
};

} // namespace tarnwell::demoart
