#pragma once

#include <algorithm>
#include <cstddef>

namespace tarnwell::platform {

// The gains of the two channels for a volume and a balance.
struct TStereoGain {
    float Left = 1;
    float Right = 1;

    // Volume 0..100 percent. Balance 0 is the left side only, 50 the centre
    // at full level on both sides, 100 the right side only: moving off the
    // centre lowers the far side and leaves the near one.
    static TStereoGain FromVolumeBalance(int volume, int balance)
    {
        const float level = std::clamp(volume, 0, 100) / 100.0f;
        const int b = std::clamp(balance, 0, 100);
        return {level * std::min(1.0f, (100 - b) / 50.0f), level * std::min(1.0f, b / 50.0f)};
    }

    TStereoGain operator*(float factor) const { return {Left * factor, Right * factor}; }
};

// Adds `frames` interleaved stereo frames of `source` to `target`, moving
// the gain linearly from `from` to `to` across them so that volume changes
// and fades never click.
inline void AddWithGain(float* target, const float* source, size_t frames, TStereoGain from, TStereoGain to)
{
    if (frames == 0)
        return;
    const float stepLeft = (to.Left - from.Left) / frames;
    const float stepRight = (to.Right - from.Right) / frames;
    for (size_t i = 0; i < frames; ++i) {
        target[2 * i] += source[2 * i] * (from.Left + stepLeft * i);
        target[2 * i + 1] += source[2 * i + 1] * (from.Right + stepRight * i);
    }
}

} // namespace tarnwell::platform
