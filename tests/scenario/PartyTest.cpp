// The party on the demo's meadow (map 1): the chest, the toll keeper, the
// swamp, the companion who joins, the trainer, the race against the timer,
// and a script of game data commands whose results the state dump shows.

#include "scenario/WorldScenario.h"

namespace tarnwell {
namespace {

using namespace testing;

// The two decisions that close the new game's opening messages.
std::vector<TWorldInput> PastTheOpening()
{
    // An entry with an empty key releases what was held, so each decision lasts a single frame:
    // down on 30, up on 31. The tests that walk start at frame 200, well after the second release
    // on 121.
    return {{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}};
}

// Adds to the end without sorting, so a test has to append its steps in the order of their frames.
void Append(std::vector<TWorldInput>& input, const std::vector<TWorldInput>& more)
{
    input.insert(input.end(), more.begin(), more.end());
}

// Takes up frames at and at + 1: Press(input, 460) goes down on 460 and is released on 461, so
// that a later decision counts as a new press.
void Press(std::vector<TWorldInput>& input, int at)
{
    input.push_back({at, "decision"});
    input.push_back({at + 1, ""});
}

// The position counts from 0 in party order and is not the character's id: Mira has id 2 but
// stands at position 1. A position past the end throws, so tests that expect a certain party size
// assert it first. The reference points into the dump, which must outlive it.
const nlohmann::json& Member(const nlohmann::json& dump, size_t position)
{
    return dump["party"].at(position);
}

// Switch ids count from 1 while the array counts from 0, so switch 3 is at index 2. The dumped
// array may end before the id asked for; such a switch reads as 0, since indexing a const array
// past its end is undefined. The id must be at least 1.
int SwitchOf(const nlohmann::json& dump, int id)
{
    const nlohmann::json& switches = dump["switches"];
    return id <= static_cast<int>(switches.size()) ? switches[id - 1].get<int>() : 0;
}

TEST(PartyTest, TheChestTheTollAndTheSwampFromTheNewGame)
{
    TWorldScenario world;
    std::vector<TWorldInput> input = PastTheOpening();
    // From (9, 7) five up and six left to stand right of the chest at (2, 2).
    Append(input, Taps(200, "up", 5));
    Append(input, Taps(320, "left", 6));
    // The last step left already faces the chest, so no turn is needed before the decision.
    Press(input, 460);
    Press(input, 560);
    // Down the west side to (3, 10), two right to face the toll keeper.
    Append(input, Taps(620, "down", 8));
    // Both taps move the party, from (3, 10) to (5, 10). The two taps left after the toll undo
    // them, which is what puts the swamp walk in column 3.
    Append(input, Taps(800, "right", 2));
    Press(input, 860);
    Press(input, 960);
    Press(input, 1060);
    // Back left and three steps into the swamp.
    Append(input, Taps(1120, "left", 2));
    Append(input, Taps(1180, "down", 3));
    // Each dump falls in a pause between two stages: 140 before the first step, 600 after the
    // chest, 1100 after the toll and 1300 after the last swamp step. When a stage's frames move,
    // its dump has to move too.
    world.Play(input, {140, 600, 1100, 1300});

    const nlohmann::json& start = world.DumpAt(140);
    ASSERT_EQ(start["party"].size(), 1u);
    EXPECT_EQ(Member(start, 0)["name"], "Tarn");
    EXPECT_EQ(Member(start, 0)["level"], 1);
    EXPECT_EQ(Member(start, 0)["hp"], 50);
    EXPECT_EQ(Member(start, 0)["maxSp"], 13);
    EXPECT_EQ(start["money"], 0);

    const nlohmann::json& opened = world.DumpAt(600);
    EXPECT_EQ(CellOf(opened["world"]["party"]), std::pair(3, 2));
    EXPECT_EQ(opened["items"], nlohmann::json::parse(R"([{"id": 1, "count": 1}])"));
    EXPECT_EQ(opened["money"], 50);
    EXPECT_EQ(SwitchOf(opened, 3), 1) << "the chest is empty now";

    // The chest's 50 less the toll leaves 30, so this also depends on the chest having been opened
    // first.
    EXPECT_EQ(world.DumpAt(1100)["money"], 30) << "the toll of 20";

    const nlohmann::json& swamp = world.DumpAt(1300);
    EXPECT_EQ(CellOf(swamp["world"]["party"]), std::pair(3, 13));
    // The new game's 50 HP less 3 x 3.
    EXPECT_EQ(Member(swamp, 0)["hp"], 41) << "3 HP on each of three swamp steps";
}

TEST(PartyTest, ACompanionJoinsAndTheTrainerRaisesEveryone)
{
    // Below Mira at (15, 10).
    TWorldScenario world(1, 15, 11);
    std::vector<TWorldInput> input = PastTheOpening();
    Append(input, Taps(200, "up", 1)); // turns to her
    Press(input, 220);
    Press(input, 320);
    // Two right and five up, below the trainer at (17, 5).
    Append(input, Taps(380, "right", 2));
    // From (15, 11) the taps lead to (17, 11) and then up to (17, 6), where the party already
    // faces the trainer.
    Append(input, Taps(420, "up", 5));
    Press(input, 540);
    // Seven more decisions, on frames 640 to 1240, page through the trainer's messages. With too
    // few of them a message would still be open at 1300 and the last check would fail.
    for (int at = 640; at <= 1240; at += 100)
        Press(input, at);
    world.Play(input, {360, 1300});

    const nlohmann::json& joined = world.DumpAt(360);
    ASSERT_EQ(joined["party"].size(), 2u);
    const nlohmann::json& mira = Member(joined, 1);
    EXPECT_EQ(mira["id"], 2);
    EXPECT_EQ(mira["name"], "Mira");
    EXPECT_EQ(mira["level"], 2);
    EXPECT_EQ(mira["exp"], 50); // 30 + 20
    EXPECT_EQ(mira["hp"], 46);  // 30 + 8 x 2
    EXPECT_EQ(mira["sp"], 30);  // 20 + 5 x 2
    EXPECT_EQ(mira["skills"], nlohmann::json::parse("[1]")) << "learned at level 1";

    const nlohmann::json& trained = world.DumpAt(1300);
    EXPECT_EQ(CellOf(trained["world"]["party"]), std::pair(17, 6));
    // The trainer gives each member one level, not a common one: Tarn goes from 1 to 2 and Mira
    // from 2 to 3.
    EXPECT_EQ(Member(trained, 0)["level"], 2);
    EXPECT_EQ(Member(trained, 0)["exp"], 50);
    EXPECT_EQ(Member(trained, 0)["maxHp"], 60);
    EXPECT_EQ(Member(trained, 0)["skills"], nlohmann::json::parse("[2]"));
    EXPECT_EQ(Member(trained, 1)["level"], 3);
    EXPECT_EQ(Member(trained, 1)["exp"], 120); // 50 + 30 + 2 x 20
    EXPECT_EQ(SwitchOf(trained, 6), 1);
    EXPECT_FALSE(trained["script"]["message"]["open"].get<bool>()) << "every level-up message was shown";
}

TEST(PartyTest, TheRaceToTheFlagBeatsTheTimer)
{
    // Right of the runner at (1, 5).
    TWorldScenario world(1, 2, 5);
    std::vector<TWorldInput> input = PastTheOpening();
    // The runner blocks the cell to the left, so this tap only turns the party.
    Append(input, Taps(200, "left", 1));
    Press(input, 220);
    Press(input, 320);
    // Four down, sixteen right along row 9, two down: facing the flag.
    Append(input, Taps(360, "down", 4));
    // The route runs (2, 5), (2, 9), (18, 9), (18, 11). Sixteen taps between frames 440 and 760
    // leave 20 frames for each step.
    Append(input, Taps(440, "right", 16));
    Append(input, Taps(760, "down", 2));
    Press(input, 820);
    Press(input, 920);
    world.Play(input, {350, 810, 960}, {350});

    // The timer's white digits in the top-left corner, none in the other.
    const TPicture screen = ReadScreenshot(world.ScreenshotPath(350));
    // Both boxes are 40 x 16 and lie 4 pixels from their side of the 320 pixel wide screen: 276 +
    // 40 + 4 = 320. The empty right box shows that the white on the left comes from the digits.
    EXPECT_GT(CountColor(screen, 4, 4, 40, 16, 255, 255, 255), 100);
    EXPECT_EQ(CountColor(screen, 276, 4, 40, 16, 255, 255, 255), 0);

    const nlohmann::json& started = world.DumpAt(350);
    EXPECT_EQ(started["timers"][0]["running"], true);
    EXPECT_EQ(started["timers"][0]["visible"], true);
    EXPECT_EQ(started["timers"][0]["seconds"], 15) << "the first second has not run out";
    EXPECT_EQ(SwitchOf(started, 5), 1);

    const nlohmann::json& arrived = world.DumpAt(810);
    EXPECT_EQ(CellOf(arrived["world"]["party"]), std::pair(18, 11));
    // Read at 810, before the decision at 820, so the party reaches the flag with time left.
    EXPECT_GT(arrived["timers"][0]["seconds"].get<int>(), 0);

    const nlohmann::json& won = world.DumpAt(960);
    EXPECT_EQ(won["money"], 100);
    EXPECT_EQ(won["timers"][0]["running"], false);
    EXPECT_EQ(SwitchOf(won, 5), 0);
}

TEST(PartyTest, AScriptOfGameDataCommandsFromTheNewGame)
{
    TWorldScenario world;
    // Runs after the opening (a lower event id goes first).
    world.AddEvent(1, nlohmann::json::parse(R"({"name": "Script", "x": 0, "y": 0, "pages": [{"id": 1,
        "trigger": 3, "script": [
        {"code": 10330, "params": [0, 0, 2]},
        {"code": 10420, "params": [0, 0, 0, 0, 3, 0]},
        {"code": 10310, "params": [0, 0, 1234]},
        {"code": 10320, "params": [0, 0, 1, 0, 5]},
        {"code": 10320, "params": [0, 0, 2, 0, 1]},
        {"code": 10450, "params": [1, 1, 0, 0, 2]},
        {"code": 10460, "params": [1, 2, 1, 0, 10, 0]},
        {"code": 10480, "params": [1, 1, 0, 2]},
        {"code": 10230, "params": [0, 0, 30, 0, 0, 1]},
        {"code": 10230, "params": [1, 0, 0, 1, 0, 1]},
        {"code": 10210, "params": [0, 10, 10, 0]},
        {"code": 10220, "params": [0, 10, 10, 0, 5, 1, 6]},
        {"code": 10220, "params": [0, 11, 11, 0, 7, 2]},
        {"code": 12320}, {"code": 0}]}]})"));
    // The script needs no input of its own, but it must be through by frame 170, which is 49
    // frames after the opening's last release.
    world.Play(PastTheOpening(), {170});
    const nlohmann::json& dump = world.DumpAt(170);

    ASSERT_EQ(dump["party"].size(), 2u);
    const nlohmann::json& tarn = Member(dump, 0);
    EXPECT_EQ(tarn["level"], 4);
    EXPECT_EQ(tarn["exp"], 210); // 3 x 30 + 20 x (1 + 2 + 3)
    EXPECT_EQ(tarn["hp"], 50) << "a level-up raises the maximum only";
    EXPECT_EQ(tarn["maxHp"], 80);
    EXPECT_EQ(tarn["attack"], 26) << "12 + 2 x 4 and the sword's 6";
    EXPECT_EQ(tarn["conditions"], nlohmann::json::parse("[2]"));
    EXPECT_EQ(tarn["equipment"], nlohmann::json::parse("[2, 0, 0, 0, 0]"));
    const nlohmann::json& mira = Member(dump, 1);
    EXPECT_EQ(mira["level"], 5);
    // The same sum as Tarn's, one level further: 4 x 30 + 20 x (1 + 2 + 3 + 4) = 320.
    EXPECT_EQ(mira["exp"], 320);
    EXPECT_EQ(mira["hp"], 36) << "46 - 10";
    // 30 + 8 x 5, the formula that gave 46 at level 2; her HP stays at 36 because levels raise
    // only the maximum.
    EXPECT_EQ(mira["maxHp"], 70);

    EXPECT_EQ(dump["money"], 1234);
    EXPECT_EQ(dump["items"], nlohmann::json::parse(R"([{"id": 1, "count": 5}])")) << "the sword is worn";
    EXPECT_EQ(dump["timers"][1]["running"], true);
    EXPECT_EQ(dump["timers"][1]["visible"], true);
    // The timer starts from 30 and may have lost its first second by the time of the dump.
    EXPECT_GE(dump["timers"][1]["seconds"].get<int>(), 29);
    EXPECT_EQ(SwitchOf(dump, 10), 1);
    // Variables count from 1 like switches, so index 9 is variable 10. It holds the same 26 as
    // Tarn's attack with the sword.
    EXPECT_EQ(dump["variables"][9], 26);
    EXPECT_EQ(dump["variables"][10], 2);
}

TEST(PartyTest, ThePartySavedInMidPlayComesBackFromTheSave)
{
    TWorldScenario world;
    std::vector<TWorldInput> input = PastTheOpening();
    // The chest (an item and money), then down into the swamp (3 HP).
    Append(input, Taps(200, "up", 5));
    Append(input, Taps(320, "left", 6));
    Press(input, 460);
    Press(input, 560);
    // Nine down from (3, 2) ends on (3, 11), the first swamp row, so exactly one step hurts: 50 -
    // 3 = 47.
    Append(input, Taps(620, "down", 9));
    // The menu's fourth command saves; slot 1; back to the field.
    input.push_back({820, "cancel"});
    input.push_back({821, ""});
    // Three taps move the cursor from the first command to the fourth.
    for (int at : {920, 930, 940}) {
        input.push_back({at, "down"});
        input.push_back({at + 1, ""});
    }
    Press(input, 960);
    Press(input, 1080);
    input.push_back({1200, "cancel"});
    input.push_back({1201, ""});
    // Reset to the title, Continue, slot 1.
    input.push_back({1300, "F12"});
    // The 200 frames since the reset leave time for the title to come up.
    input.push_back({1500, "down"});
    input.push_back({1501, ""});
    Press(input, 1520);
    Press(input, 1650);
    // Dump 1250 is taken after the save and before the reset, dump 1800 after the load, so the two
    // can be compared.
    const TPlayerRun run = world.Run(input, {1250, 1800});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    const nlohmann::json saved = world.ReadDumpAt(1250);
    const nlohmann::json loaded = world.ReadDumpAt(1800);
    ASSERT_EQ(saved["scene"], 0);
    ASSERT_EQ(loaded["scene"], 0);
    EXPECT_EQ(Member(saved, 0)["hp"], 47);
    EXPECT_EQ(saved["money"], 50);
    // Whole subtrees are compared, so a field added to any of them in the dump is covered too.
    for (const char* key : {"party", "money", "items", "timers", "switches"})
        EXPECT_EQ(loaded[key], saved[key]) << key;
    EXPECT_EQ(CellOf(loaded["world"]["party"]), std::pair(3, 11));
}

// Tarn is alone in a new game's party, so his fall is everyone's.
TEST(PartyTest, AnEventThatKnocksEveryoneOutEndsTheGame)
{
    TWorldScenario world;
    world.AddEvent(1, nlohmann::json::parse(R"({"name": "Rockfall", "x": 0, "y": 0, "pages": [{"id": 1,
        "trigger": 3, "script": [{"code": 10460, "params": [0, 0, 1, 0, 9999, 1]}, {"code": 0}]}]})"));
    const TPlayerRun run = world.Run(PastTheOpening(), {200});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const nlohmann::json dump = world.ReadDumpAt(200);
    EXPECT_EQ(dump["scene"], 7) << "game over";
    // 9999 damage against 50 HP stops at 0 and does not go negative.
    EXPECT_EQ(Member(dump, 0)["hp"], 0);
    EXPECT_EQ(Member(dump, 0)["conditions"], nlohmann::json::parse("[1]"));
}

} // namespace
} // namespace tarnwell
