#include "platform/audio/WaveMusic.h"

#include <cstring>

namespace tarnwell::platform {

void TWaveMusic::Render(float* stereo, size_t frames)
{
    // Only an empty file runs out; the rest of the block is silence.
    const size_t written = FPlayer.Render(stereo, frames);
    std::memset(stereo + 2 * written, 0, (frames - written) * 2 * sizeof(float));
}

} // namespace tarnwell::platform
