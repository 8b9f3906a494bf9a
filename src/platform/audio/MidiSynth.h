#pragma once

#include <memory>
#include <string>

#include "platform/audio/MidiSink.h"

namespace tarnwell::platform {

// The General MIDI synthesiser: FluidSynth with one SoundFont, used as a
// synthesiser only (our sequencer feeds it), rendering at the mix rate.
// Not thread-safe: the mixer calls it from the thread that mixes.
class TMidiSynth : public TMidiSink {
public:
    // Loads the SoundFont; throws EAudioError naming it when that fails.
    explicit TMidiSynth(const std::string& soundFontPath);
    ~TMidiSynth() override;

    void ChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) override;
    void SysEx(std::span<const uint8_t> data) override;
    void AllNotesOff() override;
    // Silences everything and returns every channel to its initial state,
    // so the next song starts from General MIDI defaults.
    void Reset();

    // Writes `frames` interleaved stereo frames of the synthesiser's output.
    void Render(float* stereo, size_t frames);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace tarnwell::platform
