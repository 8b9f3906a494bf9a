// The editor's battle test on every real game of the corpus: the game's
// first troop against its test party, 3,000 frames with the decision key
// every 30 frames (commands, targets and messages go on), without an error;
// the battle test's own errors for arguments that are no numbers and for a
// troop that does not exist; and battles of damaged data.

#include "data/DataBaseObj.h"
#include "scenario/CorpusGames.h"
#include "scenario/TitleScenario.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tarnwell {
namespace {

using namespace testing;

constexpr int Frames = 3000;
constexpr int PressEvery = 30;

// Builds the input script: "30 decision", "31", "60 decision", "61" and so on up to 2970. The bare
// frame number releases the key, so that the next decision is a new press and not one long hold.
std::string PressingInput()
{
    std::ostringstream input;
    for (int frame = PressEvery; frame < Frames; frame += PressEvery)
        input << frame << " decision\n" << frame + 1 << "\n";
    return input.str();
}

// Returns the id of the first troop in the game's database, or 0 when the list is empty; the
// caller skips the game on 0.
int32_t FirstTroop(const std::string& game)
{
    TLcfDataBase database;
    database.LoadDataBase(game + "/");
    return database.MonGroups.Count() ? database.MonGroups.Items(0)->Id() : 0;
}

// The parameter is the folder of one corpus game, handed on both to the database loader and to the
// player.
class BattleCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BattleCorpusTest, TheFirstTroopIsFoughtWithoutError)
{
    const int32_t troop = FirstTroop(GetParam());
    if (troop == 0)
        GTEST_SKIP() << "the game has no troop";
    TScratch scratch;
    // The words after the options are positional: BattleTest, HideTitle and Window, then the troop
    // and three more numbers. The seed is fixed so that a failure can be repeated.
    const TPlayerRun run = RunPlayer(scratch, GetParam(),
                                     {"--placeholders", "--seed", "1", "--frames", std::to_string(Frames), "--input",
                                      scratch.Write("input.txt", PressingInput()), "--dump-state",
                                      "30:" + scratch.Path("start.json"), "BattleTest", "HideTitle", "Window",
                                      std::to_string(troop), "0", "0", "0"});
    // This has to hold before the dump is read, as a run that failed early may have left no
    // start.json.
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const nlohmann::json start = ReadDump(scratch.Path("start.json"));
    EXPECT_EQ(start["scene"], 2) << "straight into the battle";
    EXPECT_EQ(start["battle"]["troop"], troop);
}

INSTANTIATE_TEST_SUITE_P(Corpus, BattleCorpusTest, ::testing::ValuesIn(CorpusGames()), CorpusGameName);
// On a machine without corpus games ValuesIn gets an empty list, and GoogleTest would otherwise
// report the suite without instances as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BattleCorpusTest);

TEST(BattleTestArgumentsTest, BadArgumentsAreReportedAndTheProgramFails)
{
    // BattleTest, HideTitle and Window are arguments 1 to 3, so Numbers[0] is argument 4 and "2.5"
    // at index 2 is argument 6. The third case leaves argument 7 out, which is reported as an
    // empty string. The last case passes the number check and fails on the troop itself.
    const struct {
        std::vector<std::string> Numbers;
        std::string Message;
    } cases[] = {
        {{"x", "0", "0", "0"}, "Battle test: argument 4 (troop) \"x\" is not a whole number."},
        {{"1", "0", "2.5", "0"}, "Battle test: argument 6 (battle condition) \"2.5\" is not a whole number."},
        {{"1", "0", "0"}, "Battle test: argument 7 (terrain) \"\" is not a whole number."},
        {{"99", "0", "0", "0"}, "Event script referenced a monster group that does not exist."},
    };
    for (const auto& c : cases) {
        TScratch scratch;
        std::vector<std::string> arguments{"--frames", "200", "BattleTest", "HideTitle", "Window"};
        arguments.insert(arguments.end(), c.Numbers.begin(), c.Numbers.end());
        const TPlayerRun run = RunPlayer(scratch, TARNWELL_DEMO_DIR, arguments);
        EXPECT_NE(run.ExitCode, 0) << c.Message;
        // Searched for as a part of the output, which may hold other lines as well.
        EXPECT_NE(run.ErrorOutput.find(c.Message), std::string::npos) << run.ErrorOutput;
    }
}

TEST(BattleTestArgumentsTest, TheDemosBattleTestEndsInTheGameOverSceneAndExits)
{
    TScratch scratch;
    std::ostringstream input;
    // The first press comes at 60, after the dump at frame 30, so the hero checked below is still
    // as the battle test set him up.
    for (int frame = 60; frame < 4000; frame += 20)
        input << frame << " decision\n" << frame + 1 << "\n";
    const TPlayerRun run = RunPlayer(
        scratch, TARNWELL_DEMO_DIR,
        {"--seed", "1", "--frames", "4000", "--input", scratch.Write("input.txt", input.str()), "--dump-state",
         "30:" + scratch.Path("start.json"), "BattleTest", "HideTitle", "Window", "3", "0", "0", "0"});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const nlohmann::json start = ReadDump(scratch.Path("start.json"));
    ASSERT_EQ(start["scene"], 2);
    const nlohmann::json& hero = start["battle"]["heroes"][0];
    EXPECT_EQ(hero["level"], 3) << "the test party's level";
    EXPECT_EQ(hero["hp"], hero["maxHp"]) << "fully recovered";
    EXPECT_EQ(start["battle"]["enemies"][0]["name"], "Stone Golem");
}

// The demo's database changed by `change`, in a copy of the demo.
std::string DemoWithDatabase(const TScratch& scratch, const std::function<void(TJson&)>& change)
{
    // The change goes into a copy, so the demo that the other tests play stays as it was.
    const std::string project = scratch.CopyOfDemo();
    const std::string path = project + "/TARNWELL_RT.ldb";
    std::ifstream file(path, std::ios::binary);
    const TBytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    TJson document = ProjectFileToJson(bytes);
    // The callback edits the "data" part in place; the rest of the document is written back as it
    // was read.
    change(document["data"]);
    WriteProjectFile(path, document);
    return project;
}

// Fights troop 3 with a decision every 20 frames from 60 on and dumps the state at frame 300 to
// fight.json in the caller's scratch folder. Callers check the exit code before they read that
// file.
TPlayerRun BattleTestOfTheGolem(const TScratch& scratch, const std::string& project)
{
    std::ostringstream input;
    for (int frame = 60; frame < 2000; frame += 20)
        input << frame << " decision\n" << frame + 1 << "\n";
    return RunPlayer(scratch, project,
                     {"--seed", "1", "--frames", "2000", "--input", scratch.Write("input.txt", input.str()),
                      "--dump-state", "300:" + scratch.Path("fight.json"), "BattleTest", "HideTitle", "Window", "3",
                      "0", "0", "0"});
}

TEST(BadBattleDataTest, AnEnemyWithoutAPictureIsFoughtUnseen)
{
    TScratch scratch;
    // The key is removed altogether, which the battle must tolerate; a picture that is named but
    // has no file is an error, as the next test shows.
    const std::string project = DemoWithDatabase(scratch, [](TJson& data) {
        for (TJson& enemy : data["enemies"])
            enemy.erase("picture");
    });
    const TPlayerRun run = BattleTestOfTheGolem(scratch, project);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const nlohmann::json fight = ReadDump(scratch.Path("fight.json"));
    EXPECT_EQ(fight["scene"], 2);
    // The golem starts with 40 HP, so less than that at frame 300 means that a blow has landed.
    EXPECT_LT(fight["battle"]["enemies"][0]["hp"], 40) << "the hero still hits it";
}

TEST(BadBattleDataTest, AnEnemysMissingPictureFileIsNamed)
{
    TScratch scratch;
    const std::string project = DemoWithDatabase(scratch, [](TJson& data) {
        for (TJson& enemy : data["enemies"])
            enemy["picture"] = "Nowhere";
    });
    const TPlayerRun run = BattleTestOfTheGolem(scratch, project);
    // The run must fail, and the message must give folder and name so that the user can find what
    // is missing.
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_NE(run.ErrorOutput.find("Monster/Nowhere"), std::string::npos) << run.ErrorOutput;
}

TEST(BadBattleDataTest, ASkillWithAMissingAnimationIsCastWithoutIt)
{
    // The golem's only action becomes a skill of 12 damage whose animation
    // the database lacks.
    TScratch scratch;
    // The new skill and the action are tied together by id 9. The actions array is replaced, not
    // extended, so the golem cannot choose anything else.
    const std::string project = DemoWithDatabase(scratch, [](TJson& data) {
        data["skills"].push_back(
            {{"id", 9}, {"name", "Quake"}, {"scope", 1}, {"affectsHp", true}, {"baseValue", 12}, {"animation", 77}});
        for (TJson& enemy : data["enemies"])
            if (enemy["id"] == 3)
                enemy["actions"] = TJson::array({{{"id", 1}, {"kind", 1}, {"skill", 9}}});
    });
    const TPlayerRun run = BattleTestOfTheGolem(scratch, project);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    // The missing animation is reported although the run succeeds: it is a warning and does not
    // stop the battle.
    EXPECT_NE(run.ErrorOutput.find("battle animation 77 does not exist"), std::string::npos) << run.ErrorOutput;
    const nlohmann::json fight = ReadDump(scratch.Path("fight.json"));
    const nlohmann::json& hero = fight["battle"]["heroes"][0];
    // Quake is the golem's sole action, so HP below the maximum shows that the skill took effect
    // without its animation.
    EXPECT_LT(hero["hp"], hero["maxHp"]) << "the quake still hurts";
}

TEST(BattleEventCommandsTest, ATroopPageHurtsTheEnemyAndEndsTheBattle)
{
    // The golem's troop gets a page for turn 1: 35 damage that cannot kill,
    // then the end of the battle.
    TScratch scratch;
    // The page is appended to troop 3, behind the pages it already has.
    const std::string project = DemoWithDatabase(scratch, [](TJson& data) {
        for (TJson& troop : data["troops"])
            if (troop["id"] == 3)
                troop["pages"].push_back({{"id", 3},
                                          {"trigger", {{"flags", {8, 0}}, {"turnA", 1}}},
                                          {"script", TJson::array({{{"code", 13110}, {"params", {0, 1, 0, 35, 0}}},
                                                                   {{"code", 13410}},
                                                                   {{"code", 0}}})}});
    });
    // No input script is given, so the hero never gets a command and the page alone can lower the
    // golem's HP.
    std::vector<std::string> arguments{"--seed", "1", "--frames", "1500"};
    // A dump every second frame, from d30.json to d1498.json, so that the short time between the
    // damage and the end of the battle is not missed.
    for (int at = 30; at < 1500; at += 2) {
        arguments.push_back("--dump-state");
        arguments.push_back(std::to_string(at) + ":" + scratch.Path("d" + std::to_string(at) + ".json"));
    }
    for (const char* argument : {"BattleTest", "HideTitle", "Window", "3", "0", "0", "0"})
        arguments.push_back(argument);
    const TPlayerRun run = RunPlayer(scratch, project, arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    // Starts at the golem's full HP: if the page never ran, the minimum would stay 40 and the
    // check for 5 would fail.
    int lowest = 40;
    bool aborted = false;
    for (int at = 30; at < 1500; at += 2) {
        const std::string path = scratch.Path("d" + std::to_string(at) + ".json");
        // The player may exit before frame 1500 once the battle is over; the first file that is
        // absent then ends the scan.
        if (!std::filesystem::exists(path))
            break;
        const nlohmann::json battle = ReadDump(path)["battle"];
        for (const nlohmann::json& enemy : battle["enemies"])
            lowest = std::min(lowest, enemy["hp"].get<int>());
        // Once seen, result 3 is kept, whatever later dumps hold.
        aborted = aborted || battle["result"] == 3;
    }
    EXPECT_EQ(lowest, 5) << "40 less the page's 35; nobody else hurt it before the end";
    EXPECT_TRUE(aborted) << "the page ended the battle";
}

} // namespace
} // namespace tarnwell
