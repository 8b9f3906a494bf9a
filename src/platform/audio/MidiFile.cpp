/*
 * Turns the bytes of a MIDI file into one list of events ordered by tick, each with its time in
 * seconds. Parse runs the steps in a fixed order: the header gives the time division, the tracks
 * add events and tempo changes, and only then can the tempo map, the event times and the loop
 * point be worked out. SecondsAt and TickAt convert through that map, so they need it built. A bad
 * header throws EAudioError, while damage inside a track just ends that track early.
 */
#include "platform/audio/MidiFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/audio/AudioError.h"

namespace tarnwell::platform {

namespace {

// Holds until the first tempo event: half a second per quarter note, or 120 quarters a minute.
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;
// Beyond this a tick count is damage, not music (over a day at any tempo).
constexpr uint64_t kMaxTick = 0x7FFFFFFF;

// Reads forward through a span; every read checks the end, so damaged
// lengths end the reading instead of overrunning the buffer.
class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

    bool AtEnd() const { return FPosition >= FBytes.size(); }
    // Cannot wrap below zero, because Byte checks for the end and Take clamps, so FPosition never
    // passes the size.
    size_t Left() const { return FBytes.size() - FPosition; }
    bool Byte(uint8_t& value)
    {
        if (AtEnd())
            return false;
        value = FBytes[FPosition++];
        return true;
    }
    // Lets ParseTrack look at a byte that may turn out to be data under running status and must
    // then stay unread.
    bool Peek(uint8_t& value) const
    {
        if (AtEnd())
            return false;
        value = FBytes[FPosition];
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool VarLength(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b))
                return false;
            // The high bit says that another byte follows. The bytes 81 48 give (1 << 7) | 0x48 =
            // 200.
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        // The fourth byte still asked for another, so the quantity is malformed.
        return false;
    }
    // Up to `length` bytes; fewer when the data ends first.
    std::span<const uint8_t> Take(size_t length)
    {
        length = std::min(length, Left());
        auto part = FBytes.subspan(FPosition, length);
        FPosition += length;
        return part;
    }

private:
    std::span<const uint8_t> FBytes;
    size_t FPosition = 0;
};

bool HasTag(std::span<const uint8_t> bytes, size_t offset, const char* tag)
{
    return bytes.size() >= offset + 4 && std::memcmp(bytes.data() + offset, tag, 4) == 0;
}

uint32_t BigEndian32(std::span<const uint8_t> b)
{
    // The caller must pass at least four bytes. Widening before the shift keeps a high first byte
    // from overflowing int.
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

uint32_t LittleEndian32(std::span<const uint8_t> b)
{
    return (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
}

// The standard MIDI data inside a RIFF "RMID" file, or the bytes as they are.
std::span<const uint8_t> UnwrapRmid(std::span<const uint8_t> bytes)
{
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "RMID"))
        return bytes;
    // Skips the RIFF tag, the size and the form type, four bytes each.
    size_t offset = 12;
    while (bytes.size() >= offset + 8) {
        const uint32_t size = LittleEndian32(bytes.subspan(offset + 4, 4));
        const size_t body = offset + 8;
        // A chunk that claims more than is there is cut to what exists.
        const size_t length = std::min<size_t>(size, bytes.size() - body);
        if (HasTag(bytes, offset, "data"))
            return bytes.subspan(body, length);
        // RIFF chunks are padded to an even length: a body of 5 bytes at offset 20 puts the next
        // chunk at 26.
        offset = body + length + (length & 1);
    }
    // Without a data chunk the result is empty, which Parse rejects as not a MIDI file.
    return {};
}

int DataByteCount(uint8_t status)
{
    // Program change and channel pressure carry one data byte, the other channel messages two.
    // Only meaningful for a status below 0xF0.
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

} // namespace

TMidiFile TMidiFile::Parse(std::span<const uint8_t> bytes, const std::string& name)
{
    bytes = UnwrapRmid(bytes);
    TByteReader reader(bytes);
    auto chunkHeader = reader.Take(8);
    if (chunkHeader.size() < 8 || !HasTag(chunkHeader, 0, "MThd"))
        throw EAudioError("\"" + name + "\" is not a MIDI file");

    TMidiFile song;
    const uint32_t headerLength = BigEndian32(chunkHeader.subspan(4));
    // Takes the stated length rather than a fixed six bytes, so a longer header still leaves the
    // reader at the first track.
    song.ParseHeader(reader.Take(headerLength), name);

    std::vector<TMidiEvent> events;
    std::vector<std::pair<uint32_t, uint32_t>> tempos; // tick, microseconds per quarter
    while (reader.Left() >= 8) {
        auto header = reader.Take(8);
        auto body = reader.Take(BigEndian32(header.subspan(4)));
        // Chunks with another tag are stepped over, their body having already been taken.
        if (HasTag(header, 0, "MTrk"))
            song.ParseTrack(body, events, tempos);
    }
    // Tracks were appended one after another; a stable sort keeps each
    // track's own order for events on the same tick (note-off before note-on).
    std::stable_sort(events.begin(), events.end(),
                     [](const TMidiEvent& a, const TMidiEvent& b) { return a.Tick < b.Tick; });
    song.FEvents = std::move(events);
    if (!song.FEvents.empty())
        song.FEndTick = std::max(song.FEndTick, song.FEvents.back().Tick);
    // A tempo change in one track applies to the whole song, so times have to wait until the
    // tracks have all been read.
    song.BuildTempoMap(std::move(tempos));
    for (auto& event : song.FEvents)
        event.Seconds = song.SecondsAt(event.Tick);
    song.FindLoopPoint();
    return song;
}

void TMidiFile::ParseHeader(std::span<const uint8_t> chunk, const std::string& name)
{
    if (chunk.size() < 6)
        throw EAudioError("\"" + name + "\" has a damaged MIDI header");
    const uint16_t division = static_cast<uint16_t>((chunk[4] << 8) | chunk[5]);
    if (division & 0x8000) {
        // Time-code division: frames per second (stored negative) times
        // ticks per frame; the tempo meta events do not apply.
        const int framesPerSecond = -static_cast<int8_t>(division >> 8);
        // For example, E7 28 means 25 frames per second times 40 ticks, so one tick lasts a
        // millisecond.
        const int ticksPerFrame = division & 0xFF;
        if (framesPerSecond <= 0 || ticksPerFrame == 0)
            throw EAudioError("\"" + name + "\" has an invalid MIDI time division");
        FSmpteSecondsPerTick = 1.0 / (framesPerSecond * ticksPerFrame);
    } else {
        if (division == 0)
            throw EAudioError("\"" + name + "\" has an invalid MIDI time division");
        FDivision = division;
    }
}

// Appends one track's events and tempo changes to the lists shared by the tracks. Each break keeps
// what was read so far, and the end tick is still updated.
void TMidiFile::ParseTrack(std::span<const uint8_t> track, std::vector<TMidiEvent>& events,
                           std::vector<std::pair<uint32_t, uint32_t>>& tempos)
{
    TByteReader reader(track);
    uint64_t tick = 0;
    uint8_t runningStatus = 0;
    for (;;) {
        uint32_t delta;
        // The sum is made in 64 bits, so it cannot wrap before the comparison.
        if (!reader.VarLength(delta) || tick + delta > kMaxTick)
            break;
        tick += delta;
        uint8_t lead;
        if (!reader.Peek(lead))
            break;
        const auto at = static_cast<uint32_t>(tick);
        if (lead == 0xFF) {
            uint8_t unused, type;
            uint32_t length;
            reader.Byte(unused);
            if (!reader.Byte(type) || !reader.VarLength(length))
                break;
            // Taken whatever the type is, so that the next delta time is read from the right
            // place.
            auto data = reader.Take(length);
            runningStatus = 0;
            // The delta before the end-of-track event is already in `tick`, so silence at the end
            // counts towards the song's length.
            if (type == 0x2F)
                break;
            if (type == 0x51 && data.size() >= 3) {
                const uint32_t tempo = (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | data[2];
                // A tempo of zero would give segments of no duration, and TickAt divides by the
                // seconds per tick.
                if (tempo > 0)
                    tempos.emplace_back(at, tempo);
            }
            continue;
        }
        if (lead == 0xF0 || lead == 0xF7) {
            uint8_t unused;
            uint32_t length;
            reader.Byte(unused);
            if (!reader.VarLength(length))
                break;
            auto data = reader.Take(length);
            runningStatus = 0;
            if (lead == 0xF0) {
                // The synthesiser takes the message without its F0 and F7 frame.
                if (!data.empty() && data.back() == 0xF7)
                    data = data.first(data.size() - 1);
                TMidiEvent event;
                event.Tick = at;
                event.Status = 0xF0;
                // An offset rather than a pointer, because FSysExData may move its storage as it
                // grows.
                event.SysExOffset = static_cast<uint32_t>(FSysExData.size());
                event.SysExLength = static_cast<uint32_t>(data.size());
                FSysExData.insert(FSysExData.end(), data.begin(), data.end());
                events.push_back(event);
            }
            continue;
        }
        // Running status: a message may leave out a status equal to the last one. After 90 3C 40,
        // the bytes 3E 40 behind the next delta are another 90 message, and 3E is still unread
        // here because it was only peeked at.
        uint8_t status = runningStatus;
        if (lead & 0x80) {
            reader.Byte(status);
            if (status >= 0xF0)
                break; // system common and real-time bytes have no place in a file
            runningStatus = status;
        }
        if (status == 0)
            break; // a data byte with no status before it
        TMidiEvent event;
        event.Tick = at;
        event.Status = status;
        if (!reader.Byte(event.Data1) || (DataByteCount(status) == 2 && !reader.Byte(event.Data2)))
            break;
        // Keeps the values within 0 to 127 even if a damaged file has the high bit set.
        event.Data1 &= 0x7F;
        event.Data2 &= 0x7F;
        events.push_back(event);
    }
    // The longest track sets the end. The cast fits because `tick` never exceeds kMaxTick.
    FEndTick = std::max(FEndTick, static_cast<uint32_t>(tick));
}

void TMidiFile::BuildTempoMap(std::vector<std::pair<uint32_t, uint32_t>> tempos)
{
    const auto secondsPerTick = [this](uint32_t microsecondsPerQuarter) {
        if (FSmpteSecondsPerTick > 0)
            return FSmpteSecondsPerTick;
        // At 480 ticks per quarter the default tempo gives 0.5 / 480, about 0.00104 seconds per
        // tick.
        return microsecondsPerQuarter / 1e6 / FDivision;
    };
    std::stable_sort(tempos.begin(), tempos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The segment at tick 0 must exist, since the lookups step back to the segment before the one
    // they find.
    FTempoMap.push_back({0, 0.0, secondsPerTick(kDefaultMicrosecondsPerQuarter)});
    for (const auto& [tick, tempo] : tempos) {
        const TTempoSegment& last = FTempoMap.back();
        // Each segment stores its start time, summed from those before. With 480 ticks per
        // quarter, a change at tick 960 starts at 1.0 second. Computed before push_back, which may
        // invalidate `last`.
        const double seconds = last.Seconds + (tick - last.Tick) * last.SecondsPerTick;
        // Of several tempos on the same tick the last one wins, and no segment of zero length
        // arises.
        if (tick == last.Tick)
            FTempoMap.back().SecondsPerTick = secondsPerTick(tempo);
        else
            FTempoMap.push_back({tick, seconds, secondsPerTick(tempo)});
    }
}

// Needs the events sorted. Only the first mark counts; without one, no loop point is set.
void TMidiFile::FindLoopPoint()
{
    for (size_t i = 0; i < FEvents.size(); ++i) {
        if (FEvents[i].IsLoopMark()) {
            FHasLoopPoint = true;
            FLoopTick = FEvents[i].Tick;
            // Events on the loop tick that sort before the marker belong to
            // the repeated part as well.
            FLoopEventIndex = i;
            while (FLoopEventIndex > 0 && FEvents[FLoopEventIndex - 1].Tick == FLoopTick)
                --FLoopEventIndex;
            return;
        }
    }
}

const TMidiFile::TTempoSegment& TMidiFile::SegmentAtTick(uint32_t tick) const
{
    // Finds the first segment that starts after the tick; the one before it contains the tick. As
    // the first starts at 0, there is always one before.
    auto next = std::upper_bound(FTempoMap.begin(), FTempoMap.end(), tick,
                                 [](uint32_t t, const TTempoSegment& s) { return t < s.Tick; });
    return *std::prev(next);
}

double TMidiFile::SecondsAt(uint32_t tick) const
{
    const TTempoSegment& segment = SegmentAtTick(tick);
    return segment.Seconds + (tick - segment.Tick) * segment.SecondsPerTick;
}

uint32_t TMidiFile::TickAt(double seconds) const
{
    auto next = std::upper_bound(FTempoMap.begin(), FTempoMap.end(), seconds,
                                 [](double s, const TTempoSegment& segment) { return s < segment.Seconds; });
    // A time before the start falls back to the first segment, where the clamp below turns it into
    // tick 0.
    const TTempoSegment& segment = next == FTempoMap.begin() ? FTempoMap.front() : *std::prev(next);
    const double ticks = segment.Tick + std::max(0.0, seconds - segment.Seconds) / segment.SecondsPerTick;
    // Capped before the cast, since converting a double too large for the type is undefined.
    // Fractions of a tick are dropped.
    return static_cast<uint32_t>(std::min<double>(ticks, kMaxTick));
}

} // namespace tarnwell::platform
