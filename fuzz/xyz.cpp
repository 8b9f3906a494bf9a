// Any bytes into the XYZ reader: a clean error or a picture that the writer
// and the reader carry through unchanged.

#include "core/Errors.h"
#include "graphics/AuroraXyz.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tarnwell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAuroraXyz xyz;
    try {
        xyz.LoadFromStream({data, size});
    } catch (const EGameError&) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    xyz.SaveToStream(bytes);
    TAuroraXyz back;
    back.LoadFromStream(bytes);
    if (!(static_cast<const TPicture&>(back) == static_cast<const TPicture&>(xyz)))
        __builtin_trap();
    return 0;
}
