// Walking the demo's harbour (map 2, 30 x 20) and archipelago (map 3,
// 40 x 30, looping both ways): walls, counters, the looping edge, the boat,
// the airship and the encounter count. The cells named here are those of
// demo/world/Map0002.json and Map0003.json.

#include "scenario/WorldScenario.h"

namespace tarnwell {
namespace {

using namespace testing;

constexpr int Harbour = 2;
constexpr int Archipelago = 3;

TEST(WorldScenarioTest, ACounterAndAWallStopThePartyButNotItsTurning)
{
    // Below the shop's door (4, 5); the counter runs along row 3, the
    // shop's walls are column 0 and row 5 beside the door.
    TWorldScenario world(Harbour, 4, 6);
    const auto dumps = world.Play({{0, "up"}, {60, ""}, {70, "left"}, {130, ""}, {140, "down"}, {200, ""}},
                                  {60, 130, 200});
    EXPECT_EQ(CellOf(dumps.at(60)["party"]), std::pair(4, 4)) << "through the door, then stopped by the counter";
    EXPECT_EQ(dumps.at(60)["party"]["direction"], 0);
    EXPECT_EQ(CellOf(dumps.at(130)["party"]), std::pair(1, 4)) << "along the counter to the west wall";
    EXPECT_EQ(CellOf(dumps.at(200)["party"]), std::pair(1, 4)) << "the wall below";
    EXPECT_EQ(dumps.at(200)["party"]["facing"], 2) << "blocked, it still turns";
}

TEST(WorldScenarioTest, WalkingOverTheEdgeOfALoopingMapComesInFromTheOtherSide)
{
    // The home island spans the map's left and right edges on row 13
    // (columns 33..39 and 0..7); water lies beyond column 33.
    TWorldScenario world(Archipelago, 1, 13);
    const auto dumps = world.Play({{0, "left"}, {150, ""}}, {0, 160});
    EXPECT_EQ(dumps.at(0)["view"]["scrollX"], 40 * 256 + 1 * 256 - 2304) << "the view wraps too";
    const nlohmann::json& after = dumps.at(160);
    EXPECT_EQ(CellOf(after["party"]), std::pair(33, 13));
    EXPECT_EQ(after["view"]["scrollX"], 33 * 256 - 2304);
}

TEST(WorldScenarioTest, BoardsTheBoatSailsAndLeavesOnlyOntoLand)
{
    // The boat is parked at (27, 10), east of the beach; the sea ends at the
    // map's east edge, column 29.
    TWorldScenario world(Harbour, 26, 10);
    std::vector<TWorldInput> input = Taps(0, "right", 1);
    input.push_back({30, "decision"});
    input.push_back({31, ""});
    for (const TWorldInput& tap : Taps(60, "right", 4))
        input.push_back(tap);
    input.push_back({150, "decision"}); // facing the sea: stays aboard
    input.push_back({151, ""});
    for (const TWorldInput& tap : Taps(180, "left", 4))
        input.push_back(tap);
    input.push_back({280, "decision"});
    input.push_back({281, ""});
    const auto dumps = world.Play(input, {55, 170, 270, 310});

    const nlohmann::json& boarded = dumps.at(55);
    EXPECT_EQ(CellOf(boarded["party"]), std::pair(27, 10));
    EXPECT_EQ(boarded["party"]["vehicle"], 1);
    EXPECT_EQ(boarded["party"]["aboard"], true);

    const nlohmann::json& sailed = dumps.at(170);
    EXPECT_EQ(CellOf(sailed["party"]), std::pair(29, 10)) << "sailing stops at the map's edge";
    EXPECT_EQ(CellOf(sailed["vehicles"]["boat"]), std::pair(29, 10));
    EXPECT_EQ(sailed["party"]["aboard"], true) << "no leaving onto the sea";

    EXPECT_EQ(CellOf(dumps.at(270)["party"]), std::pair(27, 10)) << "the boat does not sail onto the beach";

    const nlohmann::json& ashore = dumps.at(310);
    EXPECT_EQ(CellOf(ashore["party"]), std::pair(26, 10));
    EXPECT_EQ(ashore["party"]["aboard"], false);
    EXPECT_EQ(ashore["party"]["vehicle"], 0);
    EXPECT_EQ(CellOf(ashore["vehicles"]["boat"]), std::pair(27, 10)) << "the boat stays where it was left";
}

TEST(WorldScenarioTest, TheAirshipLandsOnGrassButNotOnTheSea)
{
    // The airship waits at (2, 13) on the home island, whose grass reaches
    // column 7 on row 13; deep sea lies from column 10.
    TWorldScenario world(Archipelago, 2, 13);
    std::vector<TWorldInput> input{{0, "decision"}, {1, ""}};
    for (const TWorldInput& tap : Taps(60, "right", 8))
        input.push_back(tap);
    input.push_back({230, "decision"}); // over the sea
    input.push_back({231, ""});
    for (const TWorldInput& tap : Taps(320, "left", 5))
        input.push_back(tap);
    input.push_back({430, "decision"}); // over the grass of (5, 13)
    input.push_back({431, ""});
    const auto dumps = world.Play(input, {50, 225, 310, 500});

    EXPECT_EQ(dumps.at(50)["party"]["flying"], true);
    EXPECT_EQ(dumps.at(50)["party"]["vehicle"], 3);
    EXPECT_EQ(CellOf(dumps.at(225)["party"]), std::pair(10, 13));
    EXPECT_EQ(CellOf(dumps.at(225)["vehicles"]["airship"]), std::pair(10, 13));

    const nlohmann::json& overSea = dumps.at(310);
    EXPECT_EQ(overSea["party"]["aboard"], true) << "it climbs again instead of landing on water";
    EXPECT_EQ(overSea["party"]["flying"], true);

    const nlohmann::json& landed = dumps.at(500);
    EXPECT_EQ(CellOf(landed["party"]), std::pair(5, 13));
    EXPECT_EQ(landed["party"]["aboard"], false);
    EXPECT_EQ(landed["party"]["flying"], false);
    EXPECT_EQ(landed["party"]["facing"], 2) << "on foot again, facing down";
    EXPECT_EQ(CellOf(landed["vehicles"]["airship"]), std::pair(5, 13));
}

TEST(WorldScenarioTest, StepsAddTheirTerrainsEncounterRate)
{
    // Forest (rate 150) at (3, 14) below grass (rate 100). The map's steps
    // between encounters are raised so far that no battle interrupts the count.
    TWorldScenario world(Archipelago, 3, 13, [](TJson& tree) {
        for (TJson& node : tree["data"]["nodes"])
            if (node["id"] == 3)
                node["encounterSteps"] = 100000;
    });
    std::vector<TWorldInput> input = Taps(0, "down", 1);
    for (const TWorldInput& tap : Taps(20, "up", 1))
        input.push_back(tap);
    for (const TWorldInput& tap : Taps(40, "right", 2))
        input.push_back(tap);
    const auto dumps = world.Play(input, {0, 30, 100});
    EXPECT_EQ(dumps.at(0)["party"]["encounterCounter"], 0);
    EXPECT_EQ(dumps.at(30)["party"]["encounterCounter"], 150 + 100);
    EXPECT_EQ(dumps.at(100)["party"]["encounterCounter"], 150 + 3 * 100);
    EXPECT_EQ(CellOf(dumps.at(100)["party"]), std::pair(5, 13));
}

} // namespace
} // namespace tarnwell
