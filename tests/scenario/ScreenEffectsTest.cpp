// The demo's own new game meets the screen's effects: the painter on the
// meadow tints the screen, shows a sign, plays a spark over the party and
// sets the sign waving; the islands' rain and panorama sky.

#include "scenario/WorldScenario.h"

namespace tarnwell {
namespace {

using namespace testing;

TEST(ScreenEffectsScenarioTest, ThePainterTintsTheScreenShowsASignAndASparkOverTheParty)
{
    TWorldScenario world;
    // The opening's two messages; four steps east along the path from
    // (9, 7) and a turn north, to face the painter on (13, 6).
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}};
    for (const TWorldInput& tap : Taps(200, "right", 4))
        input.push_back(tap);
    for (const TWorldInput& step :
         std::vector<TWorldInput>{{300, "up"}, {301, ""}, {330, "decision"}, {331, ""}, {390, "decision"}, {391, ""}})
        input.push_back(step);
    world.Play(input, {420, 452, 466, 540}, {466});

    // The tint toward (70, 80, 120) takes a second after the first message.
    const nlohmann::json& tinting = world.DumpAt(420)["screen"]["tint"];
    EXPECT_LT(tinting["red"].get<int>(), 100);
    EXPECT_GT(tinting["blue"].get<int>(), 100);
    EXPECT_TRUE(world.DumpAt(420)["pictures"].empty());

    // The spark's first frame flashes the screen at 12 * (1 - 0 + 6) div 6.
    EXPECT_EQ(world.DumpAt(452)["screen"]["flash"]["level"], 14);
    const nlohmann::json& sparking = world.DumpAt(466);
    EXPECT_EQ(sparking["screen"]["tint"]["red"], 70);
    EXPECT_EQ(sparking["screen"]["mapAnimation"]["playing"], true);
    EXPECT_EQ(sparking["screen"]["mapAnimation"]["target"], 10001);
    ASSERT_EQ(sparking["pictures"].size(), 1u);
    EXPECT_EQ(sparking["pictures"][0]["name"], "DemoSign");
    EXPECT_EQ(sparking["pictures"][0]["x"], 160.0);
    // The sign's wood (196, 150, 96) is drawn untinted at its centre; a
    // tinted pixel of the meadow would be darker and bluer.
    const TPicture screen = ReadScreenshot(world.ScreenshotPath(466));
    EXPECT_GT(CountColor(screen, 150, 50, 20, 20, 196, 150, 96), 100) << "the sign, untouched by the tint";

    const nlohmann::json& after = world.DumpAt(540);
    EXPECT_EQ(after["screen"]["mapAnimation"]["playing"], false);
    EXPECT_EQ(after["pictures"][0]["effect"], 2) << "the sign waves";
    EXPECT_EQ(after["screen"]["tint"]["red"], 100) << "the tint is lifted again";
}

TEST(ScreenEffectsScenarioTest, ItRainsOnTheIslandsUnderADriftingSky)
{
    TWorldScenario world(3, 4, 12);
    world.Play({}, {10, 40});
    const nlohmann::json& first = world.DumpAt(10);
    EXPECT_EQ(first["screen"]["weather"]["type"], 1);
    EXPECT_EQ(first["screen"]["weather"]["strength"], 2);
    EXPECT_EQ(first["panorama"]["used"], true);
    EXPECT_EQ(first["panorama"]["width"], 320);
    // Speed -1 drifts the sky 2/32 pixel a frame: 30 frames are 60.
    const int drift = world.DumpAt(40)["panorama"]["offsetX"].get<int>() - first["panorama"]["offsetX"].get<int>();
    EXPECT_EQ((drift + 320 * 32) % (320 * 32), 60);
}

} // namespace
} // namespace tarnwell
