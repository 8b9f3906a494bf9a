#include "platform/audio/MidiSequencer.h"

#include <algorithm>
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

double TMidiSequencer::SecondsToNextEvent() const
{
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
        if (FPosition < end)
            return;
        JumpToLoop(sink);
    }
}

void TMidiSequencer::SendDue(TMidiSink& sink)
{
    const auto& events = FSong->Events();
    while (FNext < events.size() && events[FNext].Seconds <= FPosition) {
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
    FPosition = FLoopSeconds + (FPosition - FSong->EndSeconds());
    FNext = FLoopIndex;
    FLooped = true;
}

uint32_t TMidiSequencer::Tick() const
{
    return FSong->TickAt(FPosition);
}

} // namespace tarnwell::platform
