#pragma once

#include "graphics/Picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tarnwell {

// PNG pictures: 8-bit palette (colour type 3) and 8-bit truecolour (colour
// type 2), not interlaced. Only IHDR, PLTE, IDAT and IEND are interpreted;
// every other chunk, tRNS included, is skipped, and CRCs are not checked.
class TAuroraPng : public TPicture {
public:
    // Reads a whole PNG file. Raises EInvalidGraphic "Invalid PNG Image" for
    // a damaged file, "Unsupported PNG Image" for a kind outside the above.
    void LoadFromStream(std::span<const uint8_t> stream);
    // Appends this picture as a PNG file: palette pictures with all 256
    // entries, truecolour as colour type 2; rows unfiltered, IDAT chunks of
    // 65536 bytes.
    void SaveToStream(std::vector<uint8_t>& stream) const;
};

} // namespace tarnwell
