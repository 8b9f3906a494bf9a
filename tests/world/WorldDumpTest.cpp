/*
 * Checks the JSON description of the running world against positions the tests set up. The dump is
 * taken from the game context, once before a map is loaded and once after the party has boarded a
 * boat.
 */
#include "WorldFixture.h"

#include "world/WorldDump.h"

#include <nlohmann/json.hpp>

namespace tarnwell::testing {
namespace {

class WorldDumpTest : public TWorldFixture {};

TEST_F(WorldDumpTest, BeforeTheFirstMapThereAreNoEvents)
{
    const nlohmann::json world = DumpWorld(Context);
    EXPECT_EQ(world["mapId"], 0);
    EXPECT_EQ(world["events"], nlohmann::json::array());
    // The vehicles are listed even when no map is in play.
    EXPECT_EQ(world["vehicles"].size(), 3u);
}

TEST_F(WorldDumpTest, ReportsThePartyTheViewTheVehiclesAndTheEvents)
{
    auto map = NewMap(40, 30);
    AddEvent(map, 3, 7, 8);
    AddEvent(map, 5, 39, 0);
    // A strip of water one column wide beside the party gives the boat a cell to stand on.
    for (int row = 0; row < 30; ++row)
        map->Lower.SetTile(21, row, ttWater);
    Enter(2, map, 20, 12);
    Boat->SetPosition(2, 21, 12);
    Airship->SetPosition(1, 4, 5);
    Party.Direction = Party.Facing = drRight;
    ASSERT_TRUE(Party.BoardOrLeave());
    // Gives the boarding step time to finish, so that party, boat and view agree on column 21.
    Frames(20);

    const nlohmann::json world = DumpWorld(Context);
    EXPECT_EQ(world["mapId"], 2);
    const nlohmann::json& party = world["party"];
    EXPECT_EQ(party["x"], 21);
    EXPECT_EQ(party["y"], 12);
    EXPECT_EQ(party["direction"], drRight);
    EXPECT_EQ(party["facing"], drLeft) << "aboard, the party faces left";
    EXPECT_EQ(party["vehicle"], vkBoat);
    EXPECT_EQ(party["aboard"], true);
    EXPECT_EQ(world["view"]["scrollX"], 21 * 256 - CentredPanX) << "the view followed the step";
    EXPECT_EQ(world["view"]["scrollY"], 12 * 256 - CentredPanY);
    EXPECT_EQ(world["vehicles"]["boat"], (nlohmann::json{{"map", 2}, {"x", 21}, {"y", 12}}));
    EXPECT_EQ(world["vehicles"]["airship"], (nlohmann::json{{"map", 1}, {"x", 4}, {"y", 5}}));
    ASSERT_EQ(world["events"].size(), 2u);
    EXPECT_EQ(world["events"][1]["id"], 5);
    EXPECT_EQ(world["events"][1]["x"], 39);
    EXPECT_EQ(world["events"][0]["y"], 8);
}

} // namespace
} // namespace tarnwell::testing
