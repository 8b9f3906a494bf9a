#pragma once

#include <cstdint>
#include <vector>

namespace tarnwell::platform {

// Builds a standard MIDI file: type 0 with one track, type 1 with more.
// Events may be added in any order; each track is written sorted by tick
// (events on one tick in the order added) and closed with end-of-track at
// its last event or the end set for it, whichever is later.
class TMidiFileWriter {
public:
    explicit TMidiFileWriter(int ticksPerQuarter = 480, int tracks = 1);

    void Tempo(int track, uint32_t tick, uint32_t microsecondsPerQuarter);
    void Message(int track, uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2 = 0);
    // A note on `channel` from `tick`, `length` ticks long.
    void Note(int track, uint32_t tick, int channel, int key, int velocity, uint32_t length);
    void Program(int track, uint32_t tick, int channel, int program);
    // Controller 111: where the song repeats from.
    void LoopPoint(int track, uint32_t tick);
    void End(int track, uint32_t tick);

    std::vector<uint8_t> Bytes() const;

private:
    struct TEvent {
        uint32_t Tick;
        std::vector<uint8_t> Data;
    };
    struct TTrack {
        std::vector<TEvent> Events;
        uint32_t End = 0;
    };

    void Add(int track, uint32_t tick, std::vector<uint8_t> data);

    int FTicksPerQuarter;
    std::vector<TTrack> FTracks;
};

} // namespace tarnwell::platform
