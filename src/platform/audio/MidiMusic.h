#pragma once

#include <memory>

#include "platform/audio/MidiSequencer.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/MusicStream.h"

namespace tarnwell::platform {

// A MIDI song played by our sequencer through the synthesiser. Without a
// synthesiser (no SoundFont) the song is silent but its clock still runs,
// so tick position, looping and waits for the music behave the same.
class TMidiMusic : public TMusicStream {
public:
    TMidiMusic(std::shared_ptr<const TMidiFile> song, TMidiSynth* synth);

    void Render(float* stereo, size_t frames) override;
    void SetTempo(int tempo) override { FSpeed = tempo / 100.0; }
    bool Looped() const override { return FSequencer.Looped(); }
    uint32_t Tick() const override { return FSequencer.Tick(); }
    bool IsWave() const override { return false; }

private:
    void Synthesize(float* stereo, size_t frames);

    TMidiSequencer FSequencer;
    TMidiSynth* FSynth;
    double FSpeed = 1.0;
};

} // namespace tarnwell::platform
