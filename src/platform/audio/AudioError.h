#pragma once

#include <stdexcept>

namespace tarnwell::platform {

// A music or sound file could not be read, or the audio output could not be
// opened. The message names the file or the device and what went wrong.
class EAudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tarnwell::platform
