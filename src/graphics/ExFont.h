#pragma once

#include "graphics/Picture.h"

namespace tarnwell {

// The "EXFONT" symbol glyphs that "$A".."$Z" and "$a".."$z" put into text:
// our own artwork, built into the program. 4 rows of 13 glyphs of 12 x 12;
// "A"-"M" fill row 0, "N"-"Z" row 1, "a"-"m" row 2, "n"-"z" row 3.
inline constexpr int ExFontCell = 12;
inline constexpr int ExFontColumns = 13;
inline constexpr int ExFontRows = 4;

// The 156 x 48 8-bit picture: index 0 black background, index 1 white glyph pixels.
TPicture ExFontPicture();

// Position of a letter's glyph (0..51, row-major), or -1 for any other byte.
int ExFontGlyphIndex(char letter);

} // namespace tarnwell
