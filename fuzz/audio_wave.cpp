// Any bytes as a sound file: decoding either fails with the player's error
// or gives a sound that plays to its end at any tempo.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/AudioError.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/PcmResample.h"
#include "platform/audio/WaveDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tarnwell::platform;
    try {
        // Ten seconds reach the length limit's path without making every
        // run decode minutes of sound.
        const auto sound = DecodeWave(std::span(data, size), "fuzz.wav", 10);
        TMixer mixer;
        mixer.PlaySound(ResampleToMixRate(sound), 100, 100, 50);
        mixer.PlaySound(sound, 100, 150, 0);
        mixer.PlayWaveMusic(sound);
        mixer.SetMusicSpeed(70);
        std::vector<float> out(2 * kFramesPerGameFrame);
        for (int frame = 0; frame < 120 && mixer.SoundsPlaying() > 0; ++frame)
            mixer.Mix(out.data(), kFramesPerGameFrame);
    } catch (const EAudioError&) {
    }
    return 0;
}
