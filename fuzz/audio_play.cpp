// Any bytes as a music or sound file of a game: whatever they are, the
// audio engine plays a second of them through the sequencer and the mixer
// (or reports them once), in bounded time and memory, and never reads them
// again once they failed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tarnwell::platform;
    const std::vector<uint8_t> bytes(data, data + size);
    TAudioEngine engine(
        TAudioOutput::Offline, [](const std::string&) {}, [&](const std::string&, const TFileKind&) { return bytes; });
    engine.InitWave();
    engine.SetMusicSpeed(150);
    engine.PlayMusic("fuzz.mid");
    engine.PlaySound("fuzz.wav", 100, 150, 0);
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 30)
            engine.PlaySound("fuzz.wav", 100, 50, 100);
        engine.MixFrame();
        (void)engine.MidiTick();
    }
    return 0;
}
