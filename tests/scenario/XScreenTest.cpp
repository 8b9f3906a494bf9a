// The player in a real X server, with no window manager and with one: what
// the screen shows must be the board, whole, at the size the zoom and the
// screen mode give, however often F4 and F5 were pressed.

#include "XServer.h"

#include <gtest/gtest.h>

namespace tarnwell::testing {
namespace {

// What the screen shows in the area, as rows of RGB bytes.
std::string Capture(const std::string& display, const TArea& area)
{
    return CommandOutput("ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size " + std::to_string(area.Width) +
                         "x" + std::to_string(area.Height) + " -i " + display + "+" + std::to_string(area.X) + "," +
                         std::to_string(area.Y) + " -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
}

// Board pixels that the screen does not show where the picture, stretched
// into `place` (within the captured area), puts them. Each is looked at in
// the middle of the screen pixels it covers, so that any sharp scaling
// passes; colours may differ by the widening of 5-6-5.
int MisplacedPixels(const std::string& screen, int screenWidth, const TArea& place, const TPicture& board)
{
    int wrong = 0;
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x) {
            const int sx = place.X + (2 * x + 1) * place.Width / (2 * board.Width());
            const int sy = place.Y + (2 * y + 1) * place.Height / (2 * board.Height());
            const auto* shown = reinterpret_cast<const uint8_t*>(screen.data()) + 3 * (sy * screenWidth + sx);
            const uint8_t* wanted = PixelAt(board, x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(shown[c]) - int(wanted[c])) > 8) {
                    ++wrong;
                    break;
                }
        }
    return wrong;
}

struct TScreenCase {
    const char* Name;
    bool StartInWindow;
    std::vector<const char*> Keys; // display keys, pressed 10 frames apart once the title stands
    bool FullScreen;               // how it ends
    int Scale;                     // of the window; in full screen, 2 doubled and 1 centred
    std::string Settings = {};     // the [Tarnwell] section of the user's settings
    int ResizeWidth = 0;           // when set, the window is resized to this once it shows
    int ResizeHeight = 0;
    bool WindowManager = false;
};

void PrintTo(const TScreenCase& screenCase, std::ostream* out)
{
    *out << screenCase.Name;
}

class XScreenTest : public ::testing::TestWithParam<TScreenCase> {};

// The demo's title stands still from frame 200 on; the keys come after that
// and the board is taken well after the last.
TEST_P(XScreenTest, ScreenShowsTheWholeBoard)
{
    const TScreenCase& screenCase = GetParam();
    TScratch scratch;
    TXServer server(scratch);
    if (server.Display.empty())
        GTEST_SKIP() << "Xvfb could not be started on this machine";
    std::optional<TWindowManager> manager;
    if (screenCase.WindowManager) {
        manager.emplace(scratch, server.Display);
        ASSERT_TRUE(TWindowManager::Ready(server.Display)) << "the window manager did not start";
    }

    std::string input;
    int frame = 210;
    for (const char* key : screenCase.Keys) {
        input += std::to_string(frame) + " " + key + "\n";
        frame += 10;
    }
    const std::string shot = scratch.Path("board.png");
    std::filesystem::create_directories(scratch.Path("config/tarnwell"));
    scratch.Write("config/tarnwell/settings.ini", "[Tarnwell]\n" + screenCase.Settings);
    std::string command = "DISPLAY=" + server.Display +
                          " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + Quoted(scratch.Path("config")) + " exec " +
                          Quoted(TARNWELL_PLAYER) + " --project " + Quoted(TARNWELL_DEMO_DIR) + " --input " +
                          Quoted(scratch.Write("keys.txt", input)) + " --screenshot " + std::to_string(frame + 40) +
                          ":" + Quoted(shot) + " Play Title" + (screenCase.StartInWindow ? " Window" : "") +
                          " >/dev/null 2>" + Quoted(scratch.Path("player.txt"));
    TChild player(StartShell(command));
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    if (screenCase.ResizeWidth > 0) {
        // As a user dragging the window's corner would.
        while (!WindowArea(server.Display, "Tarnwell Demo") && player.Running() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        CommandOutput("DISPLAY=" + server.Display + " xdotool search --sync --name 'Tarnwell Demo' windowsize --sync " +
                      std::to_string(screenCase.ResizeWidth) + " " + std::to_string(screenCase.ResizeHeight) + " 2>&1");
    }
    while (!std::filesystem::exists(shot) && player.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(std::filesystem::exists(shot)) << "the player took no screenshot";

    const std::optional<TArea> window = WindowArea(server.Display, "Tarnwell Demo");
    ASSERT_TRUE(window.has_value()) << "no window of the player on the screen";
    const int scale = screenCase.Scale;
    TArea captured = *window;
    TArea place{0, 0, window->Width, window->Height};
    if (screenCase.FullScreen) {
        // The whole screen is the player's: a 640 x 480 canvas scaled to it,
        // the picture doubled on it or in its middle.
        captured = {0, 0, ScreenWidth, ScreenHeight};
        place.Width = ScreenWidth * scale / 2;
        place.Height = ScreenHeight * scale / 2;
        place.X = (ScreenWidth - place.Width) / 2;
        place.Y = (ScreenHeight - place.Height) / 2;
    } else if (screenCase.ResizeWidth > 0) {
        // The largest whole scale that fits, in the middle of the window.
        EXPECT_EQ(window->Width, screenCase.ResizeWidth);
        EXPECT_EQ(window->Height, screenCase.ResizeHeight);
        place = {(window->Width - 320 * scale) / 2, (window->Height - 240 * scale) / 2, 320 * scale, 240 * scale};
    } else {
        EXPECT_EQ(window->Width, 320 * scale);
        EXPECT_EQ(window->Height, 240 * scale);
    }
    const std::string screen = Capture(server.Display, captured);
    player.Stop();
    ASSERT_EQ(screen.size(), size_t(3) * captured.Width * captured.Height) << "the screen could not be captured";

    const TPicture board = ReadScreenshot(shot);
    const int wrong = MisplacedPixels(screen, captured.Width, place, board);
    // A blinking cursor or a pixel's rounding may differ; a picture out of
    // place differs nearly everywhere.
    EXPECT_LT(wrong, board.Width() * board.Height() / 100)
        << wrong << " of the board's pixels are not where they belong on the screen";
}

std::vector<TScreenCase> ScreenCases(bool windowManager)
{
    // On the 1024 x 768 screen windows of scales 1 to 3 fit.
    std::vector<TScreenCase> cases{
        {"WindowDoubled", true, {}, false, 2},
        {"WindowTripledByF5", true, {"F5"}, false, 3},
        {"F5CyclesPastWhatFitsToSingle", true, {"F5", "F5"}, false, 1},
        {"WindowScaleFromTheSettings", true, {}, false, 3, "WindowScale=3\n"},
        // Resized within the screen from where the window stands.
        {"ResizedWindowKeepsAWholeScaleCentred", true, {}, false, 2, "", 820, 600},
        {"ResizedLargerGrowsTheScale", true, {}, false, 2, "WindowScale=1\n", 670, 500},
        {"FullScreen", false, {}, true, 2},
        {"WindowFromTheSettings", false, {}, false, 2, "FullScreen=off\n"},
        {"FullScreenCentredAfterSwitches", true, {"F4", "F5", "F4", "F4"}, true, 1},
        {"WindowAfterManySwitches", false, {"F4", "F5", "F5", "F4", "F4", "F5"}, false, 2},
    };
    for (TScreenCase& screenCase : cases)
        screenCase.WindowManager = windowManager;
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<TScreenCase>& info)
{
    return info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(NoWindowManager, XScreenTest, ::testing::ValuesIn(ScreenCases(false)), CaseName);
INSTANTIATE_TEST_SUITE_P(WindowManager, XScreenTest, ::testing::ValuesIn(ScreenCases(true)), CaseName);

} // namespace
} // namespace tarnwell::testing
