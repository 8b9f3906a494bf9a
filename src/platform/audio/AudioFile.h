#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileRead.h"

namespace tarnwell::platform {

// The whole content of a music or sound file, within the kind's limit.
// Decoders work on bytes in memory so that garbage can never make them read
// past what exists. Throws EAudioError naming the path when the file cannot
// be read.
std::vector<uint8_t> ReadAudioFile(const std::string& path, const TFileKind& kind);

} // namespace tarnwell::platform
