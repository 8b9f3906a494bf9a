/*
 * Checks how the switch and variable commands change the game's state: scripts of a few lines run
 * against a prepared System, party or sound library, and the switches or variables are read back.
 * RunLines loads the lines as one script and expects a single interpreter pass to finish it. The
 * lines run in order on the same System, so a later line sees what an earlier one stored.
 */
#include "ScriptFixture.h"

#include "script/EventCode.h"
#include "support/RecordingSound.h"

namespace tarnwell::testing {
namespace {

class GameDataCommandsTest : public TScriptFixture {
protected:
    // Runs the lines to their end in one frame.
    void RunLines(std::initializer_list<TLcfEventScriptLine> lines)
    {
        Run(Script(lines));
        Interpreter.RunMap();
        ASSERT_FALSE(Interpreter.IsRunning());
    }
};

TEST_F(GameDataCommandsTest, SwitchesTurnOnOffAndToggleOverTheirRange)
{
    System.SetVariable(9, 5);
    RunLines({Line(ecControlSwitches, 0, {1, 2, 4, 0}),   // 2..4 on
              Line(ecControlSwitches, 0, {0, 3, 0, 1}),   // 3 off
              Line(ecControlSwitches, 0, {1, 4, 5, 2}),   // toggle 4 and 5
              Line(ecControlSwitches, 0, {2, 9, 0, 0}),   // the switch whose number variable 9 holds
              Line(ecControlSwitches, 0, {1, 8, 7, 0})}); // an empty range
    // 2 to 4 go on, 3 goes off, the toggle turns 4 off and 5 on, variable 9 holds 5 and so sets 5
    // on, and 8..7 touches nothing: 2 and 5 remain on.
    const std::vector<int> expected{0, 1, 0, 0, 1, 0, 0, 0};
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(System.Switch(id), expected[id - 1]) << "switch " << id;
}

TEST_F(GameDataCommandsTest, VariableArithmeticIsSixtyFourBitClampedAndSafeFromZero)
{
    System.SetVariable(1, 7);
    System.SetVariable(2, -7);
    // 9000000 * 1000 is 9000000000, more than 32 bits hold, so the product has to exist in 64 bits
    // before it is clamped to 9999999.
    System.SetVariable(3, 9000000);
    System.SetVariable(10, 2);
    System.SetVariable(11, 3);
    // The fourth number picks the operation (0 set, 1 add, 3 multiply, 4 divide, 5 remainder), the
    // fifth the operand's source (0 the number itself, 1 a variable, 2 a variable named by a
    // variable).
    RunLines({Line(ecControlVariables, 0, {0, 1, 0, 5, 0, 2}),    // 7 % 2
              Line(ecControlVariables, 0, {0, 2, 0, 5, 0, 2}),    // -7 % 2: the dividend's sign
              Line(ecControlVariables, 0, {0, 3, 0, 3, 0, 1000}), // clamped
              Line(ecControlVariables, 0, {0, 4, 0, 4, 0, 0}),    // divided by 0 counts as 1
              Line(ecControlVariables, 0, {1, 5, 6, 0, 2, 10}),   // 5..6 := variable[variable 10], now -1
              Line(ecControlVariables, 0, {0, 7, 0, 1, 1, 11})}); // += variable 11
    EXPECT_EQ(System.Variable(1), 1);
    EXPECT_EQ(System.Variable(2), -1);
    EXPECT_EQ(System.Variable(3), 9999999);
    EXPECT_EQ(System.Variable(4), 0);
    EXPECT_EQ(System.Variable(5), -1);
    EXPECT_EQ(System.Variable(6), -1);
    EXPECT_EQ(System.Variable(7), 3);
}

TEST_F(GameDataCommandsTest, RandomOperandsStayWithinTheirBoundsInEitherOrder)
{
    // A single draw would prove little; 50 rounds over four variables check 200 values.
    for (int round = 0; round < 50; ++round) {
        RunLines({Line(ecControlVariables, 0, {1, 1, 4, 0, 3, 10, -3})});
        for (int id = 1; id <= 4; ++id) {
            EXPECT_GE(System.Variable(id), -3);
            EXPECT_LE(System.Variable(id), 10);
        }
    }
}

TEST_F(GameDataCommandsTest, ACharacterOperandReadsItsCellAndFacingAsOnTheNumberPad)
{
    Party.PosX = 4;
    Party.PosY = 6;
    Party.Facing = drLeft;
    // 10001 names the party here, and the last number picks its x, its y or its facing, where left
    // reads as 4.
    RunLines({Line(ecControlVariables, 0, {0, 1, 0, 0, 6, 10001, 1}),
              Line(ecControlVariables, 0, {0, 2, 0, 0, 6, 10001, 2}),
              Line(ecControlVariables, 0, {0, 3, 0, 0, 6, 10001, 3})});
    EXPECT_EQ(System.Variable(1), 4);
    EXPECT_EQ(System.Variable(2), 6);
    EXPECT_EQ(System.Variable(3), 4);
}

TEST_F(GameDataCommandsTest, TheMusicPositionIsTheSoundLibrarysAndEnemiesReadNothingOutsideABattle)
{
    const TLcfEventScriptLine musicPosition = Line(ecControlVariables, 0, {0, 1, 0, 0, 7, 8});
    // No sound library at all: nothing plays.
    RunLines({musicPosition});
    EXPECT_EQ(System.Variable(1), 0);
    TRecordingSound sound;
    sound.MidiTick = 1920;
    System.AttachPlayback(&sound, nullptr, {});
    // The line for variable 2 adds to it, so 5 stays 5 only if the operand reads as 0.
    System.SetVariable(2, 5);
    RunLines({musicPosition,
              // item 8 and hero 8's level are not the music's position
              Line(ecControlVariables, 0, {0, 2, 0, 1, 4, 8, 0}),
              // enemy 1's HP and agility, with no battle being fought
              Line(ecControlVariables, 0, {0, 3, 0, 0, 8, 0, 0}), Line(ecControlVariables, 0, {0, 4, 0, 0, 8, 0, 7})});
    EXPECT_EQ(System.Variable(1), 1920);
    EXPECT_EQ(System.Variable(2), 5);
    EXPECT_EQ(System.Variable(3), 0);
    EXPECT_EQ(System.Variable(4), 0);
    // The sound object is local to this test, so System has to let go of it before it is
    // destroyed.
    System.AttachPlayback(nullptr, nullptr, {});
}

} // namespace
} // namespace tarnwell::testing
