// The screenshot key in the demo's own new game: the picture saved in the
// user's pictures folder is the frame's board as the screen shows it.

#include "scenario/WorldScenario.h"

#include <filesystem>

namespace tarnwell {
namespace {

using namespace testing;

struct TScreenshotCase {
    const char* Name;
    std::string Settings; // the [Tarnwell] section
    int Scale;            // of the saved picture
};

void PrintTo(const TScreenshotCase& screenshotCase, std::ostream* out)
{
    *out << screenshotCase.Name;
}

class ScreenshotKeyTest : public ::testing::TestWithParam<TScreenshotCase> {};

TEST_P(ScreenshotKeyTest, SavesTheBoardOfThatFrameAtTheZoom)
{
    const TScreenshotCase& screenshotCase = GetParam();
    TWorldScenario world;
    const std::string config = world.ScratchPath("config");
    const std::string pictures = world.ScratchPath("my pictures");
    std::filesystem::create_directories(config + "/tarnwell");
    std::ofstream(config + "/user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"" << pictures << "\"\n";
    std::ofstream(config + "/tarnwell/settings.ini") << "[Tarnwell]\n" << screenshotCase.Settings;

    // On the meadow, a few steps into the new game, with the key pressed
    // while the party walks.
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}, {200, "right"}};
    input.push_back({205, "right F10"});
    const TPlayerRun run = world.Run(input, {}, {205});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
        saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u) << "one picture in the pictures folder";
    const std::string name = saved[0].filename().string();
    EXPECT_TRUE(name.starts_with("Tarnwell Demo 20") && name.ends_with(".png")) << name;
    EXPECT_NE(run.ErrorOutput.find("screenshot saved as " + saved[0].string() + "\n"), std::string::npos)
        << run.ErrorOutput;

    const TPicture board = ReadScreenshot(world.ScreenshotPath(205));
    const TPicture shot = ReadScreenshot(saved[0].string());
    const int scale = screenshotCase.Scale;
    ASSERT_EQ(shot.Width(), 320 * scale);
    ASSERT_EQ(shot.Height(), 240 * scale);
    int different = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            different += !std::equal(PixelAt(shot, x, y), PixelAt(shot, x, y) + 3,
                                     PixelAt(board, x / scale, y / scale));
    EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, ScreenshotKeyTest,
    ::testing::Values(
        // Headless full screen is a 320 x 240 display mode.
        TScreenshotCase{"FullScreen", "", 1}, TScreenshotCase{"WindowDoubled", "FullScreen=off\n", 2},
        TScreenshotCase{"WindowWithItsOwnKey", "FullScreen=off\nWindowScale=1\nScreenshotKey=P\n", 1},
        TScreenshotCase{"WindowTripled", "FullScreen=off\nWindowScale=3\n", 3}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace tarnwell
