#pragma once

#include <cstdint>

namespace tarnwell {

class TAuroraSheet;

// Paints rows of one sheet onto rows of the board by the sheet's rules
// (transparency, opacity, colour table; see TSheetPen). Built once per
// drawing call, after the sheet has taken over the board's brightness. Where
// the processor has byte permutes (AVX-512 VBMI), 64 pixels go through the
// table at a time. Elsewhere the look-up is one by one, but the rest (the
// transparency test and the blending) takes 8 pixels a step with SSE2 or
// NEON. Every path gives the same pixels; setting TARNWELL_PORTABLE_DRAW in
// the environment makes drawing take the one-by-one path alone.
class TRowPainter {
public:
    enum class TPath { Portable, Sse2, Neon, Vbmi };

    explicit TRowPainter(const TAuroraSheet& sheet);

    // By the path chosen at start.
    void Paint(const uint8_t* indices, uint16_t* target, int count) const;
    // By a path this processor can run.
    void PaintWith(TPath path, const uint8_t* indices, uint16_t* target, int count) const;
    void PaintPortable(const uint8_t* indices, uint16_t* target, int count) const;

    static bool CanRun(TPath path);
    // The fastest path this processor can run, unless the environment asks for the portable one.
    static TPath ChosenPath();
    static const char* PathName(TPath path);

private:
    void PaintLanes(TPath path, const uint8_t* indices, uint16_t* target, int count) const;

    const uint16_t* Table;
    bool Transparent;
    int Opacity;
    // The colour table split into low and high bytes for the byte permutes;
    // filled only where they exist.
    alignas(64) uint8_t Low[256];
    alignas(64) uint8_t High[256];
};

} // namespace tarnwell
