/*
 * Builds the window skin by filling the palette and then letting four painters fill separate areas
 * of the sheet with its entries. Window parts and icons share rows 0 to 31, the timer and airship
 * shadow take rows 32 to 47, and the text colours rows 48 to 79. As these areas do not overlap,
 * the painters could run in any order, but palette and painters must agree on the index ranges
 * laid out in the enum.
 */
#include "Art.h"

#include <array>

namespace tarnwell::demoart {

namespace {

enum : uint8_t {
    BackgroundFirst = 1, // 32 entries, one per row
    FrameLight = 33,
    FrameMid = 34,
    FrameDark = 35,
    CursorBright = 36,
    CursorMid = 37,
    CursorDim = 38,
    ScreenColor = 40,
    ShadowColor = 41,
    ArrowColor = 42,
    DigitColor = 43,
    ShipShadowColor = 44,
    // Twenty colours take entries 50 to 89, so any new entry must stay clear of that range.
    TextFirst = 50, // two shades per text colour
};

struct TTextColor {
    TRgb Top;
    TRgb Bottom;
};

// 0 normal, 1 system words, 2 warnings, 3 disabled, then the rest of the
// twenty in two brightness rows.
constexpr std::array<TTextColor, 10> TextColors{{
    {{255, 255, 255}, {196, 200, 224}},
    {{168, 208, 255}, {104, 150, 232}},
    {{255, 208, 128}, {232, 150, 64}},
    {{150, 150, 160}, {104, 104, 116}},
    {{168, 255, 168}, {80, 200, 88}},
    {{255, 150, 150}, {224, 72, 72}},
    {{255, 255, 160}, {224, 208, 64}},
    {{224, 168, 255}, {168, 104, 232}},
    {{160, 255, 255}, {64, 200, 216}},
    {{255, 184, 224}, {232, 120, 176}},
}};

// Digits 0..9 of 3 x 5 cells, one string per row.
constexpr std::array<std::array<const char*, 5>, 10> Digits{{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
    {"###", "..#", "..#", "..#", "..#"},
    {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

TRgb Darker(TRgb color)
{
    // The products are computed as int, so 255 * 3 does not wrap and 255 becomes 191.
    return {static_cast<uint8_t>(color.Red * 3 / 4), static_cast<uint8_t>(color.Green * 3 / 4),
            static_cast<uint8_t>(color.Blue * 3 / 4)};
}

void PaintPalette(TArtCanvas& art)
{
    art.SetRamp(BackgroundFirst, 32, {24, 32, 104}, {8, 12, 48});
    art.SetColors({
        {FrameLight, {232, 236, 255}},
        {FrameMid, {136, 148, 208}},
        {FrameDark, {24, 24, 56}},
        {CursorBright, {255, 255, 255}},
        {CursorMid, {176, 192, 255}},
        {CursorDim, {120, 132, 200}},
        {ScreenColor, {0, 0, 16}},
        {ShadowColor, {0, 0, 24}},
        {ArrowColor, {255, 255, 255}},
        {DigitColor, {255, 255, 255}},
        {ShipShadowColor, {16, 16, 16}},
    });
    // Colours 10 to 19 repeat the table's ten at three quarters brightness: c = 13 darkens colour
    // 3 into entries 76 and 77.
    for (int c = 0; c < 20; ++c) {
        const TTextColor& base = TextColors[c % 10];
        const bool dark = c >= 10;
        art.SetColor(TextFirst + 2 * c, dark ? Darker(base.Top) : base.Top);
        art.SetColor(TextFirst + 2 * c + 1, dark ? Darker(base.Bottom) : base.Bottom);
    }
}

void PaintWindowParts(TArtCanvas& art)
{
    for (int y = 0; y < 32; ++y)
        art.FillRect(0, y, 32, 1, static_cast<uint8_t>(BackgroundFirst + y));
    art.FrameRect(32, 0, 32, 32, FrameDark);
    art.FrameRect(33, 1, 30, 30, FrameLight);
    art.FrameRect(34, 2, 28, 28, FrameMid);
    art.FrameRect(64, 0, 32, 32, CursorBright);
    art.FrameRect(65, 1, 30, 30, CursorMid);
    art.FrameRect(96, 0, 32, 32, CursorDim);
    art.FrameRect(97, 1, 30, 30, CursorMid);
    // The scroll arrows sit in the frame's empty middle.
    for (int r = 0; r < 6; ++r) {
        // Row r is 2 + 2r pixels wide, so this arrow widens downwards from its tip at row 9 and
        // points up. The next one has its tip at row 22 and points down.
        art.FillRect(47 - r, 9 + r, 2 + 2 * r, 1, ArrowColor);
        art.FillRect(47 - r, 22 - r, 2 + 2 * r, 1, ArrowColor);
    }
}

void PaintIcons(TArtCanvas& art)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            // The doubled number is what gets wrapped, as * and % bind equally from the left. Cell
            // 11 gives 22 % 20 = 2, entry 52, so cells 10 to 15 reuse colours 0 to 5, and the even
            // offset picks the top shade.
            const auto index = static_cast<uint8_t>(TextFirst + 2 * (row * 4 + column) % 20);
            const int x = 128 + 8 * column;
            const int y = 8 * row;
            // Rows of 2, 4, 6 and then 6, 4, 2 pixels form a diamond with a one-pixel margin in
            // its 8 x 8 cell.
            for (int k = 0; k < 3; ++k)
                art.FillRect(x + 3 - k, y + 1 + k, 2 + 2 * k, 1, index);
            for (int k = 0; k < 3; ++k)
                art.FillRect(x + 1 + k, y + 4 + k, 6 - 2 * k, 1, index);
        }
}

void PaintDigit(TArtCanvas& art, int left, const std::array<const char*, 5>& rows)
{
    // Each '#' becomes a 2 x 2 block, so a digit fills columns left + 1 to left + 6 and the
    // 8-pixel pitch leaves two empty columns between digits.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            if (rows[r][c] == '#')
                art.FillRect(left + 1 + 2 * c, 35 + 2 * r, 2, 2, DigitColor);
}

void PaintTimerAndShadow(TArtCanvas& art)
{
    art.Put(0, 32, ScreenColor);
    art.Put(16, 32, ShadowColor);
    for (int d = 0; d < 10; ++d)
        PaintDigit(art, 32 + 8 * d, Digits[d]);
    art.FillRect(115, 38, 2, 2, DigitColor);
    art.FillRect(115, 42, 2, 2, DigitColor);
    art.FillEllipse(144, 40, 12, 5, ShipShadowColor);
}

void PaintTextColors(TArtCanvas& art)
{
    for (int c = 0; c < 20; ++c) {
        const int x = 16 * (c % 10);
        const int y = 48 + 16 * (c / 10);
        art.FillRect(x, y, 16, 10, static_cast<uint8_t>(TextFirst + 2 * c));
        art.FillRect(x, y + 10, 16, 6, static_cast<uint8_t>(TextFirst + 2 * c + 1));
    }
}

} // namespace

TArtCanvas SystemArt()
{
    TArtCanvas art(160, 80);
    PaintPalette(art);
    PaintWindowParts(art);
    PaintIcons(art);
    PaintTimerAndShadow(art);
    PaintTextColors(art);
    return art;
}

} // namespace tarnwell::demoart
