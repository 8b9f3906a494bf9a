/*
 * Draws text by decoding it to UTF-32, rasterizing one glyph per character and writing its lit
 * pixels into the board's 16-bit rows.
 */
#include "graphics/AuroraCanvas.h"

#include "platform/FontRasterizer.h"
#include "platform/TextEncoding.h"

namespace tarnwell {

TAuroraCanvas::TAuroraCanvas(TAuroraBoard& board, platform::TFontRasterizer& font,
                             const platform::TTextEncoding& encoding)
    : Board(board), Font(font), FEncoding(encoding)
{
}

void TAuroraCanvas::TextOut(int x, int y, std::string_view text)
{
    // Only x moves, so a newline in the text does not start a new line.
    for (char32_t character : FEncoding.ToUtf32(text))
        x += DrawCharacter(x, y, character);
}

int TAuroraCanvas::DrawCharacter(int x, int y, char32_t character)
{
    const platform::TGlyphMask& glyph = Font.Render(character);
    const uint16_t color = Board.PixelColor(FontColor);
    for (int row = 0; row < glyph.Height; ++row) {
        const int boardY = y + row;
        // ScanLine checks no bounds, so the row is tested before its pointer is taken.
        if (boardY < 0 || boardY >= Board.Height())
            continue;
        uint16_t* line = Board.ScanLine(boardY);
        for (int column = 0; column < glyph.Width; ++column) {
            const int boardX = x + column;
            if (boardX >= 0 && boardX < Board.Width() && glyph.Lit(column, row))
                line[boardX] = color;
        }
    }
    // Clipped glyphs advance too, so text starting left of the board enters in place.
    return glyph.Advance;
}

} // namespace tarnwell
