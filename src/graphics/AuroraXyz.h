#pragma once

#include "graphics/Picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tarnwell {

// The engine's own picture format: "XYZ1", 16-bit width and height, then one
// zlib stream holding a 256-colour palette and the 8-bit pixels.
class TAuroraXyz : public TPicture {
public:
    // Reads a whole XYZ file. Wrong magic raises EInvalidGraphic "Invalid XYZ
    // Image"; a stream zlib refuses raises "Zlib Error". A stream that ends
    // early is accepted: the pixels it does not reach stay index 0.
    void LoadFromStream(std::span<const uint8_t> stream);
    // Appends this picture as an XYZ file. Only 8-bit pictures of at most
    // 65535 x 65535 can be written.
    void SaveToStream(std::vector<uint8_t>& stream) const;
};

} // namespace tarnwell
