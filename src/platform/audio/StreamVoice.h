#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>

namespace tarnwell::platform {

// Audio that arrives while it plays, such as a movie's sound track: the
// decoder queues frames at the mix rate and the mixer drains them. When the
// queue runs dry the voice is silent until more arrives. A paused voice
// keeps its queue, so the sound resumes where the pictures do.
class TStreamVoice {
public:
    void Queue(const float* stereo, size_t frames) { FSamples.insert(FSamples.end(), stereo, stereo + 2 * frames); }
    size_t QueuedFrames() const { return FSamples.size() / 2; }
    void Clear() { FSamples.clear(); }
    void SetPaused(bool paused) { FPaused = paused; }

    // Adds up to `frames` queued frames to `target`.
    void MixInto(float* target, size_t frames)
    {
        if (FPaused)
            return;
        const size_t n = std::min(frames * 2, FSamples.size());
        for (size_t i = 0; i < n; ++i)
            target[i] += FSamples[i];
        FSamples.erase(FSamples.begin(), FSamples.begin() + static_cast<std::ptrdiff_t>(n));
    }

private:
    std::deque<float> FSamples;
    bool FPaused = false;
};

} // namespace tarnwell::platform
