#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace tarnwell::platform {

// A decoded sound held in memory: interleaved stereo float frames at the
// file's own rate. Voices resample it on the fly, so one decoded copy serves
// every tempo.
struct TPcmSound {
    int SampleRate = kMixRate;
    std::vector<float> Samples;
    // Set when the file went on past the decoding limit and was cut there.
    bool Shortened = false;

    std::size_t Frames() const { return Samples.size() / 2; }
};

} // namespace tarnwell::platform
