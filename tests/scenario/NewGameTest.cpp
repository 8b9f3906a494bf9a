// The demo's own new game, as a player meets it: the opening scene on the
// meadow (map 1), then walking and talking. Nothing is moved for the test.

#include "scenario/WorldScenario.h"

namespace tarnwell {
namespace {

using namespace testing;

// The villagers' skin in the demo's character art.
constexpr uint8_t SkinRed = 240, SkinGreen = 200, SkinBlue = 160;

TEST(NewGameTest, ThePartyWalksFromTheStartAndTalksToTheScholarItCanSee)
{
    TWorldScenario world;
    // Two decisions close the opening's messages; then six steps east along
    // the path from (9, 7) and four north, to stand below the scholar at
    // (15, 2).
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}};
    for (const TWorldInput& tap : Taps(200, "right", 6))
        input.push_back(tap);
    for (const TWorldInput& tap : Taps(320, "up", 4))
        input.push_back(tap);
    input.push_back({420, "decision"});
    input.push_back({421, ""});
    const auto dumps = world.Play(input, {190, 410, 480}, {410});

    EXPECT_EQ(dumps.at(190)["mapId"], 1);
    EXPECT_EQ(CellOf(dumps.at(190)["party"]), std::pair(9, 7)) << "the opening holds the party";
    EXPECT_EQ(CellOf(dumps.at(410)["party"]), std::pair(15, 3));

    // The meadow fills the screen exactly, so cell (15, 2) is drawn at
    // (240, 32); the 24 x 32 sprite stands on the cell's bottom edge.
    const TPicture screen = ReadScreenshot(world.ScreenshotPath(410));
    EXPECT_GT(CountColor(screen, 236, 16, 24, 32, SkinRed, SkinGreen, SkinBlue), 20) << "the scholar is drawn";

    const nlohmann::json& message = world.DumpAt(480)["script"]["message"];
    EXPECT_EQ(message["open"], true);
    EXPECT_EQ(message["lines"][0], "Common events can be called from any map.");
}

} // namespace
} // namespace tarnwell
