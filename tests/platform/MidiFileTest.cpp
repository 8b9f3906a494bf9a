#include "platform/audio/MidiFile.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/MidiFileWriter.h"
#include "platform/audio/MidiSequencer.h"

#include <gtest/gtest.h>

#include "support/AudioFixtures.h"

namespace tarnwell::platform {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// A header for `tracks` tracks at 96 ticks a quarter, followed by the raw
// track bodies.
std::vector<uint8_t> RawSmf(int format, const std::vector<std::vector<uint8_t>>& tracks, int division = 96)
{
    auto out = Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, format, 0, static_cast<int>(tracks.size()), division >> 8,
                      division & 0xFF});
    for (const auto& body : tracks) {
        auto header = Bytes(
            {'M', 'T', 'r', 'k', 0, 0, static_cast<int>(body.size() >> 8), static_cast<int>(body.size() & 0xFF)});
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

TEST(MidiFile, MergesTracksInTimeAndResolvesTheTempoMap)
{
    TMidiFileWriter writer(480, 2);
    writer.Tempo(0, 0, 500000);   // a quarter is 0.5 s
    writer.Tempo(0, 480, 250000); // then 0.25 s
    writer.Note(1, 0, 0, 60, 100, 480);
    writer.Note(1, 960, 1, 64, 90, 480);
    writer.End(0, 1920);
    const TMidiFile song = TMidiFile::Parse(writer.Bytes(), "song.mid");

    ASSERT_EQ(song.Events().size(), 4u);
    EXPECT_EQ(song.Events()[0].Status, 0x90);
    EXPECT_EQ(song.Events()[1].Status, 0x80);
    EXPECT_EQ(song.Events()[2].Status, 0x91);
    EXPECT_EQ(song.Events()[2].Data1, 64);
    EXPECT_EQ(song.Events()[2].Data2, 90);
    EXPECT_DOUBLE_EQ(song.Events()[1].Seconds, 0.5);
    EXPECT_DOUBLE_EQ(song.Events()[2].Seconds, 0.75);
    EXPECT_EQ(song.EndTick(), 1920u);
    EXPECT_DOUBLE_EQ(song.EndSeconds(), 0.5 + 3 * 0.25);
    EXPECT_EQ(song.TickAt(0.25), 240u);
    EXPECT_EQ(song.TickAt(0.625), 720u);
    EXPECT_FALSE(song.HasLoopPoint());
}

TEST(MidiFile, ReadsRunningStatusSysExAndTheLoopMark)
{
    // Note on, a second note on in running status, sysex, controller 111
    // in running status after a fresh controller status, end of track.
    const auto track = Bytes({0x00, 0x90, 60,   100, 0x10, 62,   100, 0x00, 0xF0, 0x03, 0x7E, 0x09,
                              0xF7, 0x20, 0xB0, 7,   90,   0x00, 111, 0,    0x00, 0xFF, 0x2F, 0x00});
    const TMidiFile song = TMidiFile::Parse(RawSmf(0, {track}), "song.mid");
    ASSERT_EQ(song.Events().size(), 5u);
    EXPECT_EQ(song.Events()[1].Status, 0x90);
    EXPECT_EQ(song.Events()[1].Data1, 62);
    ASSERT_TRUE(song.Events()[2].IsSysEx());
    EXPECT_EQ(song.Events()[2].SysExLength, 2u); // without the closing F7
    EXPECT_EQ(song.SysExData()[song.Events()[2].SysExOffset], 0x7E);
    EXPECT_TRUE(song.HasLoopPoint());
    EXPECT_EQ(song.LoopTick(), 0x30u);
    // The volume controller on the same tick belongs to the repeated part.
    EXPECT_EQ(song.LoopEventIndex(), 3u);
}

TEST(MidiFile, ReadsTheSongInsideARiffMidiFile)
{
    const auto smf = testing::QuarterNoteSong(2);
    auto rmid = Bytes({'R', 'I', 'F', 'F', 0, 0, 0, 0,   'R', 'M', 'I', 'D', 'L',
                       'I', 'S', 'T', 2,   0, 0, 0, 'x', 'y', 'd', 'a', 't', 'a'});
    const auto size = static_cast<uint32_t>(smf.size());
    for (int i = 0; i < 4; ++i)
        rmid.push_back(static_cast<uint8_t>(size >> (8 * i)));
    rmid.insert(rmid.end(), smf.begin(), smf.end());
    EXPECT_EQ(TMidiFile::Parse(rmid, "song.rmi").Events().size(), TMidiFile::Parse(smf, "song.mid").Events().size());
}

TEST(MidiFile, KeepsWhatADamagedTrackHeldBeforeTheDamage)
{
    // The track's length runs past the file's end and its last message is cut.
    auto cut = RawSmf(0, {Bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60})});
    cut[21] = 0x7F;
    const TMidiFile song = TMidiFile::Parse(cut, "cut.mid");
    ASSERT_EQ(song.Events().size(), 1u);
    EXPECT_EQ(song.Events()[0].Data1, 60);
    EXPECT_EQ(song.EndTick(), 0x60u);

    // A data byte with no status before it ends its track, not the others.
    const auto orphan = RawSmf(1, {Bytes({0x00, 61, 100}), Bytes({0x00, 0x91, 62, 100})});
    ASSERT_EQ(TMidiFile::Parse(orphan, "orphan.mid").Events().size(), 1u);
}

TEST(MidiFile, RejectsWhatIsNoMidiFileNamingIt)
{
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        Bytes({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}),
        Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 2, 0, 0}),                   // header too short
        Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0}),       // zero ticks a quarter
        Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x80, 0x00}), // time code with 0 frames
    };
    for (const auto& bytes : cases) {
        try {
            TMidiFile::Parse(bytes, "bad.mid");
            ADD_FAILURE() << "accepted case of " << bytes.size() << " bytes";
        } catch (const EAudioError& error) {
            EXPECT_NE(std::string(error.what()).find("\"bad.mid\""), std::string::npos) << error.what();
        }
    }
}

TEST(MidiFile, TimeCodeDivisionCountsTicksInSeconds)
{
    // 25 frames a second, 40 ticks a frame: 1000 ticks a second; tempo
    // events do not apply.
    const auto track = Bytes(
        {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x87, 0x68, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00});
    const TMidiFile song = TMidiFile::Parse(RawSmf(0, {track}, 0xE728), "smpte.mid");
    ASSERT_EQ(song.Events().size(), 1u);
    EXPECT_DOUBLE_EQ(song.Events()[0].Seconds, 1.0);
}

// Sends the sequencer's output to a list.
class TRecordingSink : public TMidiSink {
public:
    struct TEntry {
        double Time;
        uint8_t Status, Data1;
    };
    void ChannelMessage(uint8_t status, uint8_t data1, uint8_t) override { Entries.push_back({Now, status, data1}); }
    void SysEx(std::span<const uint8_t>) override { Entries.push_back({Now, 0xF0, 0}); }
    void AllNotesOff() override { Entries.push_back({Now, 0xFF, 0}); }
    double Now = 0;
    std::vector<TEntry> Entries;
};

// Advances in steps of a hundredth of a second for `seconds`.
void Play(TMidiSequencer& sequencer, TRecordingSink& sink, double seconds)
{
    for (double t = 0; t < seconds - 1e-9; t += 0.01) {
        sink.Now += 0.01;
        sequencer.StartBlock();
        sequencer.Advance(0.01, sink);
    }
}

TEST(MidiSequencer, SendsEventsWhenDueAndRepeatsFromTheLoopMark)
{
    // Four quarters (2 s) with the loop mark at the second quarter (0.5 s).
    auto song = std::make_shared<const TMidiFile>(TMidiFile::Parse(testing::QuarterNoteSong(4, 1), "loop.mid"));
    TMidiSequencer sequencer(song);
    TRecordingSink sink;

    Play(sequencer, sink, 0.95);
    EXPECT_FALSE(sequencer.Looped());
    EXPECT_NEAR(sequencer.Tick(), 912u, 1);
    std::vector<uint8_t> firstSecond;
    for (const auto& entry : sink.Entries)
        firstSecond.push_back(entry.Status);
    // Program, note 60 on, off, and the second note; the loop mark is not sent.
    EXPECT_EQ(firstSecond, (std::vector<uint8_t>{0xC0, 0x90, 0x80, 0x90, 0x80}));

    Play(sequencer, sink, 1.3); // 0.25 s past the end
    EXPECT_TRUE(sequencer.Looped());
    EXPECT_NEAR(sequencer.Tick(), 480u + 240u, 1);
    const auto jump = std::find_if(sink.Entries.begin(), sink.Entries.end(),
                                   [](const auto& e) { return e.Status == 0xFF; });
    ASSERT_NE(jump, sink.Entries.end());
    EXPECT_NEAR(jump->Time, 2.0, 0.011);
    // The second quarter's note (61) plays again right at the jump.
    ASSERT_NE(jump + 1, sink.Entries.end());
    EXPECT_EQ((jump + 1)->Status, 0x90);
    EXPECT_EQ((jump + 1)->Data1, 61);
}

TEST(MidiSequencer, ASongWithoutEndCountsAsPlayedAtOnce)
{
    const auto track = Bytes({0x00, 0xC0, 5, 0x00, 0xFF, 0x2F, 0x00});
    auto song = std::make_shared<const TMidiFile>(TMidiFile::Parse(RawSmf(0, {track}), "empty.mid"));
    TMidiSequencer sequencer(song);
    TRecordingSink sink;
    EXPECT_EQ(sequencer.SecondsToNextEvent(), 0.0);
    sequencer.Advance(0.5, sink);
    EXPECT_TRUE(sequencer.Looped());
    EXPECT_EQ(sink.Entries.size(), 1u);
    EXPECT_TRUE(std::isinf(sequencer.SecondsToNextEvent()));
}

} // namespace
} // namespace tarnwell::platform
