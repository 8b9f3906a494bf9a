// The menu's teleport and escape skills on the demo, from the new game: the
// waystone east of the crossroads remembers the harbour, sets the escape
// point on the crossroads and gives a Wing and a Smoke Ball, items that
// cast those skills.

#include "scenario/WorldScenario.h"

namespace tarnwell {
namespace {

using namespace testing;

void Press(std::vector<TWorldInput>& input, const std::string& key, int at)
{
    input.push_back({at, key});
    input.push_back({at + 1, ""});
}

TEST(MenuTeleportTest, TheWingFliesToTheHarbourAndTheSmokeBallBringsThePartyBackToTheCrossroads)
{
    TWorldScenario world;
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}};
    // Four steps east along the road to (13, 7); down turns to the waystone
    // at (13, 8); its message is closed.
    for (const TWorldInput& tap : Taps(200, "right", 4))
        input.push_back(tap);
    Press(input, "down", 300);
    Press(input, "decision", 340);
    Press(input, "decision", 400);
    // The menu, its items, the Wing: the teleport list; its only entry.
    Press(input, "cancel", 460);
    Press(input, "decision", 500);
    Press(input, "decision", 540);
    Press(input, "decision", 600);
    // Again: the Smoke Ball, now the first item.
    Press(input, "cancel", 800);
    Press(input, "decision", 840);
    Press(input, "decision", 880);
    world.Play(input, {450, 750, 1050}, {595});

    const nlohmann::json& given = world.DumpAt(450);
    EXPECT_EQ(given["items"], nlohmann::json::parse(R"([{"id": 3, "count": 1}, {"id": 4, "count": 1}])"));

    // Only the list shows, at the foot of the screen, on the menu's
    // background.
    const TPicture screen = ReadScreenshot(world.ScreenshotPath(595));
    const uint8_t* background = PixelAt(screen, 0, 0);
    EXPECT_EQ(CountColor(screen, 0, 0, 320, 160, background[0], background[1], background[2]), 320 * 160);
    EXPECT_LT(CountColor(screen, 0, 160, 320, 80, background[0], background[1], background[2]), 320 * 80 / 2);

    // At the harbour's entry, facing down; the Wing is used up.
    const nlohmann::json& harbour = world.DumpAt(750);
    EXPECT_EQ(harbour["world"]["mapId"], 2);
    EXPECT_EQ(CellOf(harbour["world"]["party"]), std::pair(1, 8));
    EXPECT_EQ(harbour["world"]["party"]["direction"], 2);
    EXPECT_EQ(harbour["items"], nlohmann::json::parse(R"([{"id": 4, "count": 1}])"));

    // The escape point: the meadow's crossroads.
    const nlohmann::json& back = world.DumpAt(1050);
    EXPECT_EQ(back["world"]["mapId"], 1);
    EXPECT_EQ(CellOf(back["world"]["party"]), std::pair(9, 7));
    EXPECT_EQ(back["items"], nlohmann::json::array());
}

} // namespace
} // namespace tarnwell
