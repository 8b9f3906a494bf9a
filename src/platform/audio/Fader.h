#pragma once

#include <cstddef>

namespace tarnwell::platform {

// The music's fade level, 0 silent to 1 full, gliding linearly over a
// number of sample frames.
class TFader {
public:
    // From silence up to full level.
    void FadeIn(size_t frames) { Start(0.0f, 1.0f, frames); }
    // From wherever the level is down to silence.
    void FadeOut(size_t frames) { Start(FLevel, 0.0f, frames); }
    void Full() { Start(1.0f, 1.0f, 0); }

    float Level() const { return FLevel; }
    // True once a fade-out has reached silence.
    bool FadedOut() const { return FTarget == 0.0f && FLevel == 0.0f; }

    void Advance(size_t frames)
    {
        if (frames >= FLeft) {
            FLevel = FTarget;
            FLeft = 0;
            return;
        }
        FLevel += (FTarget - FLevel) * static_cast<float>(frames) / static_cast<float>(FLeft);
        FLeft -= frames;
    }

private:
    void Start(float from, float to, size_t frames)
    {
        FLevel = frames == 0 ? to : from;
        FTarget = to;
        FLeft = frames;
    }

    float FLevel = 1.0f;
    float FTarget = 1.0f;
    size_t FLeft = 0;
};

} // namespace tarnwell::platform
