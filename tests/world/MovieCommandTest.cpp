/*
 * Plays a short generated movie, or fails to, and compares the calls the sound library receives
 * around it. The wave output must be shut for the movie and brought back on every way out: normal
 * end, missing file and display reset. PlayBefore starts music and clears the recorded calls, Play
 * runs the command, and the remaining list is what the movie alone caused.
 */
#include "world/MovieCommand.h"

#include "core/AssetLookup.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "media/Sonorra.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

#include <gtest/gtest.h>

#include "support/AudioFixtures.h"
#include "support/RecordingSound.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

namespace tarnwell {
namespace {

using TCalls = std::vector<std::string>;

// What the sound library hears after the movie: wave output and the four
// system sounds come back.
const TCalls WaveBack{"initwave", "reserve Cursor1", "reserve Decision1", "reserve Cancel1", "reserve Buzzer1"};

TCalls Join(TCalls calls, const TCalls& more)
{
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

class MovieCommandTest : public ::testing::Test {
protected:
    MovieCommandTest()
    {
        Folder.Write("Music/Theme.wav", testing::AsText(testing::PcmWave(22050, 1, testing::Sine(440, 22050, 0.1))));
        const std::vector<uint8_t> song = testing::QuarterNoteSong(4);
        Folder.Write("Music/Song.mid", std::string(song.begin(), song.end()));
        // The empty write creates the Movie folder and returns the full path, which ffmpeg then
        // fills with 0.3 seconds of blue at 10 frames a second.
        EXPECT_TRUE(testing::RunFfmpeg("-f lavfi -i color=c=blue:size=32x24:rate=10:duration=0.3 -c:v mpeg4 " +
                                       Folder.Write("Movie/Clip.avi", "")));

        const char* names[] = {"Cursor1", "Decision1", "Cancel1", "Buzzer1"};
        // Indexing by kind - ssCursor needs the four system sounds to have consecutive values in
        // this order.
        for (TSystemSound kind : {ssCursor, ssDecision, ssCancel, ssBuzzer})
            DataBase.Sound[kind].Name = names[kind - ssCursor];
        System.SetDataBaseSystem(&DataBase);
        System.AttachPlayback(&Sound, &Assets, [] {});

        Display.SetHeadless(true);
        Display.SetFrameRate(60);
        Display.Start();
        Game.System = &System;
        Game.Display = &Display;
        Game.Input = &Input;
        Game.Assets = &Assets;
    }

    // The music playing before the movie.
    void PlayBefore(const std::string& name)
    {
        TLcfMusic music;
        music.Name = name;
        // A fade-in other than zero, so that its reset to 0 after the movie can be seen.
        music.FadeIn = 1500;
        music.Volume = 80;
        System.PlayMusic(music, false);
        // Drops the calls made by starting the music.
        Sound.Calls.clear();
    }

    void Play(const std::string& name) { PlayMovieCommand(Game, Sound, name, 0, 0, 320, 240); }

    testing::TTempFolder Folder;
    // The movie is created with the folder, before anything reads it.
    TAssetLookup Assets{Folder.Path(), ""};
    TLcfSystem DataBase;
    TLcfgSystem System;
    testing::TRecordingSound Sound;
    TAuroraDraw Display;
    TMultiInput Input{Display};
    TGameContext Game;
};

TEST_F(MovieCommandTest, WaveMusicStopsForTheMovieAndStartsAgainWithoutFadeIn)
{
    PlayBefore("Theme");
    Play("Clip");
    // 0.3 seconds at 60 frames a second are about 18 display frames; the bound leaves room for
    // rounding.
    EXPECT_GT(Display.FramesWaited(), 10);
    EXPECT_EQ(Sound.Calls,
              Join({"fadeout 0", "termwave"}, Join(WaveBack, {"play Theme.wav", "fadein 0", "volume 80"})));
    EXPECT_EQ(System.CurrentMusic.FadeIn, 0);
    EXPECT_FALSE(System.MusicStopped);
}

TEST_F(MovieCommandTest, MidiMusicPlaysOnThroughTheMovie)
{
    PlayBefore("Song");
    Play("Clip");
    // MIDI does not use the wave output, so there is neither a fade-out nor a new start; only the
    // volume is set again.
    EXPECT_EQ(Sound.Calls, Join({"termwave"}, Join(WaveBack, {"volume 80"})));
    EXPECT_EQ(System.CurrentMusic.FadeIn, 0);
}

// A movie that is not in the Movie folder (or whose name would lead out
// of it) is not there; the wave output comes back all the same, and the
// music is left as the failure found it.
TEST_F(MovieCommandTest, AMissingMovieRaisesNotFoundAndStillRestoresTheWaveOutput)
{
    // The file lies one level above Movie, where both spellings of the parent path would find it
    // if they were followed.
    Folder.Write("Outside.avi", "not to be reached");
    for (const std::string name : {"Nothing", "..\\Outside", "../Outside"}) {
        PlayBefore("Song");
        try {
            Play(name);
            ADD_FAILURE() << "played " << name;
        } catch (const EDirectShowError& error) {
            EXPECT_EQ(error.Reason, "VFW_E_NOT_FOUND");
            EXPECT_NE(std::string(error.what()).find("\"" + name + "\""), std::string::npos) << error.what();
        }
        // Compared with a movie that played, "volume 80" is absent: the exception skips the
        // music's part, but not the wave output's.
        EXPECT_EQ(Sound.Calls, Join({"termwave"}, WaveBack)) << name;
    }
    EXPECT_EQ(Display.FramesWaited(), 0);
}

TEST_F(MovieCommandTest, AResetDuringTheMovieStillRestoresTheWaveOutput)
{
    PlayBefore("Song");
    Display.AddFrameHook([&](int64_t frame) {
        // Frame 3 falls well inside the roughly 18 frames of the clip, so the reset arrives while
        // the movie is playing.
        if (frame == 3)
            Display.RequestReset();
    });
    EXPECT_THROW(Play("Clip"), EAuroraDrawReset);
    EXPECT_EQ(Sound.Calls, Join({"termwave"}, WaveBack));
    EXPECT_FALSE(Display.MoviePlaying());
}

} // namespace
} // namespace tarnwell
