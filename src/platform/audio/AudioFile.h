#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell::platform {

// The whole content of a music or sound file. Decoders work on bytes in
// memory so that garbage can never make them read past what exists.
// Throws EAudioError naming the path when the file cannot be read.
std::vector<uint8_t> ReadAudioFile(const std::string& path);

} // namespace tarnwell::platform
