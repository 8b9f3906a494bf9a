#include "platform/audio/MidiMusic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioFormat.h"

namespace tarnwell::platform {

namespace {

// Stands in for the synthesiser when there is none.
class TNoSink : public TMidiSink {
public:
    void ChannelMessage(uint8_t, uint8_t, uint8_t) override {}
    void SysEx(std::span<const uint8_t>) override {}
    void AllNotesOff() override {}
};

} // namespace

TMidiMusic::TMidiMusic(std::shared_ptr<const TMidiFile> song, TMidiSynth* synth)
    : FSequencer(std::move(song)), FSynth(synth)
{
    if (FSynth)
        FSynth->Reset();
}

void TMidiMusic::Render(float* stereo, size_t frames)
{
    TNoSink noSink;
    TMidiSink& sink = FSynth ? static_cast<TMidiSink&>(*FSynth) : noSink;
    // Render up to each event, then send it, so events land on their sample
    // and not on the edge of the mix block.
    FSequencer.StartBlock();
    while (frames > 0) {
        const double songSeconds = FSequencer.SecondsToNextEvent();
        const double frameCount = std::ceil(songSeconds / FSpeed * kMixRate);
        const size_t n = std::isfinite(frameCount) ? std::min(frames, static_cast<size_t>(frameCount)) : frames;
        Synthesize(stereo, n);
        FSequencer.Advance(static_cast<double>(n) / kMixRate * FSpeed, sink);
        stereo += 2 * n;
        frames -= n;
    }
}

void TMidiMusic::Synthesize(float* stereo, size_t frames)
{
    if (FSynth)
        FSynth->Render(stereo, frames);
    else
        std::memset(stereo, 0, frames * 2 * sizeof(float));
}

} // namespace tarnwell::platform
