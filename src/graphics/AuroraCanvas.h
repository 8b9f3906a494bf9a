#pragma once

#include "graphics/AuroraBoard.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwell {

namespace platform {
class TFontRasterizer;
class TTextEncoding;
} // namespace platform

// The text canvas of a board: draws game text (bytes in the game's encoding)
// straight into the board's 5-6-5 pixels with the 12-pixel glyph font, on a
// transparent background. The colour reaches the board as its FillRect
// colours do, through the board's brightness.
//
// The game asks for faces by their Windows names ("MS Gothic" before a font
// choice, "Fernhollow" after one). Those faces are not installed here; the
// name is kept, and every name draws with the player's configured face.
class TAuroraCanvas {
public:
    TAuroraCanvas(TAuroraBoard& board, platform::TFontRasterizer& font, const platform::TTextEncoding& encoding);

    std::string FontName = "MS Gothic";
    uint32_t FontColor = 0xFFFFFF; // 24-bit RGB

    // Draws the text with the line's top-left at (X, Y), clipped to the board;
    // the pen moves by each glyph's own advance (6 or 12 pixels).
    void TextOut(int x, int y, std::string_view text);

    // The same for one already decoded character; answers its advance.
    int DrawCharacter(int x, int y, char32_t character);

    const platform::TTextEncoding& Encoding() const { return FEncoding; }

private:
    TAuroraBoard& Board;
    platform::TFontRasterizer& Font;
    const platform::TTextEncoding& FEncoding;
};

} // namespace tarnwell
