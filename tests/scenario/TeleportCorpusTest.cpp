// Every real game of the corpus plays a new game for 9,000 frames while
// the arrow keys are held in turn and the decision key is pressed every 30
// frames, the way a first-time player feels along the walls: the opening
// leads the party to a second map, and nothing goes wrong on the way. The
// event commands still skipped are printed; none of them may be one that
// moves the party or changes the map.

#include "scenario/CorpusGames.h"
#include "scenario/TitleScenario.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace tarnwell {
namespace {

using namespace testing;

constexpr int NewGameFrame = 400;
// Long enough for the slowest opening: with its tints, flashes and pictures
// waited for, one game's opening scene runs about 7,800 frames before it
// teleports.
constexpr int PlayFrames = 9000;
constexpr int PressEvery = 30;
constexpr int DumpEvery = 100;

// The commands of the map, movement and teleport kind, and of the screen,
// picture, sound and movie kind.
const std::set<int> MapCommandCodes{10810, 10820, 10830, 10840, 10850, 10860, 10870, 10910, 10920, 11060,
                                    11310, 11320, 11330, 11340, 11350, 11710, 11720, 11740, 11750, 11810,
                                    11830, 11010, 11020, 11030, 11040, 11050, 11070, 11110, 11120, 11130,
                                    11210, 11510, 11520, 11530, 11540, 11550, 11560};

// Left, up, right and down in turn, each held for one to four times 16
// frames (lengths from a fixed pseudo-random sequence, so the party does not
// pace the same square for ever but every run is the same), with the
// decision key pressed every PressEvery frames.
std::string WanderingInput()
{
    static const char* const arrows[] = {"left", "up", "right", "down"};
    const int last = NewGameFrame + PlayFrames;
    std::map<int, std::string> held;
    uint32_t seed = 12345;
    for (int frame = NewGameFrame + 1, turn = 0; frame < last; ++turn) {
        held[frame] = arrows[turn % 4];
        seed = (seed * 1103515245u + 12345u) & 0x7fffffffu;
        frame += 16 * static_cast<int>(1 + (seed >> 16) % 4);
    }
    auto arrowAt = [&](int frame) { return std::prev(held.upper_bound(frame))->second; };
    std::set<int> changes;
    for (const auto& entry : held)
        changes.insert(entry.first);
    for (int frame = NewGameFrame + PressEvery; frame < last; frame += PressEvery) {
        changes.insert(frame);
        changes.insert(frame + 1);
    }
    std::ostringstream input;
    input << NewGameFrame << " decision\n";
    for (int frame : changes) {
        const bool press = frame >= NewGameFrame + PressEvery && (frame - NewGameFrame) % PressEvery == 0;
        input << frame << (press ? " decision " : " ") << arrowAt(frame) << "\n";
    }
    return input.str();
}

class TeleportCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TeleportCorpusTest, WanderingThroughTheNewGameReachesASecondMap)
{
    TScratch scratch;
    const int last = NewGameFrame + PlayFrames;
    std::vector<std::string> arguments{
        "--placeholders", "--verbose",          "--seed",  "1",
        "--frames",       std::to_string(last), "--input", scratch.Write("input.txt", WanderingInput())};
    for (int frame = NewGameFrame + DumpEvery; frame <= last; frame += DumpEvery) {
        arguments.push_back("--dump-state");
        arguments.push_back(std::to_string(frame) + ":" + scratch.Path(std::to_string(frame) + ".json"));
    }
    const TPlayerRun run = RunPlayer(scratch, GetParam(), arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    std::set<int> maps;
    for (int frame = NewGameFrame + DumpEvery; frame <= last; frame += DumpEvery)
        if (const int map = ReadDump(scratch.Path(std::to_string(frame) + ".json"))["world"]["mapId"]; map > 0)
            maps.insert(map);
    EXPECT_GE(maps.size(), 2u) << "the party never left its first map";

    // The list of skipped commands closes the output, one line per code.
    const std::string header = "tarnwell: event commands skipped (not supported yet):\n";
    const size_t list = run.ErrorOutput.find(header);
    const std::string skipped = list == std::string::npos ? "" : run.ErrorOutput.substr(list + header.size());
    std::istringstream lines(skipped);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(MapCommandCodes.count(std::atoi(line.c_str())), 0u) << line;
    std::printf("%s visits %zu maps; skips:\n%s", std::filesystem::path(GetParam()).filename().c_str(), maps.size(),
                skipped.empty() ? "  nothing\n" : skipped.c_str());
}

INSTANTIATE_TEST_SUITE_P(Corpus, TeleportCorpusTest, ::testing::ValuesIn(CorpusGames()), CorpusGameName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TeleportCorpusTest);

} // namespace
} // namespace tarnwell
