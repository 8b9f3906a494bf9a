// Every real game of the corpus plays a new game for 3,000 frames with the
// decision key pressed every 30 frames (so messages and choices move on)
// and ends without an error. The event commands the player still skips are
// printed, so a run shows what each game needs next.

#include "scenario/CorpusGames.h"
#include "scenario/TitleScenario.h"

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace tarnwell {
namespace {

using namespace testing;

constexpr int NewGameFrame = 400;
constexpr int PlayFrames = 3000;
constexpr int PressEvery = 30;

std::string PressingInput()
{
    std::ostringstream input;
    input << NewGameFrame << " decision\n" << NewGameFrame + 1 << "\n";
    for (int frame = NewGameFrame + PressEvery; frame < NewGameFrame + PlayFrames; frame += PressEvery)
        input << frame << " decision\n" << frame + 1 << "\n";
    return input.str();
}

class EventsCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EventsCorpusTest, NewGamePlaysWithoutError)
{
    TScratch scratch;
    const int last = NewGameFrame + PlayFrames;
    const TPlayerRun run = RunPlayer(scratch, GetParam(),
                                     {"--placeholders", "--verbose", "--seed", "1", "--frames", std::to_string(last),
                                      "--input", scratch.Write("input.txt", PressingInput()), "--dump-state",
                                      std::to_string(last) + ":" + scratch.Path("end.json")});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    EXPECT_TRUE(std::filesystem::exists(scratch.Path("end.json")));

    // The list of skipped commands closes the output: one line per code.
    const std::string header = "tarnwell: event commands skipped (not supported yet):\n";
    const size_t list = run.ErrorOutput.find(header);
    std::string skipped;
    if (list != std::string::npos) {
        skipped = run.ErrorOutput.substr(list + header.size());
        const std::regex entry(
            R"(  (\d+) \([^)]+\): \d+ times?, first at (map \d+, event \d+, page \d+|common event \d+|map \d+), line \d+)");
        std::istringstream lines(skipped);
        std::set<std::string> codes;
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, entry)) << line;
            EXPECT_TRUE(codes.insert(match[1]).second) << "listed twice: " << line;
        }
    }
    std::printf("%s skips:\n%s", std::filesystem::path(GetParam()).filename().c_str(),
                skipped.empty() ? "  nothing\n" : skipped.c_str());
}

INSTANTIATE_TEST_SUITE_P(Corpus, EventsCorpusTest, ::testing::ValuesIn(CorpusGames()), CorpusGameName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EventsCorpusTest);

} // namespace
} // namespace tarnwell
