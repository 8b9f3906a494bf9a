#pragma once

#include "platform/FileRead.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

// Any file the tools and tests read whole.
inline constexpr platform::TFileKind DataFileKind{"data", 256 * platform::kMegabyte};

// The whole file in memory, refused unread when it is no regular file or is
// larger than the kind allows; EFileError naming the path and the reason.
std::vector<uint8_t> ReadFileBytes(const std::string& path, const platform::TFileKind& kind = DataFileKind);

} // namespace tarnwell
