#pragma once

#include <memory>

#include "platform/audio/PcmSound.h"

namespace tarnwell::platform {

// The sound converted once, in good quality, to the mix rate (the sound
// itself when it is at that rate already). Sound effects go through this
// when they are loaded so that playing them at normal tempo, by far the
// usual case, costs a copy instead of a resampler per voice.
std::shared_ptr<const TPcmSound> ResampleToMixRate(std::shared_ptr<const TPcmSound> sound);

} // namespace tarnwell::platform
