#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/PcmSound.h"

namespace tarnwell::platform {

// Decodes a whole wave file (PCM, ADPCM and the other encodings libsndfile
// reads; also OGG, FLAC and MP3 music) into stereo frames. Mono is doubled;
// of more channels the first two are kept. `name` only labels errors.
// Throws EAudioError naming the file when the bytes are not a sound it knows.
std::shared_ptr<const TPcmSound> DecodeWave(std::span<const uint8_t> bytes, const std::string& name);

} // namespace tarnwell::platform
