/*
 * Checks the sound library by the state it reports and by the samples it mixes. All but the last
 * test create it offline, where each MixFrame moves playback on by one sixtieth of a second
 * without a device or a clock. The fixture records that mix to a wave file, which can be read back
 * once Release has ended the recording. Samples are interleaved stereo, so a time becomes an
 * offset by multiplying by the mix rate and by two. Unreadable music and sounds are reported
 * through the callback, not thrown.
 */
#include "media/Sonorra.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/Errors.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/WaveDecoder.h"
#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

namespace tarnwell {
namespace {

using platform::kFramesPerGameFrame;
using platform::kMixRate;

// A sound library mixing offline, as in headless runs, recording its mix
// and collecting its reports.
class SonorraOffline : public ::testing::Test {
protected:
    SonorraOffline() : Sonorra(TSonorraOptions{soOffline, "", [this](const std::string& m) { Messages.push_back(m); }})
    {
        // Recording starts before anything is mixed, so the file begins with the first MixFrame of
        // the test.
        Sonorra.StartRecording(Recording());
        Sonorra.Create();
        Sonorra.InitMidi();
        Sonorra.InitWave();
    }

    std::string Recording() const { return Folder.Path() + "mix.wav"; }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return Folder.Write(name, testing::AsText(bytes));
    }

    void MixFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Sonorra.MixFrame();
    }

    // Frames mixed until the music says it has played once (at most `limit`).
    int FramesUntilLooping(int limit)
    {
        int frames = 0;
        // The limit keeps a song that never ends from hanging the test. The count includes the
        // frame that sets the looping mark, and is 0 when the mark is already set.
        while (!Sonorra.GetMusicLooping() && frames < limit) {
            Sonorra.MixFrame();
            ++frames;
        }
        return frames;
    }

    // Ends the recording and reads it back.
    std::vector<float> Recorded()
    {
        // The file is complete only after Release, which also stops all playback, so this has to
        // be the last thing a test does with the library.
        Sonorra.Release();
        return platform::DecodeWave(platform::ReadAudioFile(Recording(), platform::MusicFileKind), Recording())
            ->Samples;
    }

    // The order of these members matters. Sonorra is destroyed first, while the folder holding its
    // recording and the list its callback appends to still exist.
    testing::TTempFolder Folder;
    std::vector<std::string> Messages;
    TSonorra Sonorra;
};

TEST_F(SonorraOffline, MidiSongSoundsForItsLengthAndEndsSoonerAtTempo150)
{
    // Eight quarters at 120 beats a minute: four seconds, 240 game frames.
    const std::string song = Write("Music/song.mid", testing::QuarterNoteSong(8));
    Sonorra.PlayMusic(song);
    // These settings leave the song as written: no fade time, normal speed and a centred balance.
    Sonorra.FadeInMusic(0);
    Sonorra.SetMusicVolume(100);
    Sonorra.SetMusicSpeed(100);
    Sonorra.SetMusicPanpot(50);
    EXPECT_TRUE(Sonorra.GetMusicPlaying());
    const int normal = FramesUntilLooping(1000);
    EXPECT_NEAR(normal, 240, 1);

    Sonorra.PlayMusic(song);
    Sonorra.SetMusicSpeed(150);
    // Starting the song again must clear the mark left by the first run; otherwise the count below
    // would be 0.
    EXPECT_FALSE(Sonorra.GetMusicLooping());
    const int fast = FramesUntilLooping(1000);
    // At one and a half times the speed, 240 frames shrink to 160.
    EXPECT_NEAR(fast, 160, 1);

    const auto mix = Recorded();
    // The factor 2 is for the two channels.
    EXPECT_EQ(mix.size(), 2 * static_cast<size_t>(normal + fast) * kFramesPerGameFrame);
    // Every second of both runs has notes in it.
    for (size_t second = 0; second < 6; ++second) {
        // Both runs together last about 400 frames, or 6.7 seconds, so six whole seconds can be
        // tested. Second 3, for example, covers samples 6 to 8 times the mix rate.
        const std::vector<float> part(mix.begin() + 2 * second * kMixRate, mix.begin() + 2 * (second + 1) * kMixRate);
        EXPECT_GT(testing::Rms(part), 0.01) << "second " << second;
    }
}

TEST_F(SonorraOffline, TickAdvancesWithTimeAndTheLoopMarkTakesItBack)
{
    // Four quarters (two seconds, 1920 ticks) repeating from the second.
    Sonorra.PlayMusic(Write("Music/loop.mid", testing::QuarterNoteSong(4, 1)));
    EXPECT_EQ(Sonorra.GetMidiTick(), 0);
    int last = 0;
    // The song ends at frame 120, so through frame 119 the tick can only rise. The assertion stops
    // at the first frame where it doesn't.
    for (int frame = 1; frame <= 119; ++frame) {
        Sonorra.MixFrame();
        ASSERT_GT(Sonorra.GetMidiTick(), last) << "frame " << frame;
        last = Sonorra.GetMidiTick();
    }
    // 960 ticks a second: 16 a frame.
    EXPECT_NEAR(last, 119 * 16, 2);
    EXPECT_FALSE(Sonorra.GetMusicLooping());
    MixFrames(31); // half a second past the end
    EXPECT_TRUE(Sonorra.GetMusicLooping());
    // This is frame 150, 30 frames past the end. The loop starts at the second quarter, tick 480,
    // and 30 frames of 16 ticks bring it to 960.
    EXPECT_NEAR(Sonorra.GetMidiTick(), 480 + 30 * 16, 2);
    EXPECT_TRUE(Sonorra.GetMusicPlaying());

    // Half speed: half as many ticks a frame.
    Sonorra.SetMusicSpeed(50);
    const int before = Sonorra.GetMidiTick();
    // Ten frames of 8 ticks make 80. Starting near 960, they stay well short of the end at 1920,
    // so no jump back disturbs the difference.
    MixFrames(10);
    EXPECT_NEAR(Sonorra.GetMidiTick() - before, 80, 2);
}

TEST_F(SonorraOffline, BalancePutsTheSoundOnOneSide)
{
    // The tone lasts 0.2 seconds, exactly 12 game frames, so the first sound has ended when the
    // second starts and neither half holds a trace of the other.
    const std::string tone = Write("Sound/tone.wav", testing::PcmWave(22050, 1, testing::Sine(440, 22050, 0.2)));
    Sonorra.PlaySoundEx(tone, 100, 100, 0);
    MixFrames(12);
    Sonorra.PlaySoundEx(tone, 100, 100, 100);
    MixFrames(12);
    const auto mix = Recorded();
    const std::vector<float> first(mix.begin(), mix.begin() + 2 * 12 * kFramesPerGameFrame);
    const std::vector<float> second(mix.begin() + 2 * 12 * kFramesPerGameFrame, mix.end());
    // The last two arguments pick one channel: start at sample 0 for left or 1 for right, and step
    // by 2.
    EXPECT_GT(testing::Rms(first, 0, 2), 0.2);
    EXPECT_EQ(testing::Rms(first, 1, 2), 0.0);
    EXPECT_EQ(testing::Rms(second, 0, 2), 0.0);
    EXPECT_GT(testing::Rms(second, 1, 2), 0.2);
}

TEST_F(SonorraOffline, FadesRiseAndFallInTheGivenTime)
{
    // The hum is one second long but the test mixes 131 frames, more than two seconds, so the
    // music has to repeat to be heard throughout.
    const std::string loop = Write("Music/hum.wav", testing::PcmWave(44100, 2, testing::Sine(220, 44100, 1.0, 2)));
    Sonorra.PlayMusic(loop);
    Sonorra.FadeInMusic(1000);
    MixFrames(90); // the fade, then half a second at full level
    Sonorra.FadeOutMusic(500);
    // The fade-out starts at frame 90 and takes 30 frames. At frame 119 the music still counts as
    // playing; two frames later the fade is over and has stopped it.
    MixFrames(29);
    EXPECT_TRUE(Sonorra.GetMusicPlaying());
    MixFrames(2);
    EXPECT_FALSE(Sonorra.GetMusicPlaying());
    MixFrames(10);

    const auto mix = Recorded();
    const auto levelAt = [&](double seconds) {
        // Truncating to a whole stereo frame before doubling keeps the offset even, so each window
        // begins on a left sample.
        const size_t at = 2 * static_cast<size_t>(seconds * kMixRate);
        return testing::Rms(std::vector<float>(mix.begin() + at, mix.begin() + at + 2 * 2205));
    };
    // The fade-in ends at 1.0 and the fade-out begins at 1.5 seconds, so 1.2 is at full level. The
    // probes at 0.45 and 1.7 fall near the middle of the two fades, and 2.02 just after the
    // second.
    const double full = levelAt(1.2);
    EXPECT_GT(full, 0.3);
    EXPECT_LT(levelAt(0.0), full * 0.1);
    EXPECT_NEAR(levelAt(0.45), full / 2, full * 0.1);
    EXPECT_NEAR(levelAt(1.7), full / 2, full * 0.1);
    EXPECT_EQ(levelAt(2.02), 0.0);
}

TEST_F(SonorraOffline, MissingOrDamagedFilesAreSilenceWithOneMessageEach)
{
    const std::string missingMusic = Folder.Path() + "Music/none.mid";
    // The length is given explicitly because the bytes contain zeros, at which a string built from
    // the bare literal would end.
    const std::string damagedMidi = Folder.Write("Music/bad.mid", std::string("MThd\0\0\0\6\0\1\0\1\0\0garbage", 21));
    const std::string damagedWave = Folder.Write("Music/bad.wav", std::string("RIFF\x20\0\0\0WAVEfmt junk", 20));
    const std::string missingSound = Folder.Path() + "Sound/none.wav";
    const std::string damagedSound = Folder.Write("Sound/bad.wav", std::string(500, '\x11'));

    // Old music does not play on under a request for music that fails.
    Sonorra.PlayMusic(Write("Music/good.mid", testing::QuarterNoteSong(4)));
    // The second round asks for the same files again, so a message repeated for each request would
    // show up in the count.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const auto& music : {missingMusic, damagedMidi, damagedWave}) {
            Sonorra.PlayMusic(music);
            EXPECT_FALSE(Sonorra.GetMusicPlaying()) << music;
        }
        Sonorra.PlaySoundEx(missingSound, 100, 100, 50);
        Sonorra.PlaySoundEx(damagedSound, 100, 100, 50);
        // Reserving meets the same damaged file as playing did, and must not report it a second
        // time.
        Sonorra.ReserveSound(damagedSound);
        MixFrames(5);
    }
    // Twelve failing requests leave five messages, one per file. The assertion guards the indexing
    // below, which expects them in order of first failure.
    ASSERT_EQ(Messages.size(), 5u);
    const std::vector<std::string> files = {missingMusic, damagedMidi, damagedWave, missingSound, damagedSound};
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_NE(Messages[i].find("\"" + files[i] + "\""), std::string::npos) << Messages[i];
    const auto mix = Recorded();
    // The good song was replaced before the first MixFrame, so none of its notes reach the mix
    // either.
    EXPECT_EQ(testing::Rms(mix), 0.0);
}

TEST_F(SonorraOffline, ReservedSoundsStayInMemoryUntilCancelled)
{
    const std::string path = Write("Sound/cursor.wav", testing::PcmWave(44100, 1, testing::Sine(880, 44100, 0.05)));
    Sonorra.ReserveSound(path);
    Sonorra.ReserveSound(path); // cursor and decision may share a file
    // With the file gone, any later playback has to come from memory.
    std::filesystem::remove(path);
    // Reservations are counted: the path was reserved twice, so this cancel leaves one and the
    // sound still plays. The second cancel drops it from memory, and the next play goes to the
    // missing file and reports it.
    Sonorra.CancelSound(path);
    Sonorra.PlaySoundEx(path, 100, 100, 50);
    MixFrames(5);
    EXPECT_TRUE(Messages.empty());
    Sonorra.CancelSound(path);
    Sonorra.PlaySoundEx(path, 100, 100, 50);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("cursor.wav"), std::string::npos);
    const auto mix = Recorded();
    EXPECT_GT(testing::Rms(std::vector<float>(mix.begin(), mix.begin() + 2 * 2205)), 0.1);
}

TEST_F(SonorraOffline, WaveOutputOffStopsWavesWhileMidiPlaysOn)
{
    const std::string hum = Write("Music/hum.wav", testing::PcmWave(44100, 1, testing::Sine(220, 44100, 0.5)));
    // At two seconds the beep is longer than all the frames mixed here, so one that survived
    // TermWave would be heard in the first ten.
    const std::string beep = Write("Sound/beep.wav", testing::PcmWave(44100, 1, testing::Sine(880, 44100, 2.0)));
    Sonorra.PlayMusic(hum);
    Sonorra.PlaySoundEx(beep, 100, 100, 50);
    Sonorra.TermWave();
    EXPECT_FALSE(Sonorra.GetMusicPlaying());
    // While wave output is off, a sound is ignored without a message.
    Sonorra.PlaySoundEx(beep, 100, 100, 50);
    Sonorra.PlayMusic(Write("Music/song.mid", testing::QuarterNoteSong(4)));
    EXPECT_TRUE(Sonorra.GetMusicPlaying());
    // Stops the song before any frame is mixed, so the next ten frames are silent unless a wave is
    // still running.
    Sonorra.StopMusic();
    MixFrames(10);
    Sonorra.InitWave();
    // The sound has to be asked for again: what was requested while output was off is not made up
    // for.
    Sonorra.PlaySoundEx(beep, 100, 100, 50);
    MixFrames(10);
    const auto mix = Recorded();
    EXPECT_EQ(testing::Rms(std::vector<float>(mix.begin(), mix.begin() + 2 * 10 * kFramesPerGameFrame)), 0.0);
    EXPECT_GT(testing::Rms(std::vector<float>(mix.begin() + 2 * 10 * kFramesPerGameFrame, mix.end())), 0.1);
    EXPECT_TRUE(Messages.empty());
}

TEST(Sonorra, WithoutItsSoundFontMidiIsSilentButKeepsTime)
{
    testing::TTempFolder folder;
    const std::string soundFont = folder.Path() + "missing.sf2";
    std::vector<std::string> messages;
    TSonorra sonorra(TSonorraOptions{soOffline, soundFont, [&](const std::string& m) { messages.push_back(m); }});
    sonorra.StartRecording(folder.Path() + "mix.wav");
    sonorra.Create();
    sonorra.InitMidi();
    // The missing sound font is reported once, by the time InitMidi returns.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(soundFont), std::string::npos) << messages[0];

    sonorra.PlayMusic(folder.Write("song.mid", testing::AsText(testing::QuarterNoteSong(2))));
    for (int frame = 0; frame < 30; ++frame)
        sonorra.MixFrame();
    EXPECT_NEAR(sonorra.GetMidiTick(), 30 * 16, 2);
    for (int frame = 0; frame < 31; ++frame)
        sonorra.MixFrame();
    // Two quarters last one second, or 60 frames, so the mark is set by frame 61 although no note
    // could sound.
    EXPECT_TRUE(sonorra.GetMusicLooping());
    sonorra.Release();
    const auto mix = platform::DecodeWave(platform::ReadAudioFile(folder.Path() + "mix.wav", platform::MusicFileKind),
                                          "mix.wav");
    EXPECT_EQ(mix->Frames(), 61 * kFramesPerGameFrame);
    EXPECT_EQ(testing::Rms(mix->Samples), 0.0);
}

TEST(Sonorra, DoesNothingBeforeCreateAndAfterRelease)
{
    testing::TTempFolder folder;
    const std::string song = folder.Write("song.mid", testing::AsText(testing::QuarterNoteSong(4)));
    // Here any message at all fails the test, so calls made too early or too late must be ignored
    // silently.
    TSonorra sonorra(TSonorraOptions{soOffline, "", [](const std::string& m) { ADD_FAILURE() << m; }});
    sonorra.PlayMusic(song);
    sonorra.MixFrame();
    EXPECT_FALSE(sonorra.GetMusicPlaying());
    sonorra.Create();
    sonorra.PlayMusic(song);
    // After Create the song counts as playing, even though InitMidi has not been called.
    EXPECT_TRUE(sonorra.GetMusicPlaying());
    sonorra.Release();
    EXPECT_FALSE(sonorra.GetMusicPlaying());
    EXPECT_EQ(sonorra.GetMidiTick(), 0);
}

TEST(Sonorra, ARecordingThatCannotBeCreatedIsAFileError)
{
    TSonorra sonorra(TSonorraOptions{soOffline, "", [](const std::string&) {}});
    sonorra.Create();
    // Unlike unreadable music, a recording that cannot be opened is thrown to the caller.
    EXPECT_THROW(sonorra.StartRecording("/nonexistent/tarnwell/mix.wav"), EFileError);
}

// The real path: SDL's audio thread mixing while the game thread plays and
// polls. Under ThreadSanitizer this shows the two share nothing unguarded.
TEST(Sonorra, PlaysOnTheAudioThreadOfTheDevice)
{
    // SDL's dummy driver gives an audio device without hardware. The variable has to be set before
    // Create, and being declared first it is restored last, after the library is gone.
    testing::TScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    testing::TTempFolder folder;
    std::vector<std::string> messages;
    TSonorra sonorra(TSonorraOptions{soDevice, "", [&](const std::string& m) { messages.push_back(m); }});
    sonorra.Create();
    sonorra.InitMidi();
    sonorra.InitWave();
    sonorra.PlayMusic(folder.Write("song.mid", testing::AsText(testing::QuarterNoteSong(8))));
    const std::string beep = folder.Write("beep.wav",
                                          testing::AsText(testing::PcmWave(22050, 1, testing::Sine(880, 22050, 0.1))));
    // Tick 200 comes after about 0.2 seconds of playing; the deadline only keeps a stalled audio
    // thread from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sonorra.GetMidiTick() < 200 && std::chrono::steady_clock::now() < deadline) {
        // A new beep of 0.1 seconds starts about every 10 milliseconds, so many overlap while the
        // audio thread is mixing.
        sonorra.PlaySoundEx(beep, 80, 120, 30);
        sonorra.SetMusicVolume(70);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(sonorra.GetMidiTick(), 200);
    sonorra.FadeOutMusic(50);
    // Release follows at once, while the fade of 50 milliseconds may still be running on the other
    // thread.
    sonorra.Release();
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
} // namespace tarnwell
