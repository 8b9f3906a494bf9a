#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/PcmSound.h"

namespace tarnwell::platform {

// Decoded sounds are held whole in memory, and a few kilobytes of FLAC can
// hold hours of silence, so decoding stops after this many seconds: two
// minutes of a sound effect and eight of music. Real games' effects last
// seconds and their wave music a few minutes. Above 48 kHz the limit shrinks
// with the rate, so no sound takes more than 46 MB and no music 184 MB.
inline constexpr int kMaxSoundSeconds = 2 * 60;
inline constexpr int kMaxMusicSeconds = 8 * 60;
inline constexpr int kLimitRate = 48000;

// The most frames kept of a sound at `rate` under a limit of `maxSeconds`.
inline size_t MaxDecodedFrames(int rate, int maxSeconds)
{
    return static_cast<size_t>(maxSeconds) * static_cast<size_t>(rate < kLimitRate ? rate : kLimitRate);
}

// Decodes a wave file (PCM, ADPCM and the other encodings libsndfile reads;
// also OGG, FLAC and MP3 music) into stereo frames, at most `maxSeconds` of
// them (the sound is then marked Shortened). Mono is doubled; of more
// channels the first two are kept. `name` only labels errors. Throws
// EAudioError naming the file when the bytes are not a sound it knows.
std::shared_ptr<const TPcmSound> DecodeWave(std::span<const uint8_t> bytes, const std::string& name,
                                            int maxSeconds = kMaxSoundSeconds);

} // namespace tarnwell::platform
