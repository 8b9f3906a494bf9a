/*
 * Draws the start-up logo in code and hands it out as an encoded image. LogoPicture fills the
 * palette and then picks a colour index for each pixel, asking OnLetter whether it lies on a
 * letter, in a shadow or on the background. LogoResource encodes that picture once and keeps the
 * bytes for later calls.
 */
#include "game/Logo.h"

#include "graphics/AuroraXyz.h"

#include <array>
#include <string_view>
#include <vector>

namespace tarnwell {

namespace {

constexpr int Width = 320;
constexpr int Height = 240;

// Palette: 0..63 the background gradient, 64..95 the letters' gold from
// top to bottom, 96 their dark outline.
constexpr int GradientFirst = 0;
constexpr int GradientCount = 64;
constexpr int GoldFirst = 64;
constexpr int GoldCount = 32;
constexpr uint8_t Outline = 96;

// Letters of 5 x 7 cells, one string per row, '#' lit.
struct TGlyph {
    char Letter;
    std::array<std::string_view, 7> Rows;
};
constexpr std::array<TGlyph, 7> Glyphs{{
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
}};
constexpr std::string_view Name = "TARNWELL";
constexpr int Cell = 6;           // pixels per glyph cell
constexpr int Advance = 6 * Cell; // five cells and a gap
// Eight letters advance 288 pixels, but the last one needs no gap, so a cell is added back: (320 -
// 288 + 6) / 2 = 19, leaving 19 pixels on both sides.
constexpr int TextLeft = (Width - static_cast<int>(Name.size()) * Advance + Cell) / 2;
constexpr int TextTop = (Height - 7 * Cell) / 2;

const TGlyph* FindGlyph(char letter)
{
    for (const TGlyph& glyph : Glyphs)
        if (glyph.Letter == letter)
            return &glyph;
    return nullptr;
}

bool Lit(char letter, int column, int row)
{
    const TGlyph* glyph = FindGlyph(letter);
    // A letter without a glyph counts as unlit, and so does column 5, the gap between letters.
    return glyph && column >= 0 && column < 5 && row >= 0 && row < 7 && glyph->Rows[row][column] == '#';
}

// Whether screen pixel (x, y) lies on a letter.
bool OnLetter(int x, int y)
{
    const int rx = x - TextLeft;
    const int ry = y - TextTop;
    // Negative offsets must go before the division, which rounds toward zero: -1 / 36 is 0 and
    // would count as part of the first letter.
    if (rx < 0 || ry < 0)
        return false;
    const int letter = rx / Advance;
    if (letter >= static_cast<int>(Name.size()))
        return false;
    // For x = 60, rx is 41: letter 1, remainder 5, column 0. Rows below the letters are refused by
    // Lit.
    return Lit(Name[letter], rx % Advance / Cell, ry / Cell);
}

void FillPalette(TPalette& palette)
{
    // Runs from (4, 8, 40) to (19, 39, 166), and the gold below from (255, 236, 150) to (255, 143,
    // 26), all within a byte.
    for (int i = 0; i < GradientCount; ++i)
        palette[GradientFirst + i] = {static_cast<uint8_t>(4 + i / 4), static_cast<uint8_t>(8 + i / 2),
                                      static_cast<uint8_t>(40 + i * 2), 0};
    for (int i = 0; i < GoldCount; ++i)
        palette[GoldFirst + i] = {255, static_cast<uint8_t>(236 - 3 * i), static_cast<uint8_t>(150 - 4 * i), 0};
    palette[Outline] = {24, 12, 8, 0};
}

} // namespace

TPicture LogoPicture()
{
    TPicture picture;
    picture.SetSize(Width, Height, TPixelFormat::pf8bit);
    FillPalette(picture.Palette);
    for (int y = 0; y < Height; ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < Width; ++x) {
            // The letter is tested first so that it covers its neighbour's shadow. Its 42 rows
            // spread over the 32 golds: y = 99 gives index 64 and y = 140 gives 95. The background
            // likewise runs from index 0 at the top to 63 at y = 239.
            if (OnLetter(x, y))
                row[x] = static_cast<uint8_t>(GoldFirst + (y - TextTop) * GoldCount / (7 * Cell));
            else if (OnLetter(x - 2, y - 2))
                row[x] = Outline; // the letters' shadow, down and to the right
            else
                row[x] = static_cast<uint8_t>(GradientFirst + (GradientCount - 1) * y / (Height - 1));
        }
    }
    return picture;
}

std::span<const uint8_t> LogoResource()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::vector<uint8_t> resource = [] {
        TAuroraXyz xyz;
        static_cast<TPicture&>(xyz) = LogoPicture();
        std::vector<uint8_t> bytes;
        xyz.SaveToStream(bytes);
        return bytes;
    }();
    return resource;
}

} // namespace tarnwell
