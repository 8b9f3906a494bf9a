// The screen's flash and shake over a battle (from an animation's timings
// and from the effects an event sets), and the party's timers shown in it.

#include "battle/BattleSceneFixture.h"

namespace tarnwell {
namespace {

using namespace testing;

class BattleScreenEffectsTest : public TBattleSceneFixture {
protected:
    // An animation of ten empty frames whose third frame flashes the screen
    // red at full strength and shakes it.
    void AddFlashingAnimation()
    {
        TLcfAnimationItem& animation = DataBase.Animations.Add(1);
        for (int frame = 0; frame < 10; ++frame)
            animation.Frames.Append();
        TLcfAnimationTimingItem& timing = animation.Timings.Append();
        timing.Frame = 3;
        timing.FlashScope = 2;
        timing.FlashRed = 31;
        timing.FlashGreen = 0;
        timing.FlashBlue = 0;
        timing.FlashStrength = 31;
        timing.Shake = 2;
    }
};

TEST_F(BattleScreenEffectsTest, AnAnimationsScreenFlashColoursTheBackdropOnItsFramesAndFades)
{
    AddFlashingAnimation();
    Begin();
    Battle->PlayEnemySideAnimation(1, 0);
    // Two counts per frame: counts 1..3 show frames 0 and 1, count 4 the
    // third frame at the full level, count 8 the fifth at 31 x 5 div 6.
    struct TCase {
        int Counts;
        uint16_t Backdrop;
    };
    // Green (0, 32, 0) under red 31: at level k each channel becomes
    // (k x flash + (32 - k) x own) div 32.
    const TCase cases[] = {{3, BackdropColour.Board()}, {4, Pack565(30, 1, 0)}, {8, Pack565(24, 7, 0)}};
    int counts = 0;
    for (const TCase& c : cases) {
        while (counts < c.Counts) {
            Frame();
            ++counts;
        }
        EXPECT_EQ(At(160, 2), c.Backdrop) << "after " << c.Counts << " counts";
    }
    // The enemy's own picture is untouched by the screen's flash.
    EXPECT_EQ(At(EnemyX + ScreenEffects.ShakeX, EnemyY), EnemyColour.Board());
}

TEST_F(BattleScreenEffectsTest, AnAnimationsScreenShakeMovesTheBackdropAndTheBattlers)
{
    AddFlashingAnimation();
    Begin();
    Battle->PlayEnemySideAnimation(1, 0);
    for (int counts = 0; counts < 5; ++counts)
        Frame();
    // Started on count 4 (strength 3, speed 4): one update later the shake
    // has followed the wave by its most, 3 x 4 div 4 + 1 = 4 pixels left.
    ASSERT_EQ(ScreenEffects.ShakeX, -4);
    EXPECT_EQ(At(316, 2), 0) << "the right edge is uncovered";
    EXPECT_NE(At(315, 2), 0);
    // The enemy's picture (32 wide, centred on x 80) is drawn 4 pixels left.
    EXPECT_EQ(At(EnemyX - 16 - 4, EnemyY), EnemyColour.Board());
    EXPECT_EQ(At(EnemyX + 15 - 4, EnemyY), EnemyColour.Board());
    EXPECT_NE(At(EnemyX + 15 - 3, EnemyY), EnemyColour.Board());
}

TEST_F(BattleScreenEffectsTest, AnEventsFlashAndShakeRunOnInTheBattle)
{
    Begin();
    // As the flash and shake commands of a battle event set them.
    ScreenEffects.FlashScreen(0, 0, 31, 16, 2, fmOnce);
    ScreenEffects.ShakeScreen(5, 5, 60, smOnce);
    Frame();
    // One update: level 16 - 16 div 2 = 8 of blue on green (0, 32, 0);
    // the shake of strength 5 and speed 5 is at 3 pixels.
    EXPECT_EQ(At(160, 2), Pack565(0, 24, 7));
    EXPECT_EQ(ScreenEffects.ShakeX, 3);
    EXPECT_EQ(At(2, 2), 0);
    EXPECT_NE(At(3, 2), 0);
    Frame();
    Frame();
    EXPECT_EQ(At(160, 2), BackdropColour.Board()) << "the flash is over";
}

TEST_F(BattleScreenEffectsTest, TimersThatRunInBattleShowInTheLowerCorners)
{
    Begin();
    PartyInfo.SetTimer(0, 65);
    PartyInfo.StartTimer(0, true, true);
    PartyInfo.SetTimer(1, 30);
    PartyInfo.StartTimer(1, true, false);
    const int32_t set = PartyInfo.Timer(0).Frames;
    Frame();
    // Timer 1's first digit at (4, 140) in the system graphic's colour;
    // timer 2 does not run in battles and is not shown at (276, 140).
    EXPECT_EQ(At(4, 140), SkinColour.Board());
    EXPECT_EQ(At(4 + 39, 155), SkinColour.Board());
    EXPECT_EQ(At(276, 140), BackdropColour.Board());
    EXPECT_EQ(PartyInfo.Timer(0).Frames, set - 1) << "it counts down in the battle";
}

} // namespace
} // namespace tarnwell
