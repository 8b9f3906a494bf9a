// Every real game of the corpus starts: with stand-ins for its pictures (the
// corpus holds no art) it reaches its title and then, choosing new game, the
// field; without them the first missing picture ends the run by name.

#include "scenario/CorpusGames.h"
#include "scenario/TitleScenario.h"

#include "data/DataBaseObj.h"

#include <filesystem>

namespace tarnwell {
namespace {

using namespace testing;

class TitleCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TitleCorpusTest, WithStandInsReachesTheTitleThenANewGame)
{
    TScratch scratch;
    const TPlayerRun run = RunPlayer(
        scratch, GetParam(),
        {"--placeholders", "--frames", "900", "--input", scratch.Write("input.txt", "400 decision\n401\n"),
         "--dump-state", "390:" + scratch.Path("title.json"), "--dump-state", "900:" + scratch.Path("field.json")});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    EXPECT_EQ(ReadDump(scratch.Path("title.json"))["scene"], 6);
    EXPECT_EQ(ReadDump(scratch.Path("field.json"))["scene"], 0);
    EXPECT_NE(run.ErrorOutput.find("a stand-in is shown"), std::string::npos) << run.ErrorOutput;
}

TEST_P(TitleCorpusTest, WithoutStandInsTheMissingSystemPictureEndsTheRunByName)
{
    TLcfDataBase database;
    database.LoadDataBase(GetParam() + "/");
    const std::string systemName = database.System.SystemGraphic;
    ASSERT_FALSE(systemName.empty());

    TScratch scratch;
    // An empty run-time package, so that games relying on one get past the start.
    std::filesystem::create_directories(scratch.Root / "package");
    const TPlayerRun run = RunPlayer(scratch, GetParam(), {"--frames", "900"}, scratch.Path("package"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.ErrorOutput.find("The picture \"System/" + systemName + "\" was not found."), std::string::npos)
        << run.ErrorOutput;
}

INSTANTIATE_TEST_SUITE_P(Corpus, TitleCorpusTest, ::testing::ValuesIn(CorpusGames()), CorpusGameName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TitleCorpusTest);

} // namespace
} // namespace tarnwell
