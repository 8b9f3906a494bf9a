/*
 * Checks how characters step, jump, follow routes, block one another, wrap round looping maps and
 * survive saving. A test builds a map, adds its events, enters it with the party at a chosen cell,
 * and only then changes the characters' fields. Movement is driven either through whole frames,
 * when timing or routes matter, or by calling Move and CanMove directly, when only the rule for
 * one step does.
 */
#include "WorldFixture.h"

namespace tarnwell::testing {
namespace {

class CharacterTest : public TWorldFixture {
protected:
    // A map of floor with one event at (5, 5) and the party far away.
    TTestEvent& OneEvent(std::unique_ptr<TLcfMap> map)
    {
        // Events have to be in the map before it is entered. The event with id 1 is then found at
        // index 0.
        AddEvent(map, 1, 5, 5);
        Enter(1, map, 15, 12);
        return Event(0);
    }
};

TEST_F(CharacterTest, WalkingAtSpeedFourTakesEightFrames)
{
    TTestEvent& walker = OneEvent(NewMap(20, 15));
    walker.Speed = 4;
    // Frequency 8 has a wait of 0, so no pause mixes with the frames counted here.
    walker.StartRoute(RouteOf({drRight}), 8);
    const int destinationX = 6 * 16 + 8;
    Frame();
    EXPECT_EQ(walker.Remaining, 224);
    // The cell changes at once and the picture catches up: Remaining falls from 256 by 32 a frame,
    // and a sixteenth of it is the distance still to go, 224 / 16 = 14 pixels.
    EXPECT_EQ(walker.ScreenX(), destinationX - 14);
    Frames(3);
    EXPECT_EQ(walker.Remaining, 128);
    EXPECT_EQ(walker.ScreenX(), destinationX - 8);
    Frames(4);
    EXPECT_EQ(walker.Remaining, 0);
    EXPECT_EQ(walker.PosX, 6);
    EXPECT_FALSE(walker.RouteActive) << "a route that does not repeat ends with its last step";
}

TEST_F(CharacterTest, SpeedAndFrequencyTables)
{
    // Speeds outside 1 to 6 take the nearest end: 0 acts as 1 and 9 as 6.
    const struct {
        int Speed, Walk, Jump;
    } speeds[] = {{1, 4, 8}, {3, 16, 16}, {6, 128, 64}, {0, 4, 8}, {9, 128, 64}};
    for (const auto& row : speeds) {
        EXPECT_EQ(WalkStep(row.Speed), row.Walk) << row.Speed;
        EXPECT_EQ(JumpStep(row.Speed), row.Jump) << row.Speed;
    }
    EXPECT_EQ(MoveWaitOf(1), 256);
    EXPECT_EQ(MoveWaitOf(8), 0);
}

TEST_F(CharacterTest, DiagonalMovesTurnOnlyAFacingPointingAway)
{
    TTestEvent& walker = OneEvent(NewMap(20, 15));
    walker.Facing = drUp;
    walker.Move(drUpRight);
    // Up is already part of up-right, so the facing stays. Left points away from it and becomes
    // right further down.
    EXPECT_EQ(walker.Facing, drUp);
    EXPECT_EQ(walker.PosX, 6);
    EXPECT_EQ(walker.PosY, 4);
    // Ends the first step by hand, as no frames run here.
    walker.Remaining = 0;
    walker.Facing = drLeft;
    walker.Move(drUpRight);
    EXPECT_EQ(walker.Facing, drRight);
}

TEST_F(CharacterTest, DiagonalNeedsOneFreeLShapedPath)
{
    auto map = NewMap(20, 15);
    map->Lower.SetTile(5, 4, ttWall);
    // The target (6, 4) stays open; only the two cells beside the diagonal, (5, 4) and (6, 5), are
    // walls.
    map->Lower.SetTile(6, 5, ttWall);
    TTestEvent& walker = OneEvent(std::move(map));
    walker.Move(drUpRight);
    EXPECT_EQ(walker.Remaining, 0) << "both corners closed";
}

TEST_F(CharacterTest, BlockedRouteStepIsSkippedOrRetried)
{
    auto map = NewMap(20, 15);
    map->Lower.SetTile(4, 5, ttWall);
    TTestEvent& walker = OneEvent(std::move(map));
    walker.Direction = walker.Facing = drDown;
    // The last argument lets the route skip a step it cannot take. The skipped step must leave no
    // trace, so direction and facing return to down.
    walker.StartRoute(RouteOf({drLeft}, false, true), 8);
    Frame();
    EXPECT_FALSE(walker.RouteActive);
    EXPECT_EQ(walker.Direction, drDown);
    EXPECT_EQ(walker.Facing, drDown);

    walker.StartRoute(RouteOf({drLeft}), 8);
    Frames(5);
    EXPECT_TRUE(walker.RouteActive) << "without skip the step is tried again";
    EXPECT_EQ(walker.RouteIndex, 0);
    // While a step is being retried the character already faces the way it wants to go.
    EXPECT_EQ(walker.Facing, drLeft);
}

TEST_F(CharacterTest, JumpRouteLandsTwoCellsOnOrRetriesTheWholeJump)
{
    TTestEvent& jumper = OneEvent(NewMap(20, 15));
    jumper.Speed = 3;
    // 24 opens the jump and 25 closes it. The moves between them are added up and made as one
    // leap, from column 5 to column 7.
    jumper.StartRoute(RouteOf({24, drRight, drRight, 25}), 8);
    Frame();
    EXPECT_EQ(jumper.PosX, 7);
    EXPECT_TRUE(jumper.Jumping);
    EXPECT_EQ(jumper.Remaining, 256 - JumpStep(3));
    // A jump at speed 3 takes off 16 a frame, so 256 lasts 16 frames: the one above and these 15.
    Frames(15);
    EXPECT_FALSE(jumper.Jumping);
    EXPECT_EQ(jumper.JumpHeight(), 0);

    auto blocked = NewMap(20, 15);
    // Only the landing cell is closed; the cell jumped over stays free.
    blocked->Lower.SetTile(7, 5, ttWall);
    TTestEvent& again = OneEvent(std::move(blocked));
    again.StartRoute(RouteOf({24, drRight, drRight, 25}), 8);
    Frame();
    EXPECT_EQ(again.PosX, 5);
    EXPECT_EQ(again.RouteIndex, 0) << "the whole jump is tried again";
}

TEST_F(CharacterTest, JumpOfNoCellsAlwaysHappens)
{
    TTestEvent& jumper = OneEvent(NewMap(20, 15));
    TLcfgShip& boat = *Boat;
    // The boat shows that a jump on the spot does not ask whether its own cell is free.
    boat.SetPosition(1, 5, 5); // something standing on the same cell
    jumper.StartRoute(RouteOf({24, 25}), 8);
    Frame();
    EXPECT_TRUE(jumper.Jumping);
    // One frame at speed 3 leaves 240 of 256, which is 112 from the middle: 112 * 112 / 1024 is 12
    // in whole numbers, so the height is 16 - 12 = 4. The peak of 16 comes at 128.
    EXPECT_EQ(jumper.JumpHeight(), 16 - (128 - JumpStep(3)) * (128 - JumpStep(3)) / 1024);
}

TEST_F(CharacterTest, OverlapForbiddenBlocksAcrossLayersButLayersSeparateOthers)
{
    auto map = NewMap(20, 15);
    AddEvent(map, 1, 5, 5);
    AddEvent(map, 2, 6, 5);
    Enter(1, map, 7, 5);
    TTestEvent& a = Event(0);
    TTestEvent& b = Event(1);
    a.Layer = clBelow;
    b.Layer = clAbove;
    EXPECT_TRUE(a.CanMove(5, 5, 6, 5)) << "different layers pass";
    b.OverlapForbidden = true;
    // Only the other event carries the flag, yet it stops this one: either side's flag is enough.
    EXPECT_FALSE(a.CanMove(5, 5, 6, 5));

    // A sheet sprite below the characters and the party do not meet;
    // level with them they do.
    b.SpriteName = "someone";
    b.Layer = clBelow;
    EXPECT_TRUE(b.CanMove(6, 5, 7, 5));
    b.Layer = clSame;
    EXPECT_FALSE(b.CanMove(6, 5, 7, 5));
}

TEST_F(CharacterTest, BelowLayerTileEventBlockedByItsChipMeetsTheParty)
{
    // This chip's passage is used by the event below through its SpriteIndex of 5.
    DataBase.ChipSets.Find(1)->UpperPassage[5] = pbLower | pbLeft | pbUpper; // right side closed
    auto map = NewMap(20, 15);
    AddEvent(map, 1, 5, 5);
    Enter(1, map, 6, 5);
    TTestEvent& tile = Event(0);
    tile.Layer = clBelow;
    tile.SpriteIndex = 5;
    EXPECT_FALSE(tile.CanMove(5, 5, 6, 5));
    // With the party gone from the target cell the same closed side no longer matters, so the
    // block needs both.
    Party.PosX = 8;
    EXPECT_TRUE(tile.CanMove(5, 5, 6, 5));
}

TEST_F(CharacterTest, RepeatingTurnsRunOncePerFrameAtMost)
{
    TTestEvent& turner = OneEvent(NewMap(20, 15));
    // Turns take no time, so a repeating route of nothing but turns would never let the frame end.
    // Stopping at the starting index bounds it: two right turns a frame, from down to left to up.
    turner.StartRoute(RouteOf({16, 16}, true), 8); // turn right, turn right
    Frame();
    EXPECT_EQ(turner.RouteIndex, 0) << "both turns, then the loop stops where it began";
    EXPECT_EQ(turner.Facing, drUp) << "down turned right twice";
    Frame();
    EXPECT_EQ(turner.Facing, drDown);
}

TEST_F(CharacterTest, RouteCommandsChangeTheirFields)
{
    TTestEvent& c = OneEvent(NewMap(20, 15));
    // 40 stands twice to show that its effect adds up. 99 does not stop the route, since the 12
    // after it still turns the character.
    c.StartRoute(RouteOf({26, 28, 30, 36, 38, 40, 40, 99, 12}), 8);
    Frames(3);
    EXPECT_TRUE(c.FacingLocked);
    EXPECT_EQ(c.Speed, 4);
    EXPECT_TRUE(c.Through);
    EXPECT_TRUE(c.RouteThrough);
    EXPECT_TRUE(c.AnimationStopped);
    EXPECT_EQ(c.Transparency, 2);
    EXPECT_EQ(c.Facing, drUp) << "face commands set the facing even when locked";
    // The 8 given to StartRoute holds only while the route runs.
    EXPECT_EQ(c.Frequency, 2) << "the frequency before the route comes back";
}

TEST_F(CharacterTest, SwitchCommandRefreshesPagesAndSoundGoesToTheSystem)
{
    TTestEvent& c = OneEvent(NewMap(20, 15));
    TLcfMoveRoute route = RouteOf({32, 35});
    // 32 takes its switch number from Integer and 35 its sound name from Text, so both are filled
    // in by hand.
    route.Commands[0].Integer = 4;
    route.Commands[1].Text = "step";
    c.StartRoute(route, 8);
    Frames(2);
    EXPECT_EQ(System.Switch(4), 1);
    ASSERT_EQ(Sound.Sounds.size(), 1u);
    EXPECT_EQ(Sound.Sounds[0], "step");
}

TEST_F(CharacterTest, LoopingMapWrapsStepsAndScreenPositions)
{
    TTestEvent& walker = OneEvent(NewMap(30, 20, stBoth));
    walker.PosX = 29;
    walker.Move(drRight);
    EXPECT_EQ(walker.PosX, 0);
    EXPECT_GE(walker.ScreenX(), -8);
    // From column 0 on a map 30 wide, column 28 is 28 steps to the right but only 2 to the left.
    walker.TurnTowards(28, 5); // nearer across the seam
    EXPECT_EQ(walker.Direction, drLeft);
    // Across the seam column 0 lies one step to the right of column 29.
    EXPECT_EQ(walker.SideTowards(29, 5, 0, 5), sdRight);
}

TEST_F(CharacterTest, SavedCharacterReadsBackEqual)
{
    TTestEvent& c = OneEvent(NewMap(20, 15));
    // A running route and a flash give the saved data more than default values to carry.
    c.StartRoute(RouteOf({drLeft, drLeft}, true), 5);
    c.FlashSprite(31, 0, 0, 20, 10);
    const TBytes bytes = c.ToBytes();
    TTestEvent copy;
    TStreamReader reader(bytes);
    copy.LoadFromStream(reader);
    EXPECT_TRUE(copy.SameAs(c));
    // These fields are checked apart from SameAs, so a gap in that comparison cannot hide their
    // loss.
    EXPECT_EQ(copy.Route.Commands.size(), 2u);
    EXPECT_EQ(copy.PosX, 5);
    EXPECT_DOUBLE_EQ(copy.FlashLevel, 20);
}

} // namespace
} // namespace tarnwell::testing
