// The player in a window on a real X server, driven by real key presses
// (xdotool) from the demo's own new game: fast-forward while Tab is held,
// and a recorded session that replays headless to the same state.

#include "XServer.h"
#include "scenario/WorldScenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace tarnwell::testing {
namespace {

// The demo's new game is chosen at frame 260; from about frame 400 the
// opening's first message waits on the meadow.
constexpr int FirstDump = 420;
constexpr int DumpEvery = 20;
constexpr int LastDump = 9000;

// An X server with a window manager, which gives the player's window the
// keyboard as a desktop does.
class XSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Server = std::make_unique<TXServer>(Scratch);
        if (Server->Display.empty())
            GTEST_SKIP() << "Xvfb could not be started on this machine";
        if (CommandOutput("command -v xdotool").empty())
            GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
        Manager = std::make_unique<TWindowManager>(Scratch, Server->Display);
        ASSERT_TRUE(TWindowManager::Ready(Server->Display)) << "the window manager did not start";
    }

    // Starts the player in a window with the options; it ends by itself after `frames`.
    void StartPlayer(const std::string& options, int frames)
    {
        const std::string command = "DISPLAY=" + Server->Display +
                                    " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + Quoted(Scratch.Path("config")) +
                                    " exec " + Quoted(TARNWELL_PLAYER) + " --project " + Quoted(TARNWELL_DEMO_DIR) +
                                    " --frames " + std::to_string(frames) + " " + options +
                                    " Play Title Window >/dev/null 2>" + Quoted(Scratch.Path("player.txt"));
        Player = std::make_unique<TChild>(StartShell(command));
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!WindowArea(Server->Display, "Tarnwell Demo") && Player->Running() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(WindowArea(Server->Display, "Tarnwell Demo")) << "no window of the player on the screen";
        // The keyboard to the player's window, as a click on it would give it.
        Xdotool("search --sync --name 'Tarnwell Demo' windowactivate --sync");
    }

    void Xdotool(const std::string& arguments)
    {
        CommandOutput("DISPLAY=" + Server->Display + " xdotool " + arguments + " 2>&1");
    }

    bool PlayerRunning() { return Player && Player->Running(); }

    TScratch Scratch;
    std::unique_ptr<TXServer> Server;
    std::unique_ptr<TWindowManager> Manager;
    std::unique_ptr<TChild> Player;
};

// Watches the state dumps a run writes every DumpEvery frames and notes
// when each appeared.
class TDumpClock {
public:
    explicit TDumpClock(const TScratch& scratch) : Scratch(scratch) {}

    std::string Options() const
    {
        std::string options;
        for (int frame = FirstDump; frame <= LastDump; frame += DumpEvery)
            options += " --dump-state " + std::to_string(frame) + ":" + Quoted(Path(frame));
        return options;
    }

    // Notes the dumps that appeared, for `duration`; answers the newest frame seen.
    int Watch(std::chrono::milliseconds duration)
    {
        const auto until = std::chrono::steady_clock::now() + duration;
        do {
            while (Next <= LastDump && std::filesystem::exists(Path(Next))) {
                Seen[Next] = std::chrono::steady_clock::now();
                Next += DumpEvery;
            }
            std::this_thread::sleep_for(1ms);
        } while (std::chrono::steady_clock::now() < until);
        return Next - DumpEvery;
    }

    // Game frames per wall second between two frames seen.
    double Rate(int from, int to) const
    {
        const double seconds = std::chrono::duration<double>(Seen.at(to) - Seen.at(from)).count();
        return (to - from) / seconds;
    }

    nlohmann::json Dump(int frame) const { return ReadDump(Path(frame)); }

private:
    std::string Path(int frame) const { return Scratch.Path("dump" + std::to_string(frame) + ".json"); }

    const TScratch& Scratch;
    int Next = FirstDump;
    std::map<int, std::chrono::steady_clock::time_point> Seen;
};

TEST_F(XSessionTest, HoldingTabRunsEightFramesPerDisplayFrameAndReleasingItReturnsToSixty)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer build of the player is too slow for its frame rates to mean anything";
#endif
    TDumpClock clock(Scratch);
    StartPlayer("--input " + Quoted(Scratch.Write("new-game.txt", "260 decision\n261\n")) + clock.Options(), LastDump);
    // The game at its own pace, then with Tab held, then released again.
    clock.Watch(8s);
    const int normalFrom = FirstDump + 40;
    const int normalTo = clock.Watch(1500ms);
    ASSERT_GT(normalTo, normalFrom) << "the game did not reach the new game's field";
    Xdotool("keydown Tab");
    const int fastFrom = clock.Watch(500ms);
    const int fastTo = clock.Watch(2s);
    Xdotool("keyup Tab");
    const int afterFrom = clock.Watch(500ms);
    const int afterTo = clock.Watch(2s);
    ASSERT_TRUE(PlayerRunning()) << "the run ended early";

    const double normal = clock.Rate(normalFrom, normalTo);
    const double fast = clock.Rate(fastFrom, fastTo);
    const double after = clock.Rate(afterFrom, afterTo);
    // The bounds leave room for a machine busy with other work: a loaded
    // machine may not give the player eight frames' work per display frame,
    // but it must never run more than eight, and clearly more than one.
    EXPECT_NEAR(normal, 60, 8);
    EXPECT_GT(fast / normal, 4) << "fast-forward ran " << fast << " frames a second";
    EXPECT_LT(fast / normal, 9.2) << "fast-forward ran " << fast << " frames a second";
    // No burst to catch up after the release.
    EXPECT_LT(after, 66);
    EXPECT_GT(after, 45);

    // Every frame waited was a pass of the game's own loop, fast or not.
    for (const int frame : {normalFrom, fastFrom, fastTo, afterTo}) {
        const nlohmann::json dump = clock.Dump(frame);
        EXPECT_EQ(dump["scene"], 0) << "the field at frame " << frame;
        EXPECT_EQ(dump["frameCount"].get<int64_t>() - dump["frame"].get<int64_t>(),
                  clock.Dump(normalFrom)["frameCount"].get<int64_t>() - normalFrom)
            << "at frame " << frame;
    }
}

// A session played with real keys is recorded, and the recording replays
// headless, frame for frame, to the same state.
TEST_F(XSessionTest, ARecordedSessionReplaysHeadlessToTheSameState)
{
    constexpr int EndFrame = 1500; // 25 seconds
    const std::string recording = Scratch.Path("session.txt");
    const std::string live = Scratch.Path("live.json");
    StartPlayer("--seed 7 --record " + Quoted(recording) + " --dump-state " + std::to_string(EndFrame) + ":" +
                    Quoted(live),
                EndFrame);
    // New game once the title stands, the opening's two messages, a zoom,
    // then a walk east and north along the meadow's path.
    const auto tap = [this](const char* key, std::chrono::milliseconds hold, std::chrono::milliseconds after) {
        Xdotool(std::string("keydown ") + key);
        std::this_thread::sleep_for(hold);
        Xdotool(std::string("keyup ") + key);
        std::this_thread::sleep_for(after);
    };
    std::this_thread::sleep_for(5500ms);
    tap("Return", 50ms, 2500ms);
    tap("Return", 50ms, 1500ms);
    tap("Return", 50ms, 1500ms);
    tap("F5", 30ms, 300ms);
    tap("Right", 900ms, 200ms);
    tap("Up", 600ms, 200ms);
    tap("z", 40ms, 100ms);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (PlayerRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(PlayerRunning()) << "the session did not end at its last frame";
    ASSERT_TRUE(std::filesystem::exists(live)) << "the session wrote no state";

    std::ifstream file(recording);
    const std::string recorded{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const char* word : {"# seed 7", " decision", " right", " up", " F5"})
        EXPECT_NE(recorded.find(word), std::string::npos) << word << " in\n" << recorded;

    const std::string replayed = Scratch.Path("replayed.json");
    const TPlayerRun run = RunPlayer(Scratch, TARNWELL_DEMO_DIR,
                                     {"--input", recording, "--seed", "7", "--frames", std::to_string(EndFrame),
                                      "--dump-state", std::to_string(EndFrame) + ":" + replayed, "Play", "Title",
                                      "Window"});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const nlohmann::json session = ReadDump(live);
    EXPECT_EQ(session["scene"], 0);
    EXPECT_NE(CellOf(session["world"]["party"]), std::pair(9, 7)) << "the party walked in the session";
    EXPECT_EQ(ReadDump(replayed), session);
}

} // namespace
} // namespace tarnwell::testing
