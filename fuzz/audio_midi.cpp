// Any bytes as a MIDI file: parsing either fails with the player's error or
// gives a song the sequencer can play through and loop without trouble.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/AudioError.h"
#include "platform/audio/MidiFile.h"
#include "platform/audio/MidiSequencer.h"

namespace {

class TDiscard : public tarnwell::platform::TMidiSink {
public:
    void ChannelMessage(uint8_t, uint8_t, uint8_t) override {}
    void SysEx(std::span<const uint8_t> data) override { Bytes += data.size(); }
    void AllNotesOff() override {}
    size_t Bytes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tarnwell::platform;
    try {
        auto song = std::make_shared<const TMidiFile>(TMidiFile::Parse(std::span(data, size), "fuzz.mid"));
        TMidiSequencer sequencer(song);
        TDiscard sink;
        // A game frame at a time for a minute of song time.
        for (int frame = 0; frame < 3600; ++frame) {
            sequencer.StartBlock();
            sequencer.Advance(1.0 / 60, sink);
            (void)sequencer.Tick();
            (void)sequencer.SecondsToNextEvent();
        }
    } catch (const EAudioError&) {
    }
    return 0;
}
