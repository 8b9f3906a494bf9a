// The screen, picture, sound and movie commands: what they set and how long
// the script waits for them.

#include "ScriptFixture.h"

#include "data/LD_Animation.h"
#include "script/EventCode.h"
#include "world/FieldControl.h"
#include "world/LGD_Picture.h"
#include "world/LGD_Screen.h"

namespace tarnwell::testing {
namespace {

// A field that only counts how the screen was taken away and brought back.
class TRecordingField : public TFieldControl {
public:
    void RequestTeleport(int, int, int, int) override {}
    void ExecuteTeleport() override {}
    void EnterBattle() override {}
    void RequestGameOverCheck() override {}
    void EraseScreen(int type) override { Erased.push_back(type); }
    void ShowScreen(int type) override { Shown.push_back(type); }
    void RefreshCharacters() override {}
    void SetFadeInStep(int) override {}

    std::vector<int> Erased;
    std::vector<int> Shown;
};

class ScreenCommandsTest : public TScriptFixture {
protected:
    ScreenCommandsTest()
    {
        Game.Screen = &Screen;
        Game.PictureList = &Pictures;
        Game.Field = &Field;
        Game.Display = &Display;
        Screen.Attach(&Game);
        Pictures.Attach(&Game, &Screen);
        System.SetVariableCount(10);
    }

    // Runs the lines on a fresh interpreter; the frames the script waited
    // before the line after them ran.
    int RunLines(std::vector<TLcfEventScriptLine> lines, int eventId = 0)
    {
        // An extra last line sets variable 10 to 1, so the frame in which it changes shows when
        // the lines before it were done.
        constexpr int marker = 10;
        System.SetVariable(marker, 0);
        lines.push_back(Line(ecControlVariables, 0, {0, marker, marker, 0, 0, 1}));
        TLcfEventScriptList script;
        script.Lines = std::move(lines);
        script.Lines.push_back(Line(0));
        // Drops whatever an earlier script left behind, so that this one starts as the only frame.
        MapState.Clear();
        Run(script, eventId);
        int waited = 0;
        // The first Frame runs before any counting, so a script that does not wait returns 0.
        // Frame updates neither screen nor pictures, so their counters still hold the values the
        // command gave them. The limit ends the loop for a script that does not get through.
        for (Frame(); System.Variable(marker) == 0 && waited < 100000; Frame())
            ++waited;
        return waited;
    }

    TLcfgScreen Screen;
    TLcfgPicture Pictures;
    TRecordingField Field;
};

TEST_F(ScreenCommandsTest, TintFlashAndShakeWaitOnlyWhenAskedAndNeverForLastingOnes)
{
    EXPECT_EQ(RunLines({Line(ecTintScreen, 0, {50, 60, 70, 80, 0, 1})}), 1) << "no time: one frame";
    EXPECT_EQ(Screen.Tone(), (TScreenTone{50, 60, 70, 80})) << "at its target at once";

    // Durations are in tenths of a second at 60 frames a second: 20 becomes 120. The seventh
    // parameter picks the mode, where 1 repeats and 2 stops; without it the flash runs once.
    EXPECT_EQ(RunLines({Line(ecFlashScreen, 0, {31, 0, 0, 20, 20, 1, 1})}), 0) << "a repeating flash never waits";
    EXPECT_EQ(Screen.FlashMode, fmRepeat);
    EXPECT_EQ(Screen.FlashFramesLeft, 120);
    RunLines({Line(ecFlashScreen, 0, {0, 0, 0, 0, 0, 0, 2})});
    EXPECT_EQ(Screen.FlashMode, fmStopping);
    EXPECT_EQ(RunLines({Line(ecFlashScreen, 0, {31, 31, 31, 31, 5, 1})}), 30)
        << "six parameters: a flash once, waited for";

    // The mode is the fifth parameter here. A lasting shake gets 65535 frames in place of the 60
    // its time of 10 would give, and mode 2 sets the count to 0.
    EXPECT_EQ(RunLines({Line(ecShakeScreen, 0, {4, 5, 10, 1, 1})}), 0) << "a lasting shake never waits";
    EXPECT_EQ(Screen.ShakeFramesLeft, 65535);
    EXPECT_EQ(Screen.ShakeMode, smLasting);
    RunLines({Line(ecShakeScreen, 0, {0, 0, 0, 0, 2})});
    EXPECT_EQ(Screen.ShakeFramesLeft, 0);
    EXPECT_EQ(RunLines({Line(ecShakeScreen, 0, {4, 5, 10, 1})}), 60);
    RunLines({Line(ecSetWeather, 0, {2, 9})});
    EXPECT_EQ(Screen.WeatherType, wtSnow);
    EXPECT_EQ(Screen.WeatherStrength, 2) << "kept to the three strengths";
}

TEST_F(ScreenCommandsTest, ShowAndMovePictureTakeTheirValuesAndOlderLinesShareOneTransparency)
{
    // 15 parameters: no bottom transparency of its own.
    RunLines({Line(ecShowPicture, 0, {3, 0, 40, 50, 0, 150, 30, 1, 100, 90, 80, 70, 1, 5, 99}, "Sign")});
    // The reference names slot 3 itself, so it follows the later show, move and erase commands.
    const TLcfgPictureItem& picture = *Pictures.PictureAt(3);
    EXPECT_EQ(picture.Name, "Sign");
    EXPECT_EQ(picture.X, 40);
    EXPECT_EQ(picture.Magnification, 150);
    // Both halves take the 30 when the line has 15 parameters; the 99 in last place is ignored.
    // With 16, the fifteenth is the bottom value, as the 60 below shows.
    EXPECT_EQ(picture.BottomTransparency, 30);
    EXPECT_TRUE(picture.TransparentColor);
    EXPECT_EQ(picture.Effect, peRotation);
    RunLines({Line(ecShowPicture, 0, {3, 0, 40, 50, 0, 150, 30, 1, 100, 90, 80, 70, 0, 5, 60, 0}, "Sign")});
    EXPECT_EQ(picture.BottomTransparency, 60);

    System.SetVariable(7, 200);
    System.SetVariable(8, 120);
    // The second parameter, 1, makes 7 and 8 variable numbers, giving the target 200, 120.
    EXPECT_EQ(RunLines({Line(ecMovePicture, 0, {3, 1, 7, 8, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 10, 1})}), 60);
    System.SetVariable(7, 0);
    EXPECT_EQ(picture.TargetX, 200) << "the variables as they were when the command ran";
    EXPECT_EQ(picture.TargetY, 120);
    EXPECT_EQ(picture.FramesLeft, 60);

    // Slots 41, -2, 0 and 99 must pass without an exception, even when the move line stops after
    // its picture number. An erased slot stays in place with an empty name.
    RunLines({Line(ecErasePicture, 0, {3}), Line(ecErasePicture, 0, {41}), Line(ecErasePicture, 0, {-2}),
              Line(ecShowPicture, 0, {0, 0, 1, 1}, "Sign"), Line(ecMovePicture, 0, {99})});
    EXPECT_TRUE(picture.Name.empty());
}

TEST_F(ScreenCommandsTest, ABattleAnimationWithWaitWaitsTwoUpdatesAFrameOnTheEventRunningIt)
{
    TLcfAnimationItem& animation = DataBase.Animations.Add(2);
    for (int frame = 1; frame <= 10; ++frame)
        animation.Frames.Add(frame);
    AddEvent(4, Script({}), trActionKey, 3, 3);
    // Ten frames of two updates each make 20. Target 10005 stands for the event running the
    // script, so it resolves to 4, the id passed to RunLines.
    EXPECT_EQ(RunLines({Line(ecShowBattleAnimation, 0, {2, 10005, 1, 0})}, 4), 20);
    EXPECT_TRUE(Screen.MapAnimationPlaying);
    EXPECT_EQ(Screen.MapAnimationTarget, 4);
    EXPECT_EQ(RunLines({Line(ecShowBattleAnimation, 0, {2, 10001, 0, 1})}), 0);
    EXPECT_TRUE(Screen.MapAnimationWholeMap);
}

TEST_F(ScreenCommandsTest, AnEventsFlashOutlastsABattleAnimationWithoutFlashes)
{
    TLcfAnimationItem& animation = DataBase.Animations.Add(2);
    for (int frame = 1; frame <= 10; ++frame)
        animation.Frames.Add(frame);
    AddEvent(4, Script({}), trActionKey, 3, 3);
    RunLines({Line(ecFlashScreen, 0, {31, 0, 0, 31, 50, 0})});
    RunLines({Line(ecShowBattleAnimation, 0, {2, 10005, 0, 0})}, 4);
    // Twenty updates finish the ten animation frames, while the flash of 50 tenths was given 300
    // frames and is still showing.
    for (int update = 0; update < 20; ++update)
        Screen.UpdateEffects();
    EXPECT_FALSE(Screen.MapAnimationPlaying);
    EXPECT_EQ(Screen.FlashRed, 31);
    EXPECT_GT(Screen.Flash().Level, 0);
}

TEST_F(ScreenCommandsTest, EraseScreenIsSkippedOnABlackScreenShowScreenNeverIs)
{
    System.SetTransition(stMapExit, 4);
    RunLines({Line(ecEraseScreen, 0, {-1}), Line(ecShowScreen, 0, {7})});
    Display.Board().Brightness = 0;
    // With brightness 0 the erase of type 3 is dropped, yet the show command still gets through.
    // The earlier erase of type -1 took the 4 set for stMapExit.
    RunLines({Line(ecEraseScreen, 0, {3}), Line(ecShowScreen, 0, {-1})});
    EXPECT_EQ(Field.Erased, (std::vector<int>{4})) << "the teleport's erase transition for a negative type";
    EXPECT_EQ(Field.Shown.size(), 2u);
}

TEST_F(ScreenCommandsTest, PlayMemorisedMusicStartsWithoutAFadeAndKeepsThatInTheSlot)
{
    System.CurrentMusic.Name = "Theme";
    System.CurrentMusic.FadeIn = 3000;
    RunLines({Line(ecMemoriseMusic)});
    EXPECT_EQ(System.MemorisedMusic.Name, "Theme");
    EXPECT_EQ(System.MemorisedMusic.FadeIn, 3000);
    // Playing clears the fade in the slot itself, so the memorised 3000 is gone for later plays
    // too.
    RunLines({Line(ecPlayMemorisedMusic)});
    EXPECT_EQ(System.MemorisedMusic.FadeIn, 0);
}

} // namespace
} // namespace tarnwell::testing
