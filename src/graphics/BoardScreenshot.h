#pragma once

#include "graphics/AuroraBoard.h"
#include "graphics/Picture.h"

#include <string>

namespace tarnwell {

// The board as a truecolour picture: each 5-6-5 channel widened to 8 bits by
// repeating its top bits, (c << 3) | (c >> 2) and (c << 2) | (c >> 4).
TPicture BoardToPicture(const TAuroraBoard& board);

// Writes the board as a 24-bit PNG, the same bytes for the same board. The
// file is written beside Path under a temporary name and renamed into place,
// so a reader never sees half a picture. Failures raise EFileError naming Path.
void SaveBoardAsPng(const TAuroraBoard& board, const std::string& path);

} // namespace tarnwell
