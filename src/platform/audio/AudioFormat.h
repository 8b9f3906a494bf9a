#pragma once

#include <cstddef>

namespace tarnwell::platform {

// The mixer's one format: every decoder, the synthesiser and the movie audio
// deliver interleaved stereo float frames at this rate, so voices add up
// without further conversion.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// The game runs at 60 frames per second and 44100 divides evenly, so offline
// mixing advances exactly this many sample frames per game frame.
inline constexpr std::size_t kFramesPerGameFrame = kMixRate / 60;

} // namespace tarnwell::platform
