#pragma once

#include "graphics/AuroraSheet.h"

#include <cstdint>

namespace tarnwell {

// Puts one sheet pixel on the board by the rules every sheet drawing shares:
// a transparent sheet never draws index 0; opacity 255 or more writes the
// colour; below that each 5-6-5 channel becomes
// (source * a + board * (257 - a)) >> 8 with a = opacity + 1, so opacity 0
// leaves the board as it was. The two flags are compile-time so the inner
// loops carry no tests they do not need.
template <bool Transparent, bool Blend>
struct TSheetPen {
    const uint16_t* Table;
    uint64_t Source;
    uint64_t Board;

    void operator()(uint16_t& target, uint8_t index) const
    {
        if (Transparent && index == 0)
            return;
        if constexpr (Blend)
            target = Join((Spread(Table[index]) * Source + Spread(target) * Board) >> 8);
        else
            target = Table[index];
    }

    // The channels 16 bits apart, so one multiplication weighs all three
    // (at most 63 * 257 per channel) without their carries meeting.
    static uint64_t Spread(uint16_t color)
    {
        return (color & 0x1Fu) | static_cast<uint64_t>(color >> 5 & 0x3F) << 16 |
               static_cast<uint64_t>(color >> 11) << 32;
    }
    static uint16_t Join(uint64_t lanes)
    {
        return static_cast<uint16_t>((lanes & 0x1F) | (lanes >> 16 & 0x3F) << 5 | (lanes >> 32 & 0x1F) << 11);
    }
};

// Calls Paint with the pen that fits a sheet's table, transparency and
// opacity; not at all when the sheet is fully see-through (opacity 0, or
// below, where the weights would no longer add up).
template <typename TPaint>
void WithPen(const uint16_t* table, bool transparent, int opacity, TPaint paint)
{
    if (opacity <= 0)
        return;
    if (opacity >= 255) {
        if (transparent)
            paint(TSheetPen<true, false>{table, 0, 0});
        else
            paint(TSheetPen<false, false>{table, 0, 0});
        return;
    }
    const uint64_t a = static_cast<uint64_t>(opacity) + 1;
    if (transparent)
        paint(TSheetPen<true, true>{table, a, 257 - a});
    else
        paint(TSheetPen<false, true>{table, a, 257 - a});
}

template <typename TPaint>
void WithSheetPen(const TAuroraSheet& sheet, TPaint paint)
{
    WithPen(sheet.ColorTable().data(), sheet.Transparent, sheet.Opacity, paint);
}

} // namespace tarnwell
