#pragma once

#include <cstddef>
#include <memory>

#include "platform/audio/PcmSound.h"

namespace tarnwell::platform {

// How a player resamples: music, one long and prominent stream, through a
// band-limited filter; sound effects, up to dozens at once, already at the
// mix rate and only ever changed in tempo, by interpolation at a tenth of
// the cost.
enum class TResampling { Filtered, Interpolated };

// Reads a decoded sound out at the mix rate and a tempo: 100 plays it as it
// is, 150 one and a half times as fast and higher, 50 half as fast and
// lower, the way tape speed changes. A sound at the mix rate and tempo 100
// is copied; anything else goes through libsamplerate.
class TPcmPlayer {
public:
    TPcmPlayer(std::shared_ptr<const TPcmSound> sound, bool loop, TResampling resampling);
    ~TPcmPlayer();
    TPcmPlayer(const TPcmPlayer&) = delete;
    TPcmPlayer& operator=(const TPcmPlayer&) = delete;

    // Percent; callers clamp it to the range they allow.
    void SetTempo(int tempo);

    // Writes up to `frames` interleaved stereo frames and answers how many;
    // fewer only when a sound that does not loop has ended.
    size_t Render(float* stereo, size_t frames);

    bool Finished() const { return FFinished; }
    // Set once a looping sound has wrapped around to its start.
    bool Looped() const { return FLooped; }

private:
    struct TResampler;

    size_t Copy(float* stereo, size_t frames);
    size_t Resample(float* stereo, size_t frames);
    static long FeedResampler(void* player, float** data);
    double Ratio() const;

    std::shared_ptr<const TPcmSound> FSound;
    bool FLoop;
    TResampling FResampling;
    int FTempo = 100;
    size_t FPosition = 0;
    bool FFinished = false;
    bool FLooped = false;
    std::unique_ptr<TResampler> FResampler;
};

} // namespace tarnwell::platform
