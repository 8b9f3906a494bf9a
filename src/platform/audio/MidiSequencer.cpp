#include "platform/audio/MidiSequencer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnwell::platform {

TMidiSequencer::TMidiSequencer(std::shared_ptr<const TMidiFile> song) : FSong(std::move(song))
{
    // A loop point at the very end would repeat nothing forever; such a
    // song repeats from its start instead.
    if (FSong->HasLoopPoint() && FSong->SecondsAt(FSong->LoopTick()) < FSong->EndSeconds()) {
        FLoopSeconds = FSong->SecondsAt(FSong->LoopTick());
        FLoopIndex = FSong->LoopEventIndex();
    }
}

void TMidiSequencer::StartBlock()
{
    FEventsLeft = kMaxEventsPerBlock;
    FLoopsLeft = kMaxLoopsPerBlock;
}

double TMidiSequencer::SecondsToNextEvent() const
{
    if (Exhausted())
        return std::numeric_limits<double>::infinity();
    const double end = FSong->EndSeconds();
    if (end <= 0)
        return FNext < FSong->Events().size() ? 0 : std::numeric_limits<double>::infinity();
    const auto& events = FSong->Events();
    const double next = FNext < events.size() ? events[FNext].Seconds : end;
    return std::max(0.0, std::min(next, end) - FPosition);
}

void TMidiSequencer::Advance(double seconds, TMidiSink& sink)
{
    const double end = FSong->EndSeconds();
    if (end <= 0) {
        // An empty song: whatever sits at tick 0 is sent once and the song
        // counts as played through, so nothing waits for it forever.
        SendDue(sink);
        FLooped = true;
        return;
    }
    FPosition += seconds;
    for (;;) {
        SendDue(sink);
        if (FPosition < end || Exhausted())
            return;
        JumpToLoop(sink);
    }
}

void TMidiSequencer::SendDue(TMidiSink& sink)
{
    const auto& events = FSong->Events();
    while (FNext < events.size() && events[FNext].Seconds <= FPosition && FEventsLeft > 0) {
        --FEventsLeft;
        const TMidiEvent& event = events[FNext++];
        if (event.IsSysEx())
            sink.SysEx(std::span(FSong->SysExData()).subspan(event.SysExOffset, event.SysExLength));
        else if (!event.IsLoopMark())
            sink.ChannelMessage(event.Status, event.Data1, event.Data2);
    }
}

void TMidiSequencer::JumpToLoop(TMidiSink& sink)
{
    sink.AllNotesOff();
    --FLoopsLeft;
    // Whole loops that fit into the overshoot are skipped at once: with a
    // loop far shorter than a sample, stepping through them one by one
    // would never end (and in floating point might not even progress).
    const double loopLength = FSong->EndSeconds() - FLoopSeconds;
    double overshoot = FPosition - FSong->EndSeconds();
    if (overshoot >= loopLength)
        overshoot = std::fmod(overshoot, loopLength);
    FPosition = FLoopSeconds + overshoot;
    FNext = FLoopIndex;
    FLooped = true;
}

uint32_t TMidiSequencer::Tick() const
{
    return FSong->TickAt(FPosition);
}

} // namespace tarnwell::platform
