// The map, movement and camera commands on a small running world (the
// teleports themselves are played by the scenario tests, which have a field).

#include "ScriptFixture.h"

#include "script/EventCode.h"
#include "world/LGD_Teleport.h"

namespace tarnwell::testing {
namespace {

// Adds a way to run lines to their end and a walkable map to the shared fixture. Tests that need
// terrain or a walking party call OpenGround first; the others work on positions and settings
// alone.
class MapCommandsTest : public TScriptFixture {
protected:
    // Runs the lines to their end in one frame.
    void RunLines(std::initializer_list<TLcfEventScriptLine> lines)
    {
        Run(Script(lines));
        Interpreter.RunMap();
        // One pass has to finish the script, so lines that wait do not belong here; tests with
        // waits call Run and RunMap themselves.
        ASSERT_FALSE(Interpreter.IsRunning());
    }

    // Every cell open ground of chipset 1: lower chip 5000, nothing above.
    TLcfChipSetItem& OpenGround()
    {
        // The entry is returned by reference so that a test can go on changing it. The terrain
        // test sets its terrain numbers after SetChipSet, and the map still reads them.
        TLcfChipSetItem& chipSet = DataBase.ChipSets.Add(1);
        chipSet.LowerPassage.fill(pbSides);
        chipSet.UpperPassage.fill(pbSides | pbStar);
        // Both layers get the size the loops below fill, 20 by 15 cells.
        MapFile.Lower.Resize(20, 15);
        MapFile.Upper.Resize(20, 15);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 20; ++x) {
                MapFile.Lower.SetTile(x, y, 5000);
                MapFile.Upper.SetTile(x, y, 10000);
            }
        Map.SetChipSet(1);
        return chipSet;
    }
};

TEST_F(MapCommandsTest, EventsArePlacedSwappedAndFoundOnTheirCells)
{
    AddEvent(1, Script({}), trActionKey, 2, 2);
    AddEvent(2, Script({}), trActionKey, 5, 5);
    System.SetVariable(10, 8);
    System.SetVariable(11, 9);
    // Event 1 goes to (3, 4) and event 2 to (8, 9), then they change places. The lookups therefore
    // find event 2 at (3, 4), by numbers, and event 1 at (8, 9), by variables 10 and 11; the empty
    // cell (0, 0) gives 0.
    RunLines({Line(ecSetEventLocation, 0, {1, 0, 3, 4, 2}),   // to (3, 4), facing right
              Line(ecSetEventLocation, 0, {2, 1, 10, 11, 1}), // to (8, 9) by variables; no direction
              Line(ecSwapEventLocations, 0, {1, 2}), Line(ecGetEventId, 0, {0, 3, 4, 20}),
              Line(ecGetEventId, 0, {1, 10, 11, 21}), Line(ecGetEventId, 0, {0, 0, 0, 22})});
    const TLcfgEventItem& first = EventById(Events(), 1);
    const TLcfgEventItem& second = EventById(Events(), 2);
    EXPECT_EQ(std::pair(first.PosX, first.PosY), std::pair(8, 9));
    EXPECT_EQ(std::pair(second.PosX, second.PosY), std::pair(3, 4));
    EXPECT_EQ(first.Direction, drRight);
    EXPECT_EQ(first.Facing, drDown) << "placing turns the direction only";
    EXPECT_EQ(second.Direction, drDown) << "by variables the direction stays";
    EXPECT_EQ(System.Variable(20), 2);
    EXPECT_EQ(System.Variable(21), 1);
    EXPECT_EQ(System.Variable(22), 0);
}

TEST_F(MapCommandsTest, TerrainIsReadThroughTheSubstitutedTile)
{
    TLcfChipSetItem& chipSet = OpenGround();
    chipSet.Terrain[LowerChipIndex(5003)] = 4;
    chipSet.Terrain[LowerChipIndex(5007)] = 6;
    MapFile.Lower.SetTile(6, 6, 5003);
    // The substitution counts tiles from 5000, so 3 and 7 mean 5003 and 5007. The same cell first
    // reads terrain 4, then 6, though its own tile was not set again.
    RunLines({Line(ecGetTerrain, 0, {0, 6, 6, 1}), Line(ecSubstituteTile, 0, {0, 3, 7}),
              Line(ecGetTerrain, 0, {0, 6, 6, 2}), Line(ecChangeEncounterRate, 0, {40})});
    EXPECT_EQ(System.Variable(1), 4);
    EXPECT_EQ(System.Variable(2), 6);
    EXPECT_EQ(Map.GetEncounterSteps(), 40);
}

TEST_F(MapCommandsTest, ChangingToAChipsetThatDoesNotExistIsAScriptError)
{
    // No chipset has been added in this test, so number 9 cannot be found.
    Run(Script({Line(ecChangeChipSet, 0, {9})}));
    try {
        Interpreter.RunMap();
        FAIL() << "no error";
    } catch (const ELookupError& error) {
        EXPECT_STREQ(error.what(), "Event script referenced a tileset that does not exist.");
    }
}

TEST_F(MapCommandsTest, AVehicleThePartyIsInCarriesThePartyAndItsRoute)
{
    Boat->SetPosition(1, 3, 3);
    // Both fields are needed to say that the party is in the boat: that it is aboard, and which
    // vehicle it is aboard.
    Party.Aboard = true;
    Party.VehicleType = vkBoat;
    // Both lines name the boat, but as the party is in it, the party is placed along with it and
    // receives the route. The last number of the location, 4, turns it left.
    RunLines({Line(ecSetVehicleLocation, 0, {0, 0, 1, 6, 7, 4}), Line(ecSetMoveRoute, 0, {crBoat, 5, 0, 0, 0})});
    EXPECT_EQ(std::pair(Party.PosX, Party.PosY), std::pair(6, 7));
    EXPECT_EQ(std::pair(Boat->PosX, Boat->PosY), std::pair(6, 7)) << "the boat goes with the party";
    EXPECT_EQ(Party.Direction, drLeft);
    EXPECT_TRUE(Party.RouteActive) << "the route went to the party";
    EXPECT_FALSE(Boat->RouteActive);
    EXPECT_EQ(Party.Frequency, 5);

    // A vehicle the party is not in is placed on its own.
    RunLines({Line(ecSetVehicleLocation, 0, {1, 0, 1, 2, 2}), Line(ecSetVehicleLocation, 0, {7, 0, 1, 9, 9})});
    // The line for vehicle 7, which does not exist, raised no error and moved nothing.
    EXPECT_EQ(std::pair(ShipVessel->PosX, ShipVessel->PosY), std::pair(2, 2));
    EXPECT_EQ(std::pair(Party.PosX, Party.PosY), std::pair(6, 7));

    RunLines({Line(ecHaltAllMovement)});
    EXPECT_FALSE(Party.RouteActive);
    EXPECT_EQ(Party.Frequency, 2) << "back to the frequency before the route";
}

TEST_F(MapCommandsTest, PanningWaitsForTheFramesThePanNeeds)
{
    // The frames left after the command's own run, which counts as the
    // first frame of the wait.
    const struct {
        std::vector<int32_t> Params;
        int Left;
    } cases[] = {
        {{2, 1, 2, 4, 1}, 2 * 256 / 32 - 1}, // two tiles at 32 a frame
        {{2, 0, 0, 4, 1}, 0},                // nowhere to go: no wait at all
        {{2, 3, 1, 6, 0}, 0},                // without the wait flag
    };
    // Two tiles are 2 * 256 = 512 units, at 32 a frame 16 frames, and 15 are left after the first.
    for (const auto& c : cases) {
        // Every case starts from the centre, since the wait depends on the distance still to go.
        Party.SetPanX(CentredPanX);
        Party.SetPanY(CentredPanY);
        Run(Script({Line(ecPanScreen, 0, c.Params)}));
        Interpreter.RunMap();
        EXPECT_EQ(MapState.WaitFrames, c.Left);
        // Drops the wait that is still running, which would hold up the next script.
        MapState.Clear();
    }
    RunLines({Line(ecPanScreen, 0, {0})});
    EXPECT_FALSE(Party.CameraFollows);
    RunLines({Line(ecPanScreen, 0, {1})});
    EXPECT_TRUE(Party.CameraFollows);
}

TEST_F(MapCommandsTest, SpritesFlashAndThePartyHides)
{
    AddEvent(1, Script({}), trActionKey, 2, 2);
    // The flash asks for a wait with a time of 0, and the line behind it hides the party, so the
    // party's state shows whether the script has got past the wait.
    Run(Script({Line(ecFlashSprite, 0, {1, 31, 0, 0, 20, 0, 1}), Line(ecPartyTransparency, 0, {0})}));
    Interpreter.RunMap();
    const TLcfgEventItem& event = EventById(Events(), 1);
    EXPECT_EQ(event.FlashRed, 31);
    EXPECT_EQ(event.FlashLevel, 20);
    EXPECT_FALSE(Party.Hidden) << "a flash of no time still waits a frame";
    Frame();
    EXPECT_TRUE(Party.Hidden);
    RunLines({Line(ecPartyTransparency, 0, {1})});
    EXPECT_FALSE(Party.Hidden);
}

TEST_F(MapCommandsTest, ProceedWithMovementWaitsUntilEveryRouteHasRunOnce)
{
    // One step left at frequency 8: the party walks it in 8 frames.
    OpenGround();
    // The route repeats, so waiting for its end would never finish; the command has to settle for
    // one full run. The switch marks the point where the script goes on.
    Run(Script({Line(ecSetMoveRoute, 0, {crParty, 8, 1, 0, 3}), Line(ecProceedWithMovement),
                Line(ecControlSwitches, 0, {0, 1, 1, 0})}));
    int frames = 0;
    // The party moves before the interpreter runs, as on the field.
    for (; frames < 60 && System.Switch(1) == 0; ++frames) {
        // Cleared in each frame so that Update moves the party again.
        Party.Processed = false;
        Party.Update();
        Frame();
    }
    EXPECT_EQ(System.Switch(1), 1);
    // Only one step has been completed when the switch goes on, although the route repeats.
    EXPECT_EQ(Party.PosX, 9);
    EXPECT_GE(frames, 8);
    EXPECT_TRUE(Party.RouteActive) << "a repeating route goes on after the script does";
}

TEST_F(MapCommandsTest, TheTeleportListAndTheEscapePointAreKeptByMap)
{
    TLcfgTeleport teleports;
    teleports.Attach(&Game);
    teleports.Reset();
    // The game keeps only a pointer to this local list, so it is set back to null before the test
    // ends.
    Game.Teleports = &teleports;
    // Map 5 is entered at (1, 2), map 3 is added, map 5 moves to (7, 8) and map 3 is removed. The
    // escape point is map 2 at (6, 6), turning on switch 4 on arrival.
    RunLines({Line(ecChangeTeleportList, 0, {0, 5, 1, 2, 0, 0}), Line(ecChangeTeleportList, 0, {0, 3, 4, 4, 1, 9}),
              Line(ecChangeTeleportList, 0, {0, 5, 7, 8, 0, 0}), // map 5 again: its place is replaced
              Line(ecChangeTeleportList, 0, {1, 3}), Line(ecSetEscapeLocation, 0, {2, 6, 6, 1, 4})});
    ASSERT_EQ(teleports.Count(), 2u) << "the escape point and map 5";
    const TLcfgTeleportItem* five = teleports.EntryForMap(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(std::pair(five->X, five->Y), std::pair(7, 8));
    EXPECT_EQ(teleports.EntryForMap(3), nullptr);
    const TLcfgTeleportItem& escape = teleports.EscapeEntry();
    EXPECT_EQ(escape.Map, 2);
    EXPECT_EQ(std::pair(escape.X, escape.Y), std::pair(6, 6));
    EXPECT_TRUE(escape.SwitchOnArrival);
    EXPECT_EQ(escape.Switch, 4);
    Game.Teleports = nullptr;
}

} // namespace
} // namespace tarnwell::testing
