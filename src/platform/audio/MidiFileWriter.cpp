/*
 * Collects raw event bytes per track and turns them into the bytes of a MIDI file. Note, Program
 * and LoopPoint build on Message, which like Tempo hands its bytes to Add, and Add only appends.
 * Ordering, delta times and track lengths wait until Bytes, which sorts copies and so can be
 * called again after further additions. Tracks count from 0, and a number out of range throws
 * std::out_of_range.
 */
#include "platform/audio/MidiFileWriter.h"

#include <algorithm>

namespace tarnwell::platform {

namespace {

// Splits the value into groups of seven bits, lowest first, then writes them highest first with
// the top bit set on all but the last. 480 gives the groups 0x60 and 0x03 and is written as 0x83
// 0x60.
void PutVarLength(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[4];
    int count = 0;
    do {
        bytes[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 1)
        out.push_back(bytes[--count] | 0x80);
    out.push_back(bytes[0]);
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

TMidiFileWriter::TMidiFileWriter(int ticksPerQuarter, int tracks)
    : FTicksPerQuarter(ticksPerQuarter), FTracks(static_cast<size_t>(std::max(1, tracks)))
{
}

void TMidiFileWriter::Add(int track, uint32_t tick, std::vector<uint8_t> data)
{
    FTracks.at(static_cast<size_t>(track)).Events.push_back({tick, std::move(data)});
}

void TMidiFileWriter::Tempo(int track, uint32_t tick, uint32_t microsecondsPerQuarter)
{
    Add(track, tick,
        {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsecondsPerQuarter >> 16),
         static_cast<uint8_t>(microsecondsPerQuarter >> 8), static_cast<uint8_t>(microsecondsPerQuarter)});
}

void TMidiFileWriter::Message(int track, uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t kind = status & 0xF0;
    // Program change and channel pressure carry one data byte; a second would be read as the next
    // delta time.
    if (kind == 0xC0 || kind == 0xD0)
        Add(track, tick, {status, data1});
    else
        Add(track, tick, {status, data1, data2});
}

void TMidiFileWriter::Note(int track, uint32_t tick, int channel, int key, int velocity, uint32_t length)
{
    const auto c = static_cast<uint8_t>(channel & 0x0F);
    Message(track, tick, 0x90 | c, static_cast<uint8_t>(key), static_cast<uint8_t>(velocity));
    Message(track, tick + length, 0x80 | c, static_cast<uint8_t>(key), 0);
}

void TMidiFileWriter::Program(int track, uint32_t tick, int channel, int program)
{
    Message(track, tick, 0xC0 | (channel & 0x0F), static_cast<uint8_t>(program));
}

void TMidiFileWriter::LoopPoint(int track, uint32_t tick)
{
    Message(track, tick, 0xB0, 111, 0);
}

void TMidiFileWriter::End(int track, uint32_t tick)
{
    auto& end = FTracks.at(static_cast<size_t>(track)).End;
    end = std::max(end, tick);
}

std::vector<uint8_t> TMidiFileWriter::Bytes() const
{
    std::vector<uint8_t> out;
    PutTag(out, "MThd");
    PutBigEndian(out, 6, 4);
    PutBigEndian(out, FTracks.size() == 1 ? 0 : 1, 2);
    PutBigEndian(out, static_cast<uint32_t>(FTracks.size()), 2);
    PutBigEndian(out, static_cast<uint32_t>(FTicksPerQuarter), 2);
    for (const TTrack& track : FTracks) {
        auto events = track.Events;
        // Stability matters on a shared tick: a note-off added before the next note-on of the same
        // key must stay before it.
        std::stable_sort(events.begin(), events.end(),
                         [](const TEvent& a, const TEvent& b) { return a.Tick < b.Tick; });
        std::vector<uint8_t> body;
        uint32_t tick = 0;
        for (const TEvent& event : events) {
            PutVarLength(body, event.Tick - tick);
            body.insert(body.end(), event.Data.begin(), event.Data.end());
            tick = event.Tick;
        }
        // The max keeps the unsigned difference from wrapping when the end lies before the last
        // event: with that event at 480, an End of 960 gives 480 and an End of 0 gives 0.
        PutVarLength(body, std::max(track.End, tick) - tick);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        PutTag(out, "MTrk");
        PutBigEndian(out, static_cast<uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

} // namespace tarnwell::platform
