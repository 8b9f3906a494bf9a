#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnwell::platform {

// The one piece of music the mixer plays: a MIDI song or a wave file. Both
// play on forever, repeating from their loop point, until stopped.
class TMusicStream {
public:
    virtual ~TMusicStream() = default;

    // Writes exactly `frames` interleaved stereo frames.
    virtual void Render(float* stereo, size_t frames) = 0;
    // Percent: MIDI scales its clock, waves are resampled.
    virtual void SetTempo(int tempo) = 0;
    // Set once the music has played through and started over.
    virtual bool Looped() const = 0;
    // The MIDI position in ticks; 0 for wave music.
    virtual uint32_t Tick() const = 0;
    virtual bool IsWave() const = 0;
};

} // namespace tarnwell::platform
