#pragma once

// Pictures the tests paint, written into a test project as PNG files, and
// the board value of a colour.

#include "graphics/AuroraPng.h"

#include "support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell::testing {

constexpr uint16_t Pack565(int r, int g, int b)
{
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

inline void WritePng(const TTempFolder& project, const std::string& name, const TPicture& picture)
{
    TAuroraPng png;
    static_cast<TPicture&>(png) = picture;
    std::vector<uint8_t> bytes;
    png.SaveToStream(bytes);
    project.Write(name, std::string(bytes.begin(), bytes.end()));
}

} // namespace tarnwell::testing
