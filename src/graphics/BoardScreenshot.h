#pragma once

#include "graphics/AuroraBoard.h"
#include "graphics/Picture.h"

#include <string>

namespace tarnwell {

// The board as a truecolour picture: each 5-6-5 channel widened to 8 bits by
// repeating its top bits, (c << 3) | (c >> 2) and (c << 2) | (c >> 4).
// With a scale above 1 each board pixel becomes a square of that many
// pixels a side, as the screen shows it sharp.
TPicture BoardToPicture(const TAuroraBoard& board, int scale = 1);

// Writes the board as a 24-bit PNG, the same bytes for the same board. The
// file is written beside Path under a temporary name and renamed into place,
// so a reader never sees half a picture. Failures raise EFileError naming Path.
void SaveBoardAsPng(const TAuroraBoard& board, const std::string& path, int scale = 1);

} // namespace tarnwell
