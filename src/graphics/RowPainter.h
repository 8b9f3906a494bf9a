#pragma once

#include <cstdint>

namespace tarnwell {

class TAuroraSheet;

// Paints rows of one sheet onto rows of the board by the sheet's rules
// (transparency, opacity, colour table; see TSheetPen). Built once per
// drawing call, after the sheet has taken over the board's brightness. Where
// the processor has byte permutes (AVX-512 VBMI), 64 pixels go through the
// table at a time; elsewhere one by one, with the same result.
class TRowPainter {
public:
    explicit TRowPainter(const TAuroraSheet& sheet);

    void Paint(const uint8_t* indices, uint16_t* target, int count) const;
    // The one-by-one path, whatever the processor; tests hold the fast path to it.
    void PaintPortable(const uint8_t* indices, uint16_t* target, int count) const;
    static bool HasVectorPath();

private:
    const uint16_t* Table;
    bool Transparent;
    int Opacity;
    // The colour table split into low and high bytes for the byte permutes;
    // filled only where they exist.
    alignas(64) uint8_t Low[256];
    alignas(64) uint8_t High[256];
};

} // namespace tarnwell
