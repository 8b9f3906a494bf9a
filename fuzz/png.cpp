// Any bytes into the PNG reader: a clean error or a picture, and a picture
// that our writer turns into bytes the reader gives back unchanged.

#include "core/Errors.h"
#include "graphics/AuroraPng.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tarnwell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAuroraPng png;
    try {
        png.LoadFromStream({data, size});
    } catch (const EGameError&) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    png.SaveToStream(bytes);
    TAuroraPng back;
    back.LoadFromStream(bytes);
    // A truecolour file's palette is not written, so compare what is.
    const bool samePalette = png.PixelFormat() != TPixelFormat::pf8bit || back.Palette == png.Palette;
    if (back.Width() != png.Width() || back.Height() != png.Height() || back.PixelFormat() != png.PixelFormat() ||
        !samePalette ||
        !std::equal(back.Pixels().begin(), back.Pixels().end(), png.Pixels().begin(), png.Pixels().end()))
        __builtin_trap();
    return 0;
}
