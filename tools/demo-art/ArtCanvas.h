#pragma once

#include "graphics/Picture.h"

#include <cstdint>
#include <string>

namespace tarnwell::demoart {

struct TRgb {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

// An 8-bit picture being painted: palette entries are set by index, shapes
// are filled with an index, and the result is written as PNG.
class TArtCanvas {
public:
    TArtCanvas(int width, int height);

    void SetColor(int index, TRgb color);
    // Entries first .. first + count - 1 blend evenly from `from` to `to`.
    void SetRamp(int first, int count, TRgb from, TRgb to);

    void Put(int x, int y, uint8_t index);
    uint8_t At(int x, int y) const;
    void FillRect(int x, int y, int width, int height, uint8_t index);
    // The one-pixel outline of the rectangle.
    void FrameRect(int x, int y, int width, int height, uint8_t index);
    void FillEllipse(int centreX, int centreY, int radiusX, int radiusY, uint8_t index);

    const TPicture& Picture() const { return FPicture; }
    // Creates the folder if need be; throws std::runtime_error on failure.
    void SavePng(const std::string& path) const;

private:
    TPicture FPicture;
};

} // namespace tarnwell::demoart
