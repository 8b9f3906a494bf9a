#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnwell {

// Undoes one PNG row filter: Filtered holds the row's bytes after its filter
// byte, Above the previous unfiltered row (all zero for the first row), and
// the result goes to Row. BytesPerPixel is the distance to the left
// neighbour. An unknown filter type copies the bytes unchanged.
void UnfilterPngRow(uint8_t filter, const uint8_t* filtered, const uint8_t* above, uint8_t* row, size_t length,
                    int bytesPerPixel);

} // namespace tarnwell
