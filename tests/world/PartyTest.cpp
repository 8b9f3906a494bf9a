/*
 * Runs the party sprite over small maps and checks movement, vehicles, encounters, terrain damage,
 * counters, panning and teleports. A test enters a map through the fixture, which writes it to the
 * project folder and loads it again, then gives the party an order and runs frames. The frames
 * matter because boarding, leaving and landing finish over several of them, not in the call that
 * starts them.
 */
#include "WorldFixture.h"

namespace tarnwell::testing {
namespace {

class PartyTest : public TWorldFixture {
protected:
    // Floor with a lake of water in columns 10..19.
    void EnterLakeMap(int x, int y)
    {
        // The water reaches the right edge of the 20-column map, so column 9 is the last land cell
        // and column 10 the first a boat can use.
        auto map = NewMap(20, 15);
        for (int row = 0; row < 15; ++row)
            for (int column = 10; column < 20; ++column)
                map->Lower.SetTile(column, row, ttWater);
        Enter(1, map, x, y);
    }

    void StepUntilStill()
    {
        // The limit of 64 frames ends the loop even if the party never comes to rest; the checks
        // after it then fail instead of the test hanging.
        for (int i = 0; i < 64 && (Party.Remaining > 0 || Party.Boarding || Party.Leaving); ++i)
            Frame();
    }
};

TEST_F(PartyTest, BoardsAParkedBoatAndLeavesItOntoLand)
{
    EnterLakeMap(9, 5);
    Boat->SetPosition(1, 10, 5);
    // Boarding copies this name to VehicleReturnMusic, and leaving plays it again, which the last
    // check reads from the recorder.
    System.CurrentMusic.Name = "Town";
    Party.Direction = Party.Facing = drRight;
    ASSERT_TRUE(Party.BoardOrLeave());
    EXPECT_EQ(System.VehicleReturnMusic.Name, "Town") << "the music that played on foot";
    StepUntilStill();
    EXPECT_TRUE(Party.Aboard);
    EXPECT_EQ(Party.VehicleType, vkBoat);
    EXPECT_EQ(Party.PosX, 10);

    Party.Move(drRight); // sailing on
    StepUntilStill();
    EXPECT_EQ(Party.PosX, 11);
    EXPECT_EQ(Boat->PosX, 11) << "the boat follows the party";

    // The boat has to be back at column 10 before leaving, since the party steps off onto the land
    // cell ahead, column 9.
    Party.Direction = drLeft;
    Party.Move(drLeft);
    StepUntilStill();
    Party.Direction = drLeft;
    ASSERT_TRUE(Party.BoardOrLeave());
    StepUntilStill();
    EXPECT_FALSE(Party.Aboard);
    EXPECT_EQ(Party.PosX, 9);
    EXPECT_EQ(Boat->PosX, 10);
    EXPECT_EQ(Party.Speed, Party.WalkSpeed);
    EXPECT_EQ(Sound.Music.back(), "Town");
}

TEST_F(PartyTest, WalkersCannotEnterWaterAndBoatsCannotSailOnLand)
{
    EnterLakeMap(9, 5);
    EXPECT_FALSE(Party.CanMove(9, 5, 10, 5));
    Boat->SetPosition(1, 10, 5);
    EXPECT_FALSE(Boat->CanMove(10, 5, 9, 5));
    EXPECT_TRUE(Boat->CanMove(10, 5, 11, 5));
}

TEST_F(PartyTest, AirshipClimbsAgainOverWaterAndLandsOnLand)
{
    EnterLakeMap(12, 5);
    Airship->SetPosition(1, 12, 5);
    ASSERT_TRUE(Party.BoardOrLeave());
    EXPECT_TRUE(Party.Flying);
    Frames(40);
    EXPECT_EQ(Airship->Ascent, 0);
    // The request is accepted, but terrain 2 has AirshipLanding false, so the party is still
    // flying after the frames.
    ASSERT_TRUE(Party.BoardOrLeave()); // land over water
    Frames(40);
    EXPECT_TRUE(Party.Aboard) << "no landing on water";
    EXPECT_TRUE(Party.Flying);

    Frames(40);
    Party.Move(drLeft);
    Party.Move(drLeft);
    // Three steps must take effect to get from column 12 to column 9. The assertion below stops
    // the test if the party is still over water, where landing is refused.
    for (int i = 0; i < 3; ++i) {
        StepUntilStill();
        Party.Move(drLeft);
    }
    StepUntilStill();
    ASSERT_LT(Party.PosX, 10);
    ASSERT_TRUE(Party.BoardOrLeave());
    Frames(40);
    EXPECT_FALSE(Party.Aboard);
    EXPECT_FALSE(Party.Flying);
    EXPECT_EQ(Party.Facing, drDown);
    EXPECT_EQ(Airship->PosX, Party.PosX);
}

TEST_F(PartyTest, EncounterChanceGrowsWithTheStepsSinceTheLastBattle)
{
    Enter(1, NewMap(20, 15), 5, 5);
    MapTree.Nodes.Find(1)->EncounterSteps = 25;
    int battles = 0;
    // At a chance of 2 % the standard deviation over 20000 trials is about 0.001, so the tolerance
    // of 0.005 is about five deviations.
    const int trials = 20000;
    for (int i = 0; i < trials; ++i) {
        // Both fields are reset for each trial, so that all trials draw at the same chance and an
        // earlier battle is not counted twice.
        Party.EncounterCounter = 0;
        Party.EncounterPending = false;
        Party.CountEncounter();
        battles += Party.EncounterPending;
    }
    // 100 % terrain, 25 steps: 100 * 0.5 / 25 / 100 = 2 % on the first steps.
    EXPECT_NEAR(battles / double(trials), 0.02, 0.005);
    battles = 0;
    for (int i = 0; i < trials; ++i) {
        // With this high counter the expected chance is three times as large: 100 * 1.5 / 25 / 100
        // = 6 %.
        Party.EncounterCounter = 200 * 25;
        Party.EncounterPending = false;
        Party.CountEncounter();
        battles += Party.EncounterPending;
    }
    EXPECT_NEAR(battles / double(trials), 0.06, 0.01);
    Map.EncounterSteps = 0;
    Party.EncounterCounter = 0;
    Party.CountEncounter();
    EXPECT_EQ(Party.EncounterCounter, 0) << "no encounters at all";
}

TEST_F(PartyTest, TerrainDamageHurtsAndPlaysItsSound)
{
    auto map = NewMap(20, 15);
    map->Lower.SetTile(6, 5, ttDamage);
    map->Lower.SetTile(7, 5, ttDamage);
    Enter(1, map, 5, 5);
    TLcfGroundItem& hurt = *DataBase.Grounds.Find(3);
    hurt.StepSound.Name = "Ouch";
    hurt.SoundOnlyOnDamage = true;
    Members.Count = 2;
    Party.Move(drRight);
    // Read before the step has finished: the damage falls as the move starts. It is 5 once,
    // although there are two members.
    EXPECT_EQ(Members.DamageTaken, 5);
    EXPECT_EQ(Sound.Sounds, std::vector<std::string>{"Ouch"});
    StepUntilStill();
    Airship->SetPosition(1, 6, 5);
    Party.BoardOrLeave();
    Frames(40);
    Party.Move(drRight);
    EXPECT_EQ(Members.DamageTaken, 5) << "the airship flies over it";
}

TEST_F(PartyTest, ActionKeyReachesAcrossUpToThreeCounters)
{
    for (int counters = 1; counters <= 4; ++counters) {
        auto map = NewMap(20, 15);
        for (int i = 0; i < counters; ++i)
            map->Upper.SetTile(6 + i, 5, ttCounter);
        AddEvent(map, 1, 6 + counters, 5);
        Enter(1, map, 5, 5);
        // Set after Enter, because the event objects exist only once the map is loaded.
        Event(0).TriggerValue = trActionKey;
        Party.Direction = drRight;
        EXPECT_EQ(Party.TouchEventsAhead(trActionKey, true), counters < 4) << counters;
    }
}

TEST_F(PartyTest, PanningFollowsTheSpeedTableAndStopsAtTheMapEdge)
{
    Enter(1, NewMap(100, 100), 50, 50);
    Party.PanScreen(drLeft, 5, 1);
    // 5 tiles are 5 * 256 = 1280 units, so 320 frames make 4 units a frame.
    EXPECT_EQ(Party.PanFramesLeft(), 320);
    Frames(320);
    EXPECT_EQ(Party.PanX, CentredPanX + 5 * 256);

    Enter(2, NewMap(100, 100), 2, 50);
    Party.PanScreen(drLeft, 5, 6);
    Frames(20);
    EXPECT_EQ(Party.PanX, CentredPanX) << "the view is at the left edge already";
}

TEST_F(PartyTest, TeleportWithinTheMapKeepsItsEvents)
{
    auto map = NewMap(40, 30);
    AddEvent(map, 1, 3, 3);
    Enter(1, map, 5, 5);
    // Differs from the column 3 in the map file, so a rebuilt event would be noticed.
    Event(0).PosX = 8;
    Party.SetPosition(1, 20, 20);
    EXPECT_EQ(Event(0).PosX, 8);
    EXPECT_EQ(Map.ScrollX, 20 * 256 - Party.PanX);
    SaveMap(2, map);
    Party.SetPosition(2, 1, 1);
    EXPECT_EQ(Event(0).PosX, 3) << "another map is built from its file";
}

} // namespace
} // namespace tarnwell::testing
