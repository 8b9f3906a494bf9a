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

// Direction taps appended to the input.
void Tap(std::vector<TWorldInput>& input, int from, const std::string& button, int count = 1)
{
    for (const TWorldInput& entry : Taps(from, button, count))
        input.push_back(entry);
}

// From the new game into the cave: two decisions close the opening's
// messages; six steps north from the start (9, 7), seven east along row 1
// and one north onto the door. The party is in the cave at (12, 9) by 540.
std::vector<TWorldInput> IntoTheCave()
{
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}};
    Tap(input, 200, "up", 6);
    Tap(input, 330, "right", 7);
    Tap(input, 480, "up");
    return input;
}

// Cells reached from a cell over floor, one step at a time.
std::set<std::pair<int, int>> FloorReachedFrom(const nlohmann::json& lower, std::pair<int, int> from)
{
    const std::set<int> floors = CaveFloors();
    std::set<std::pair<int, int>> reached{from};
    std::vector<std::pair<int, int>> open{from};
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (ny < 0 || ny >= int(lower.size()) || nx < 0 || nx >= int(lower[0].size()))
                continue;
            if (!floors.count(TerrainOf(lower[ny][nx].get<int>())) || !reached.insert({nx, ny}).second)
                continue;
            open.push_back({nx, ny});
        }
    }
    return reached;
}

TEST(ShiftingCaveTest, EachVisitFromTheNewGameGivesANewLayoutWithThePartyOnFloor)
{
    TWorldScenario world;
    std::vector<TWorldInput> input = IntoTheCave();
    // One step south onto the way out, back on the
    // meadow at (16, 1), where the opening plays again (three decisions
    // see its messages through), and north onto the door again.
    Tap(input, 640, "down");
    input.insert(input.end(),
                 {{720, "decision"}, {721, ""}, {810, "decision"}, {811, ""}, {880, "decision"}, {881, ""}});
    Tap(input, 950, "up");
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

// A save made in the cave, loaded in a new run of the player from the
// title: loading enters the cave again, so the generator makes a new layout
// around the saved cell, and the party stands on floor joined to the way out.
TEST(ShiftingCaveTest, LoadingASaveMadeInTheCaveMakesANewLayoutAroundTheParty)
{
    TWorldScenario world;
    std::vector<TWorldInput> input = IntoTheCave();
    // The menu, its fourth command (save), slot 1.
    input.insert(input.end(), {{600, "cancel"}, {601, ""}, {720, "decision"}, {721, ""}, {780, "decision"}, {781, ""}});
    Tap(input, 640, "down", 3);
    const TPlayerRun saved = world.Run(input, {590}, {}, 880);
    ASSERT_EQ(saved.ExitCode, 0) << saved.ErrorOutput;
    const nlohmann::json before = world.ReadDumpAt(590)["world"];
    ASSERT_EQ(before["mapId"], Cave);
    ASSERT_TRUE(std::filesystem::exists(world.ProjectPath() + "/Save01.lsd"));

    // Continue (the title's second command) and the newest slot.
    TScratch scratch;
    const std::string dump = scratch.Path("loaded.json");
    const TPlayerRun loaded = RunPlayer(
        scratch, world.ProjectPath(),
        {"--seed", "2", "--input", scratch.Write("input.txt", "260 down\n261\n290 decision\n291\n350 decision\n351\n"),
         "--dump-state", "700:" + dump, "--frames", "700"});
    ASSERT_EQ(loaded.ExitCode, 0) << loaded.ErrorOutput;
    const nlohmann::json cave = ReadDump(dump)["world"];
    ASSERT_EQ(cave["mapId"], Cave);
    ASSERT_EQ(CellOf(cave["party"]), std::pair(12, 9));
    const nlohmann::json& lower = cave["generatedLayers"]["lower"];
    EXPECT_NE(lower, before["generatedLayers"]["lower"]);
    const auto reached = FloorReachedFrom(lower, {12, 9});
    EXPECT_TRUE(CaveFloors().count(TerrainOf(lower[9][12].get<int>()))) << "the party stands on floor";
    EXPECT_TRUE(reached.count({12, 10})) << "and can walk to the way out";
}

} // namespace
} // namespace tarnwell
