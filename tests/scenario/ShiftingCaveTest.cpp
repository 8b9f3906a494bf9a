// The demo's shifting cave (map 6), whose layout the random generator makes
// anew on every visit, reached from the real new game through its door at
// the meadow's top edge (16, 0). The cells named here are those of
// demo/world/Map0001.json and Map0006.json.

#include "scenario/WorldScenario.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace tarnwell {
namespace {

using namespace testing;

constexpr int Meadow = 1;
constexpr int Cave = 6;

// A tile's terrain: water and autotiles carry their edge pattern in the id.
int TerrainOf(int tile)
{
    return tile < 3000 ? tile / 1000 * 1000 : tile < 5000 ? tile / 50 * 50 : tile;
}

// The terrains of the cave's floor and its two variants (generator tiles 3
// to 5) as the map file names them.
std::set<int> CaveFloors()
{
    std::ifstream file(std::string(TARNWELL_SOURCE_DIR) + "/demo/world/Map0006.json");
    const auto tiles = TJson::parse(file)["data"]["generatorTiles"];
    return {TerrainOf(tiles[3].get<int>()), TerrainOf(tiles[4].get<int>()), TerrainOf(tiles[5].get<int>())};
}

TEST(ShiftingCaveTest, EachVisitFromTheNewGameGivesANewLayoutWithThePartyOnFloor)
{
    TWorldScenario world;
    // Two decisions close the opening's messages; six steps north from the
    // start (9, 7), seven east along row 1 and one north onto the door.
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}};
    auto tap = [&](int from, const std::string& button, int count) {
        for (const TWorldInput& entry : Taps(from, button, count))
            input.push_back(entry);
    };
    tap(200, "up", 6);
    tap(330, "right", 7);
    tap(480, "up", 1);
    // In the cave at (12, 9): one step south onto the way out, back on the
    // meadow at (16, 1), where the opening plays again (three decisions
    // see its messages through), and north onto the door again.
    tap(640, "down", 1);
    input.insert(input.end(),
                 {{720, "decision"}, {721, ""}, {810, "decision"}, {811, ""}, {880, "decision"}, {881, ""}});
    tap(950, "up", 1);
    const int firstVisit = 600, between = 760, secondVisit = 1060;
    const auto worlds = world.Play(input, {firstVisit, between, secondVisit}, {firstVisit, secondVisit});

    EXPECT_EQ(worlds.at(between)["mapId"], Meadow);
    EXPECT_EQ(CellOf(worlds.at(between)["party"]), std::pair(16, 1));
    EXPECT_FALSE(worlds.at(between).contains("generatedLayers")) << "the meadow keeps its own layers";

    const std::set<int> floors = CaveFloors();
    for (int at : {firstVisit, secondVisit}) {
        SCOPED_TRACE("visit at frame " + std::to_string(at));
        const nlohmann::json& cave = worlds.at(at);
        ASSERT_EQ(cave["mapId"], Cave);
        ASSERT_EQ(CellOf(cave["party"]), std::pair(12, 9));
        const nlohmann::json& lower = cave["generatedLayers"]["lower"];
        EXPECT_TRUE(floors.count(TerrainOf(lower[9][12].get<int>()))) << "the party stands on floor";
        EXPECT_TRUE(floors.count(TerrainOf(lower[10][12].get<int>()))) << "so does the way out";
    }
    EXPECT_NE(worlds.at(firstVisit)["generatedLayers"]["lower"], worlds.at(secondVisit)["generatedLayers"]["lower"]);
    EXPECT_NE(ReadScreenshot(world.ScreenshotPath(firstVisit)), ReadScreenshot(world.ScreenshotPath(secondVisit)))
        << "the new layout is what the player sees";
    if (const char* keep = std::getenv("TARNWELL_KEEP_SCREENSHOTS"))
        for (int at : {firstVisit, secondVisit})
            std::filesystem::copy_file(world.ScreenshotPath(at),
                                       std::string(keep) + "/shifting-cave-" + std::to_string(at) + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace tarnwell
