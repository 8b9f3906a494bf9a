#include "graphics/PngFilter.h"

#include <cstdlib>
#include <cstring>

namespace tarnwell {

namespace {

enum : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// The predictor nearest to left + above - upperLeft, ties going to left,
// then above, then upper left.
inline uint8_t Paeth(int left, int above, int upperLeft)
{
    const int toLeft = std::abs(above - upperLeft);
    const int toAbove = std::abs(left - upperLeft);
    const int toUpperLeft = std::abs(left + above - 2 * upperLeft);
    if (toLeft <= toAbove && toLeft <= toUpperLeft)
        return static_cast<uint8_t>(left);
    return static_cast<uint8_t>(toAbove <= toUpperLeft ? above : upperLeft);
}

// The left neighbour is a compile-time distance so the sequential filters
// compile to tight loops for both pixel sizes.
template <int Bpp>
void Unfilter(uint8_t filter, const uint8_t* in, const uint8_t* above, uint8_t* out, size_t n)
{
    const size_t first = n < Bpp ? n : Bpp;
    switch (filter) {
    case kSub:
        std::memcpy(out, in, first);
        for (size_t i = Bpp; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + out[i - Bpp]);
        break;
    case kUp:
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + above[i]);
        break;
    case kAverage:
        for (size_t i = 0; i < first; ++i)
            out[i] = static_cast<uint8_t>(in[i] + above[i] / 2);
        for (size_t i = Bpp; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + (out[i - Bpp] + above[i]) / 2);
        break;
    case kPaeth:
        // With no left neighbour the predictor is always the byte above.
        for (size_t i = 0; i < first; ++i)
            out[i] = static_cast<uint8_t>(in[i] + above[i]);
        for (size_t i = Bpp; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + Paeth(out[i - Bpp], above[i], above[i - Bpp]));
        break;
    case kNone:
    default: std::memcpy(out, in, n); break;
    }
}

} // namespace

void UnfilterPngRow(uint8_t filter, const uint8_t* filtered, const uint8_t* above, uint8_t* row, size_t length,
                    int bytesPerPixel)
{
    if (length == 0)
        return; // a picture of width 0 has no row memory at all
    if (bytesPerPixel == 3)
        Unfilter<3>(filter, filtered, above, row, length);
    else
        Unfilter<1>(filter, filtered, above, row, length);
}

} // namespace tarnwell
