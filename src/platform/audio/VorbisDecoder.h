#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/PcmSound.h"

namespace tarnwell::platform {

// True when the bytes are an Ogg stream of Vorbis, or a damaged one: any Ogg
// stream whose start names none of the other codecs (Opus, FLAC, Speex).
bool IsOggVorbis(std::span<const uint8_t> bytes);

// Decodes Ogg Vorbis as DecodeWave does the other encodings (stereo frames,
// at most `maxSeconds` of them, Shortened when cut). libvorbisfile frees what it set
// up when a damaged file fails, where libsndfile's Vorbis reader leaks it.
// Throws EAudioError naming the file when the bytes cannot be decoded.
std::shared_ptr<TPcmSound> DecodeVorbis(std::span<const uint8_t> bytes, const std::string& name, int maxSeconds);

} // namespace tarnwell::platform
