#pragma once

#include "graphics/Picture.h"

#include <cstdint>
#include <span>

namespace tarnwell {

// Windows bitmap files. 1-, 4- and 8-bit palette bitmaps (uncompressed, RLE4,
// RLE8) become 8-bit pictures with their palette; 16-, 24- and 32-bit ones
// (plain or with bit-field masks) become truecolour pictures.
class TAuroraBmp : public TPicture {
public:
    // Reads a whole BMP file. Raises EInvalidGraphic "Invalid BMP Image" for a
    // damaged file and "Unsupported BMP Image" for a kind outside the above.
    void LoadFromStream(std::span<const uint8_t> stream);
};

} // namespace tarnwell
