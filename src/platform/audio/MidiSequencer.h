#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/MidiFile.h"
#include "platform/audio/MidiSink.h"

namespace tarnwell::platform {

// Plays a song's events in time. Time is song time: the caller scales its
// clock by the tempo before advancing, which is how the music speed works.
// At the song's end the position jumps back to the loop point (or the start)
// and the song counts as having played once.
//
// The work is bounded per block of sound whatever the tempo, resolution and
// loop length: a song whose loop lasts a microsecond, or that crowds
// millions of events into an instant, sends at most kMaxEventsPerBlock
// events and loops at most kMaxLoopsPerBlock times, then falls behind until
// the next block. Real songs stay far below both.
class TMidiSequencer {
public:
    static constexpr size_t kMaxEventsPerBlock = 2048;
    static constexpr int kMaxLoopsPerBlock = 16;

    explicit TMidiSequencer(std::shared_ptr<const TMidiFile> song);

    // A new block of sound begins: the work allowance is full again.
    void StartBlock();

    // Moves the position `seconds` forward, sending every event that falls
    // due (those exactly at the new position too), and loops at the end.
    void Advance(double seconds, TMidiSink& sink);
    // Song seconds until the next event or the jump at the end; the caller
    // renders that much sound before advancing again, so events land on
    // their sample. Infinite for a song with nothing left to do, and once
    // the block's allowance is spent.
    double SecondsToNextEvent() const;

    // The position in the file's ticks.
    uint32_t Tick() const;
    // Set once the song has reached its end and started over.
    bool Looped() const { return FLooped; }

private:
    void SendDue(TMidiSink& sink);
    void JumpToLoop(TMidiSink& sink);
    bool Exhausted() const { return FEventsLeft == 0 || FLoopsLeft == 0; }

    std::shared_ptr<const TMidiFile> FSong;
    double FPosition = 0;
    size_t FNext = 0;
    double FLoopSeconds = 0;
    size_t FLoopIndex = 0;
    bool FLooped = false;
    size_t FEventsLeft = kMaxEventsPerBlock;
    int FLoopsLeft = kMaxLoopsPerBlock;
};

} // namespace tarnwell::platform
