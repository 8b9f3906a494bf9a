#pragma once

#include "graphics/Picture.h"

#include <cstdint>
#include <span>
#include <string>

namespace tarnwell {

// Reads a picture held in memory with the reader its first bytes select:
// 0x89 "PNG" for PNG, "XYZ1" for XYZ, anything else for BMP; the file's
// extension plays no part. An empty result raises EInvalidGraphic
// "Invalid Bitmap Image.".
void LoadPictureStream(TPicture& picture, std::span<const uint8_t> stream);

// The same for a file of at most the picture limit. A file that cannot be
// read raises EFileError, a damaged picture EInvalidGraphic; both messages
// name the file.
void LoadPictureFile(TPicture& picture, const std::string& fileName);

} // namespace tarnwell
