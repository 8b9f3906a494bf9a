#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarnwell::platform {

// The controller games use to mark where a song repeats from.
inline constexpr uint8_t kLoopController = 111;

// One channel message or system-exclusive message of a song, with its place
// on the time line of the whole (merged) song.
struct TMidiEvent {
    uint32_t Tick = 0;
    double Seconds = 0; // from the song's start at the file's own tempo
    uint8_t Status = 0; // 0x80..0xEF channel message, 0xF0 system exclusive
    uint8_t Data1 = 0;
    uint8_t Data2 = 0;
    uint32_t SysExOffset = 0; // into TMidiFile::SysExData, without F0 and F7
    uint32_t SysExLength = 0;

    bool IsSysEx() const { return Status == 0xF0; }
    bool IsLoopMark() const { return (Status & 0xF0) == 0xB0 && Data1 == kLoopController; }
};

// A standard MIDI file (type 0 or 1; a type 2 file plays its patterns at
// once, like type 1), also wrapped in a RIFF "RMID" file. All tracks are
// merged into one time-ordered list and the tempo map is resolved, so the
// sequencer only walks forward through seconds.
//
// Games mark the place a song repeats from with controller 111 (its value is
// ignored): the first such controller on any channel is the loop point; a
// song without one repeats from its start.
//
// Real files are often slightly off (track lengths past the end, a missing
// end-of-track), so a damaged track keeps the events read before the damage;
// only a file that is no MIDI file at all is an error.
class TMidiFile {
public:
    // Throws EAudioError naming `name` when the bytes are not a MIDI file.
    static TMidiFile Parse(std::span<const uint8_t> bytes, const std::string& name);

    const std::vector<TMidiEvent>& Events() const { return FEvents; }
    const std::vector<uint8_t>& SysExData() const { return FSysExData; }

    // Where the song ends: the last end-of-track or event.
    uint32_t EndTick() const { return FEndTick; }
    double EndSeconds() const { return SecondsAt(FEndTick); }

    bool HasLoopPoint() const { return FHasLoopPoint; }
    uint32_t LoopTick() const { return FLoopTick; }
    // The index of the first event at or after the loop point.
    size_t LoopEventIndex() const { return FLoopEventIndex; }

    // Conversions along the tempo map.
    double SecondsAt(uint32_t tick) const;
    uint32_t TickAt(double seconds) const;

private:
    struct TTempoSegment {
        uint32_t Tick;
        double Seconds;
        double SecondsPerTick;
    };

    void ParseHeader(std::span<const uint8_t> chunk, const std::string& name);
    void ParseTrack(std::span<const uint8_t> track, std::vector<TMidiEvent>& events,
                    std::vector<std::pair<uint32_t, uint32_t>>& tempos);
    void BuildTempoMap(std::vector<std::pair<uint32_t, uint32_t>> tempos);
    void FindLoopPoint();
    const TTempoSegment& SegmentAtTick(uint32_t tick) const;

    int FDivision = 96;
    double FSmpteSecondsPerTick = 0; // non-zero for a time-code division
    std::vector<TMidiEvent> FEvents;
    std::vector<uint8_t> FSysExData;
    std::vector<TTempoSegment> FTempoMap;
    uint32_t FEndTick = 0;
    bool FHasLoopPoint = false;
    uint32_t FLoopTick = 0;
    size_t FLoopEventIndex = 0;
};

} // namespace tarnwell::platform
