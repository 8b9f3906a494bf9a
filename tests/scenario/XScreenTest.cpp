// The player in a real X server, with no window manager and with one: what
// the screen shows must be the board, whole, at the size the zoom and the
// screen mode give, however often F4 and F5 were pressed.

#include "TitleScenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarnwell::testing {
namespace {

using namespace std::chrono_literals;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

// A child process of the test, ended (and reaped) with it.
class TChild {
public:
    explicit TChild(pid_t pid = -1) : Pid(pid) {}
    ~TChild() { Stop(); }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Running() { return Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0; }

    void Stop()
    {
        if (Pid <= 0)
            return;
        kill(Pid, SIGTERM);
        // A child that does not end on SIGTERM within a few seconds is killed.
        for (int i = 0; i < 300 && waitpid(Pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(10ms);
        if (waitpid(Pid, nullptr, WNOHANG) == 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        Pid = -1;
    }

private:
    pid_t Pid;
};

pid_t StartShell(const std::string& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Xvfb on a free display it picks itself and tells through a pipe.
class TXServer {
public:
    explicit TXServer(const TScratch& scratch)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string command = "exec Xvfb -displayfd " + std::to_string(fds[1]) + " -screen 0 " +
                                    std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) +
                                    "x24 -nolisten tcp -noreset 2>" + Quoted(scratch.Path("xvfb.txt"));
        Server = std::make_unique<TChild>(StartShell(command));
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            Display = ":" + number;
    }

    // Empty when the server did not start.
    std::string Display;

private:
    std::unique_ptr<TChild> Server;
};

std::string CommandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

struct TArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The window's place on the screen, as the X server has it.
std::optional<TArea> WindowArea(const std::string& display, const std::string& name)
{
    const std::string info = CommandOutput("xwininfo -display " + display + " -name " + Quoted(name) + " 2>/dev/null");
    auto field = [&](const std::string& key) -> std::optional<int> {
        const size_t at = info.find(key);
        if (at == std::string::npos)
            return std::nullopt;
        return std::atoi(info.c_str() + at + key.size());
    };
    const auto x = field("Absolute upper-left X:");
    const auto y = field("Absolute upper-left Y:");
    const auto width = field("Width:");
    const auto height = field("Height:");
    if (!x || !y || !width || !height)
        return std::nullopt;
    return TArea{*x, *y, *width, *height};
}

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

// A window manager on the server, running once it has announced itself.
class TWindowManager {
public:
    TWindowManager(const TScratch& scratch, const std::string& display)
        : Manager(StartShell("DISPLAY=" + display + " exec openbox --sm-disable >" +
                             Quoted(scratch.Path("openbox.txt")) + " 2>&1"))
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!Ready(display) && Manager.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
    }

    static bool Ready(const std::string& display)
    {
        return CommandOutput("xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                   .find("window id") != std::string::npos;
    }

private:
    TChild Manager;
};

struct TScreenCase {
    const char* Name;
    bool StartInWindow;
    std::vector<const char*> Keys; // display keys, pressed 10 frames apart once the title stands
    bool FullScreen;               // how it ends
    bool Zoom;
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
    std::string command = "DISPLAY=" + server.Display +
                          " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + Quoted(scratch.Path("config")) + " exec " +
                          Quoted(TARNWELL_PLAYER) + " --project " + Quoted(TARNWELL_DEMO_DIR) + " --input " +
                          Quoted(scratch.Write("keys.txt", input)) + " --screenshot " + std::to_string(frame + 40) +
                          ":" + Quoted(shot) + " Play Title" + (screenCase.StartInWindow ? " Window" : "") +
                          " >/dev/null 2>" + Quoted(scratch.Path("player.txt"));
    TChild player(StartShell(command));
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!std::filesystem::exists(shot) && player.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(std::filesystem::exists(shot)) << "the player took no screenshot";

    const std::optional<TArea> window = WindowArea(server.Display, "Tarnwell Demo");
    ASSERT_TRUE(window.has_value()) << "no window of the player on the screen";
    const int scale = screenCase.Zoom ? 2 : 1;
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
    std::vector<TScreenCase> cases{
        {"WindowDoubled", true, {}, false, true},
        {"WindowSingle", true, {"F5"}, false, false},
        {"FullScreen", false, {}, true, true},
        {"FullScreenCentredAfterSwitches", true, {"F4", "F5", "F4", "F4"}, true, false},
        {"WindowAfterManySwitches", false, {"F4", "F5", "F5", "F4", "F4", "F5"}, false, false},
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
