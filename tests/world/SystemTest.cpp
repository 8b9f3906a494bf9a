/*
 * Checks the game's system state: switches and variables, settings that replace those of the
 * database, music and sound playback, and saving. The system reads its defaults from a database
 * the tests can change and sends playback to a recorder. Many tests therefore compare the recorded
 * calls, order included, while others change the database afterwards to see whether a replacement
 * is still held.
 */
#include "world/LGD_System.h"

#include "core/AssetLookup.h"
#include "media/Sonorra.h"

#include <gtest/gtest.h>

#include "support/RecordingSound.h"

#include <string>
#include <vector>

namespace tarnwell {
namespace {

TLcfMusic MusicNamed(const std::string& name, int volume = 100)
{
    TLcfMusic music;
    music.Name = name;
    music.Volume = volume;
    return music;
}

TLcfSound SoundNamed(const std::string& name)
{
    TLcfSound sound;
    sound.Name = name;
    return sound;
}

class SystemTest : public ::testing::Test {
protected:
    SystemTest()
    {
        DataBase.Music[smBattle] = MusicNamed("Battle1");
        DataBase.Sound[ssDecision] = SoundNamed("Decision1");
        DataBase.Transition[stMapExit] = 3;
        // The system keeps reading this object, so a test can change the database later and see
        // the new value wherever no replacement is set.
        System.SetDataBaseSystem(&DataBase);
        // The callback only counts how often the system asks for the frame timing to be reset.
        System.AttachPlayback(&Sound, &Assets, [this] { ++TimingResets; });
    }

    TLcfSystem DataBase;
    TLcfgSystem System;
    testing::TRecordingSound Sound;
    TAssetLookup Assets{"/nonexistent/", ""};
    int TimingResets = 0;
};

TEST_F(SystemTest, SwitchesAndVariablesOutsideTheirRangeReadZeroAndGrowOnWrite)
{
    EXPECT_EQ(System.Switch(0), 0);
    EXPECT_EQ(System.Variable(-5), 0);
    System.SetVariableCount(100);
    System.SetVariable(500, 7);
    // Writing past the end grows the list exactly to the number written, and the skipped entries
    // read 0.
    EXPECT_EQ(System.VariableCount(), 500);
    EXPECT_EQ(System.Variable(500), 7);
    EXPECT_EQ(System.Variable(499), 0);
    System.SetSwitch(0, 1);
    // Numbers start at 1, so a write to switch 0 is dropped and does not grow the list.
    EXPECT_EQ(System.SwitchCount(), 0);
    System.SetSwitch(3, 5);
    // A switch holds only 0 or 1, so the 5 is stored as 1.
    EXPECT_EQ(System.Switch(3), 1);
    // A damaged script cannot make the state ask for gigabytes.
    System.SetVariable(2000000000, 1);
    EXPECT_EQ(System.VariableCount(), 500);
}

TEST_F(SystemTest, AReplacementEqualToTheDataBaseEmptiesItsSlot)
{
    System.SetMusic(smBattle, MusicNamed("Boss"));
    EXPECT_EQ(System.Music(smBattle).Name, "Boss");
    System.SetMusic(smBattle, MusicNamed("Battle1"));
    // Changing the database reveals whether the slot is empty: a stored copy would still answer
    // Battle1.
    DataBase.Music[smBattle] = MusicNamed("Battle2");
    EXPECT_EQ(System.Music(smBattle).Name, "Battle2") << "the database applies again";

    // 3 is the database's own value, so nothing is stored and the change to 7 shows through.
    System.SetTransition(stMapExit, 3);
    DataBase.Transition[stMapExit] = 7;
    EXPECT_EQ(System.Transition(stMapExit), 7);

    DataBase.SystemGraphic = "System";
    // The name matches the database but the font does not. The replacement is dropped only when
    // name, window style and font all match.
    System.SetSystemGraphic("System", DataBase.WindowStyle, DataBase.MessageFont + 1);
    EXPECT_FALSE(System.SystemGraphicOverride.empty()) << "another font keeps the replacement";
    System.SetSystemGraphic("System", DataBase.WindowStyle, DataBase.MessageFont);
    EXPECT_TRUE(System.SystemGraphicOverride.empty());
}

TEST_F(SystemTest, ClearGivesANewGameState)
{
    // These values differ from those of a new game, so the checks fail if Clear leaves them alone.
    System.LastSaveSlot = 4;
    System.SaveAllowed = false;
    System.SetSwitch(2, 1);
    System.Clear();
    EXPECT_EQ(System.LastSaveSlot, 1);
    EXPECT_TRUE(System.SaveAllowed && System.MenuAllowed && System.EscapeAllowed && System.TeleportAllowed);
    EXPECT_EQ(System.SwitchCount(), 0);
    EXPECT_EQ(System.MessagePosition, mpBottom);
    EXPECT_TRUE(System.CurrentMusic.IsOff());
}

TEST_F(SystemTest, TheSameMusicTwiceAdjustsWithoutRestarting)
{
    System.PlayMusic(MusicNamed("Town"), false);
    System.PlayMusic(MusicNamed("Town", 60), false);
    // The second call adds just the volume change. The timing is still reset for both calls, hence
    // the count of 2.
    const std::vector<std::string> expected{"play Town", "fadein 0", "volume 100", "volume 60"};
    EXPECT_EQ(Sound.Calls, expected);
    EXPECT_EQ(TimingResets, 2);
}

TEST_F(SystemTest, AFadeOutReachesTheLibraryOnceAndOffStopsAndMarksStopped)
{
    System.PlayMusic(MusicNamed("Town"), false);
    Sound.Calls.clear();
    System.FadeOutMusic(800);
    // The first call has already marked the music as stopped, so this one must not reach the
    // library, where it would begin the fade anew.
    System.FadeOutMusic(800);
    EXPECT_EQ(Sound.Calls, std::vector<std::string>{"fadeout 800"});
    EXPECT_TRUE(System.MusicStopped);

    Sound.Calls.clear();
    System.PlayMusic(MusicNamed("Town"), false);
    // The stopped mark is what tells this case from music that is still playing, where the same
    // name would only adjust the volume.
    EXPECT_EQ(Sound.Calls.front(), "play Town") << "after a fade-out the same music starts again";

    Sound.Calls.clear();
    System.PlayMusic(MusicNamed("(OFF)"), false);
    EXPECT_EQ(Sound.Calls.front(), "stop");
    EXPECT_TRUE(System.MusicStopped);
}

TEST_F(SystemTest, SoundsNamedOffPlayNothing)
{
    System.PlaySound(SoundNamed("(OFF)"));
    EXPECT_TRUE(Sound.Calls.empty());
    System.PlaySound(SoundNamed("Door"));
    EXPECT_EQ(Sound.Calls, std::vector<std::string>{"sound Door"});
}

TEST_F(SystemTest, ReplacingADecisionSoundSwapsTheReservedFile)
{
    System.SetSystemSound(ssDecision, SoundNamed("Chime"));
    System.SetSystemSound(ssDecision, SoundNamed("Decision1"));
    // The old file is cancelled before the new one is reserved. Going back to the database's sound
    // empties the slot but must still swap the files.
    const std::vector<std::string> expected{"cancel Decision1", "reserve Chime", "cancel Chime", "reserve Decision1"};
    EXPECT_EQ(Sound.Calls, expected);
    EXPECT_EQ(System.SystemSound(ssDecision).Name, "Decision1");
}

TEST_F(SystemTest, SaveAndLoadKeepEveryField)
{
    System.SceneNumber = snMenu;
    System.FrameCount = 1234;
    System.SetVariable(3, -9);
    System.MessageFaceName = "Hero";
    System.SetMusic(smBattle, MusicNamed("Boss"));
    System.SetTransition(stMapEntry, 5);
    const TBytes bytes = System.ToBytes();

    TLcfgSystem loaded;
    // Replacements alone are in the save. The map exit transition was never replaced, so it has to
    // come from the database as 3.
    loaded.SetDataBaseSystem(&DataBase);
    TStreamReader reader(bytes);
    loaded.LoadFromStream(reader);
    EXPECT_EQ(loaded.SceneNumber, snMenu);
    EXPECT_EQ(loaded.FrameCount, 1234);
    EXPECT_EQ(loaded.Variable(3), -9);
    EXPECT_EQ(loaded.MessageFaceName, "Hero");
    EXPECT_EQ(loaded.Music(smBattle).Name, "Boss");
    EXPECT_EQ(loaded.Transition(stMapEntry), 5);
    EXPECT_EQ(loaded.Transition(stMapExit), 3);
    // Writing the loaded state again catches a saved field that is lost on loading even though no
    // check above names it.
    EXPECT_EQ(loaded.ToBytes(), bytes);
}

} // namespace
} // namespace tarnwell
