#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwell {

// The 16-bit 5-6-5 picture every scene composes its frame on.
class TAuroraBoard {
public:
    TAuroraBoard() = default;
    TAuroraBoard(int width, int height) { SetSize(width, height); }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Reallocates when the size differs, then clears.
    void SetSize(int width, int height);
    // Every pixel black.
    void Clear();

    uint16_t* ScanLine(int y) { return Pixels.data() + static_cast<size_t>(y) * FWidth; }
    const uint16_t* ScanLine(int y) const { return Pixels.data() + static_cast<size_t>(y) * FWidth; }

    // 0 black, 100 unchanged, 200 white; scene fades move it.
    int Brightness = 100;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint16_t> Pixels;
};

} // namespace tarnwell
