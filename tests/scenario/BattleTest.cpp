// Battles of the demo fought with scripted input: the stone golem south of
// the meadow's crossroads, reached from the real new game, beaten, escaped
// from and lost to, with its battle events, in wait mode and beside Mira
// who fights on her own; a potion used in the battle test; and a random
// encounter.

#include "scenario/WorldScenario.h"

namespace tarnwell {
namespace {

using namespace testing;

// The troop events' switches and the golem's cell.
constexpr int GolemRoused = 7;
constexpr int GolemBeaten = 8;
constexpr int BattleScene = 2;
constexpr int GolemEvent = 14;
// The troop's cracking page notes the golem's HP here.
constexpr int GolemHpVariable = 3;

bool SwitchOn(const nlohmann::json& dump, int id)
{
    const nlohmann::json& switches = dump["switches"];
    return id <= static_cast<int>(switches.size()) && switches[id - 1].get<int>() != 0;
}

int VariableOf(const nlohmann::json& dump, int id)
{
    const nlohmann::json& variables = dump["variables"];
    return id <= static_cast<int>(variables.size()) ? variables[id - 1].get<int>() : 0;
}

std::string MessageLine(const nlohmann::json& dump)
{
    const nlohmann::json& lines = dump["script"]["message"]["lines"];
    return lines.empty() ? std::string() : lines[0].get<std::string>();
}

// The opening's two messages, two steps south to (9, 9) below the golem at
// (9, 10), the decision that speaks to it and the one that closes its
// message and starts the battle.
std::vector<TWorldInput> ToTheGolem()
{
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}};
    for (const TWorldInput& tap : Taps(200, "down", 2))
        input.push_back(tap);
    input.push_back({260, "decision"});
    input.push_back({261, ""});
    input.push_back({300, "decision"});
    input.push_back({301, ""});
    return input;
}

// A key every `every` frames from `from` to `to`.
void Press(std::vector<TWorldInput>& input, const std::string& key, int from, int to, int every)
{
    for (int at = from; at < to; at += every) {
        input.push_back({at, key});
        input.push_back({at + 1, ""});
    }
}

std::vector<int> Every(int from, int to, int step)
{
    std::vector<int> frames;
    for (int at = from; at <= to; at += step)
        frames.push_back(at);
    return frames;
}

TEST(BattleScenarioTest, TheGolemIsBeatenFromTheNewGameWithItsRewardsAndTurnThreeEvent)
{
    TWorldScenario world;
    std::vector<TWorldInput> input = ToTheGolem();
    // Every command, target and message is answered by the decision key:
    // the hero attacks the golem until it falls.
    Press(input, "decision", 340, 3000, 20);
    const std::vector<int> dumps = Every(250, 3000, 5);
    const TPlayerRun run = world.Run(input, dumps);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    bool fought = false;
    bool flareSeen = false;
    int notedHp = 0;
    for (int at : dumps) {
        const nlohmann::json dump = world.ReadDumpAt(at);
        if (dump["scene"] != BattleScene)
            continue;
        fought = true;
        const nlohmann::json& battle = dump["battle"];
        EXPECT_EQ(battle["troop"], 3);
        // The second page, once the golem is at half its 40 HP or below,
        // reads its HP into a variable.
        if (notedHp == 0 && VariableOf(dump, GolemHpVariable) != 0) {
            notedHp = VariableOf(dump, GolemHpVariable);
            EXPECT_EQ(notedHp, battle["enemies"][0]["hp"]) << "at " << at;
            EXPECT_LE(notedHp, 20);
        }
        // The troop's first page waits for turn 3 exactly.
        if (MessageLine(dump) == "The golem's eyes flare red!") {
            if (!flareSeen) {
                EXPECT_EQ(battle["turn"], 3) << "at " << at;
            }
            flareSeen = true;
        }
        if (battle["turn"].get<int>() < 3) {
            EXPECT_FALSE(SwitchOn(dump, GolemRoused)) << "at " << at;
        }
    }
    EXPECT_TRUE(fought);
    EXPECT_TRUE(flareSeen);
    EXPECT_GT(notedHp, 0) << "the cracking page ran";

    const nlohmann::json end = world.ReadDumpAt(3000);
    ASSERT_EQ(end["scene"], 0) << "back on the field";
    const nlohmann::json& battle = end["battle"];
    EXPECT_EQ(battle["result"], 0) << "victory";
    EXPECT_EQ(battle["rewards"]["experience"], 60);
    EXPECT_EQ(battle["rewards"]["money"], 50);
    EXPECT_EQ(battle["rewards"]["items"], nlohmann::json::array({1}));
    EXPECT_EQ(end["money"], 50) << "the golem's money";
    EXPECT_EQ(end["items"], nlohmann::json::array({{{"id", 1}, {"count", 1}}})) << "its potion";
    EXPECT_EQ(end["party"][0]["exp"], 60);
    EXPECT_EQ(end["party"][0]["level"], 2) << "60 points are level 2's";
    EXPECT_TRUE(SwitchOn(end, GolemRoused));
    EXPECT_TRUE(SwitchOn(end, GolemBeaten)) << "the victory block ran";
    EXPECT_EQ(VariableOf(end, GolemHpVariable), notedHp) << "the page ran once";
    EXPECT_EQ(CellOf(end["world"]["party"]), std::pair(9, 9)) << "the party stands where the battle began";
}

// The mean red of rows 100..149, the backdrop's ground between the message
// window and the party's window.
double MeanRedOfTheGround(const TPicture& screen)
{
    double sum = 0;
    for (int y = 100; y < 150; ++y)
        for (int x = 0; x < 320; ++x)
            sum += screen.ScanLine(y)[3 * x];
    return sum / (50 * 320);
}

TEST(BattleScenarioTest, TheGolemsFlareFlashesAndShakesTheBattle)
{
    // The fight of the victory above; the troop's turn-3 page flashes the
    // screen red and shakes it as its message shows.
    std::vector<TWorldInput> input = ToTheGolem();
    Press(input, "decision", 340, 3000, 20);
    int battleAt = -1;
    int shakenAt = -1;
    int calmAt = -1;
    {
        TWorldScenario world;
        const std::vector<int> dumps = Every(250, 2000, 5);
        const TPlayerRun run = world.Run(input, dumps);
        ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
        for (int at : dumps) {
            const nlohmann::json dump = world.ReadDumpAt(at);
            if (dump["scene"] != BattleScene)
                continue;
            const nlohmann::json& screen = dump["screen"];
            if (battleAt < 0)
                battleAt = at;
            // Past the battle's fade-in.
            if (calmAt < 0 && at >= battleAt + 100 && screen["flash"]["level"] == 0 && screen["shake"]["x"] == 0)
                calmAt = at;
            if (shakenAt < 0 && screen["shake"]["x"] != 0 && screen["flash"]["level"].get<int>() > 0) {
                shakenAt = at;
                EXPECT_EQ(screen["flash"]["red"], 31);
                EXPECT_EQ(dump["battle"]["turn"], 3) << "the turn-3 page shakes it";
            }
        }
    }
    ASSERT_GT(calmAt, 0);
    ASSERT_GT(shakenAt, calmAt) << "the flare shakes the battle";

    // The same play again, seen at those frames.
    TWorldScenario world;
    const TPlayerRun run = world.Run(input, {shakenAt}, {calmAt, shakenAt});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const int shake = world.ReadDumpAt(shakenAt)["screen"]["shake"]["x"].get<int>();
    ASSERT_NE(shake, 0);
    const TPicture calm = ReadScreenshot(world.ScreenshotPath(calmAt));
    const TPicture shaken = ReadScreenshot(world.ScreenshotPath(shakenAt));
    // The backdrop moved sideways by the shake and left the board's black
    // behind at the edge it left; the flash reddens it.
    const int bare = shake > 0 ? 0 : 319;
    const int covered = shake > 0 ? shake : 319 + shake;
    const uint8_t* row = shaken.ScanLine(120);
    EXPECT_TRUE(row[3 * bare] == 0 && row[3 * bare + 1] == 0 && row[3 * bare + 2] == 0);
    EXPECT_NE(row[3 * covered] + row[3 * covered + 1] + row[3 * covered + 2], 0);
    const uint8_t* calmRow = calm.ScanLine(120);
    EXPECT_NE(calmRow[3 * bare] + calmRow[3 * bare + 1] + calmRow[3 * bare + 2], 0) << "unshaken, it is covered";
    EXPECT_GT(MeanRedOfTheGround(shaken), MeanRedOfTheGround(calm) + 20);
}

TEST(BattleScenarioTest, LosingToTheGolemEndsTheGameAndReturnsToTheTitle)
{
    TWorldScenario world;
    std::vector<TWorldInput> input = ToTheGolem();
    // The hero never acts: the cancel key only closes the troop's messages,
    // the defeat message and the game-over screen.
    Press(input, "cancel", 340, 4000, 30);
    const std::vector<int> dumps = Every(1000, 4000, 10);
    const TPlayerRun run = world.Run(input, dumps);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    int fallenAt = -1;
    int gameOverAt = -1;
    int titleAt = -1;
    for (int at : dumps) {
        const nlohmann::json dump = world.ReadDumpAt(at);
        if (dump["scene"] == BattleScene && dump["battle"]["state"] == 1 && fallenAt < 0) {
            fallenAt = at;
            EXPECT_EQ(dump["battle"]["heroes"][0]["hp"], 0);
            EXPECT_EQ(dump["battle"]["heroes"][0]["experience"], 0);
        }
        if (dump["scene"] == 7 && gameOverAt < 0) {
            gameOverAt = at;
            EXPECT_EQ(dump["battle"]["result"], 2) << "defeat";
        }
        if (dump["scene"] == 6 && gameOverAt >= 0 && titleAt < 0)
            titleAt = at;
    }
    EXPECT_GE(fallenAt, 0) << "the defeat runs in the battle";
    EXPECT_GT(gameOverAt, fallenAt) << "then the game-over scene";
    EXPECT_GT(titleAt, gameOverAt) << "then the title";
}

TEST(BattleScenarioTest, EscapingFromTheGolemRunsTheEscapeBlockOnTheSameCell)
{
    TWorldScenario world;
    std::vector<TWorldInput> input = ToTheGolem();
    // Once the hero's command window is open: four steps down to Escape
    // and the decision. The slow golem cannot keep the party.
    for (int k = 0; k < 4; ++k) {
        input.push_back({520 + 8 * k, "down"});
        input.push_back({520 + 8 * k + 1, ""});
    }
    input.push_back({560, "decision"});
    input.push_back({561, ""});
    // The escape block's message; one more decision would speak to the golem again.
    input.push_back({720, "decision"});
    input.push_back({721, ""});
    const TPlayerRun run = world.Run(input, {500, 800});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    EXPECT_EQ(world.ReadDumpAt(500)["scene"], BattleScene);
    const nlohmann::json end = world.ReadDumpAt(800);
    ASSERT_EQ(end["scene"], 0);
    EXPECT_EQ(end["battle"]["result"], 1) << "escaped";
    EXPECT_EQ(end["battle"]["heroes"][0]["turns"], 1) << "at the hero's first turn";
    EXPECT_FALSE(SwitchOn(end, GolemBeaten));
    EXPECT_EQ(CellOf(end["world"]["party"]), std::pair(9, 9));
    for (const nlohmann::json& interpreter : end["script"]["interpreters"])
        for (const nlohmann::json& frame : interpreter["frames"])
            EXPECT_NE(frame["eventId"], GolemEvent) << "the golem's script ran to its end";
}

TEST(BattleScenarioTest, InWaitModeTheGaugesHoldWhileTheHeroChoosesACommand)
{
    TWorldScenario world;
    // The opening closed; the menu's eighth command (Active) switches to
    // wait mode; the menu closed.
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""},        {120, "decision"},
                                   {121, ""},        {200, "cancel"}, {201, ""}};
    for (const TWorldInput& tap : Taps(300, "down", 7, 10))
        input.push_back(tap);
    input.push_back({400, "decision"});
    input.push_back({401, ""});
    input.push_back({450, "cancel"});
    input.push_back({451, ""});
    // Down to the golem and into the battle; the hero's command window then
    // waits for the player, who answers at 1000.
    for (const TWorldInput& tap : Taps(500, "down", 2))
        input.push_back(tap);
    input.push_back({580, "decision"});
    input.push_back({581, ""});
    input.push_back({620, "decision"});
    input.push_back({621, ""});
    Press(input, "decision", 1000, 1200, 20);
    const std::vector<int> dumps = Every(650, 1200, 10);
    const TPlayerRun run = world.Run(input, dumps);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    int choosing = 0; // dumps with the command window open
    int rising = 0;   // dumps in which the golem's gauge rose while heroes were chosen
    nlohmann::json last;
    for (int at : dumps) {
        const nlohmann::json dump = world.ReadDumpAt(at);
        if (dump["scene"] != BattleScene) {
            last = nlohmann::json();
            continue;
        }
        const nlohmann::json& battle = dump["battle"];
        if (!last.is_null() && battle["phase"] == last["phase"] && battle["turn"] == last["turn"]) {
            const int before = last["enemies"][0]["gauge"].get<int>();
            const int now = battle["enemies"][0]["gauge"].get<int>();
            if (battle["phase"] == 2) {
                ++choosing;
                EXPECT_EQ(now, before) << "at " << at << ": the golem waits while the hero chooses";
                EXPECT_EQ(battle["heroes"][0]["gauge"], 300000);
            } else if (battle["phase"] == 1 && now > before) {
                ++rising;
            }
        }
        last = battle;
    }
    EXPECT_GE(choosing, 10) << "the command window stayed open until the player answered";
    EXPECT_GE(rising, 3) << "the gauges run while no command window is open";
}

TEST(BattleScenarioTest, MiraFightsOnHerOwnAndTarnByHisCommands)
{
    TWorldScenario world;
    std::vector<TWorldInput> input{{30, "decision"}, {31, ""}, {120, "decision"}, {121, ""}};
    auto append = [&input](const std::vector<TWorldInput>& more) {
        input.insert(input.end(), more.begin(), more.end());
    };
    // Along the road to (15, 7), down to (15, 9) above Mira, who joins.
    append(Taps(200, "right", 6));
    append(Taps(340, "down", 2));
    Press(input, "decision", 400, 401, 1);
    Press(input, "decision", 500, 501, 1);
    // Back to (9, 7) and down to the golem. No key until 1500: the quicker
    // Mira acts by herself, Tarn's command window waits. Then Tarn attacks
    // at every decision until the golem falls.
    append(Taps(600, "up", 2));
    append(Taps(660, "left", 6));
    append(Taps(800, "down", 2));
    Press(input, "decision", 880, 881, 1);
    Press(input, "decision", 920, 921, 1);
    Press(input, "decision", 1500, 3400, 20);
    const TPlayerRun run = world.Run(input, {1490, 3400});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    const nlohmann::json waiting = world.ReadDumpAt(1490);
    ASSERT_EQ(waiting["scene"], BattleScene);
    const nlohmann::json& battle = waiting["battle"];
    ASSERT_EQ(battle["heroes"].size(), 2u);
    const nlohmann::json& tarn = battle["heroes"][0];
    const nlohmann::json& mira = battle["heroes"][1];
    EXPECT_EQ(battle["phase"], 2) << "Tarn's commands are open";
    EXPECT_EQ(tarn["turns"], 0);
    EXPECT_EQ(mira["turns"], 1) << "Mira took her turn without a key";
    // Nobody was hurt, so Mend was worth nothing: she struck the golem.
    EXPECT_EQ(mira["sp"], 30);
    EXPECT_LT(battle["enemies"][0]["hp"].get<int>(), 40);

    const nlohmann::json end = world.ReadDumpAt(3400);
    ASSERT_EQ(end["scene"], 0) << "back on the field";
    EXPECT_EQ(end["battle"]["result"], 0) << "victory";
    EXPECT_GE(end["battle"]["heroes"][1]["turns"].get<int>(), 2) << "Mira kept acting";
}

TEST(BattleScenarioTest, APotionChosenFromTheItemListHealsTheHeroItIsAimedAt)
{
    // The battle test's party holds 99 of every item usable in battle.
    // Once the golem has struck: the fourth command (Item), the Potion,
    // Tarn as its target.
    TScratch scratch;
    const std::string input = "200 down\n201\n210 down\n211\n220 down\n221\n240 decision\n241\n"
                              "280 decision\n281\n320 decision\n321\n";
    const TPlayerRun run = RunPlayer(scratch, TARNWELL_DEMO_DIR,
                                     {"--frames", "500", "--input", scratch.Write("input.txt", input), "--dump-state",
                                      "300:" + scratch.Path("aiming.json"), "--dump-state",
                                      "500:" + scratch.Path("healed.json"), "BattleTest", "HideTitle", "Window", "3",
                                      "0", "0", "0"});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    auto potions = [](const nlohmann::json& dump) {
        for (const nlohmann::json& item : dump["items"])
            if (item["id"] == 1)
                return item["count"].get<int>();
        return 0;
    };
    const nlohmann::json aiming = ReadDump(scratch.Path("aiming.json"));
    const nlohmann::json& hurt = aiming["battle"]["heroes"][0];
    ASSERT_LT(hurt["hp"].get<int>(), hurt["maxHp"].get<int>()) << "the golem struck first";
    EXPECT_EQ(aiming["battle"]["phase"], 2) << "the target is being chosen";
    EXPECT_EQ(potions(aiming), 99);
    const nlohmann::json healed = ReadDump(scratch.Path("healed.json"));
    const nlohmann::json& tarn = healed["battle"]["heroes"][0];
    EXPECT_EQ(tarn["turns"], 1);
    EXPECT_EQ(tarn["hp"], tarn["maxHp"]) << "50 HP heal the golem's blow";
    EXPECT_EQ(potions(healed), 98);
}

TEST(BattleScenarioTest, WalkingTheArchipelagoMeetsItsTroopsAndTheBattleReturnsToTheField)
{
    // Back and forth on the home island's grass until a troop of the
    // island's encounter list comes; every decision then fights it.
    constexpr int Archipelago = 3;
    TWorldScenario world(Archipelago, 3, 13);
    std::vector<TWorldInput> input;
    for (int k = 0; k < 40; ++k)
        for (const TWorldInput& tap : Taps(20 * k, k % 2 ? "left" : "right", 1))
            input.push_back(tap);
    Press(input, "decision", 810, 4000, 20);
    const std::vector<int> dumps = Every(0, 4000, 10);
    const TPlayerRun run = world.Run(input, dumps);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;

    int battleAt = -1;
    int backAt = -1;
    std::pair<int, int> cell;
    for (int at : dumps) {
        const nlohmann::json dump = world.ReadDumpAt(at);
        if (dump["scene"] == BattleScene && battleAt < 0) {
            battleAt = at;
            cell = CellOf(dump["world"]["party"]);
            const int troop = dump["battle"]["troop"].get<int>();
            EXPECT_TRUE(troop == 1 || troop == 2) << "a troop of the island's list, not " << troop;
        }
        if (battleAt >= 0 && dump["scene"] == 0 && backAt < 0)
            backAt = at;
    }
    ASSERT_GE(battleAt, 0) << "an encounter";
    ASSERT_GT(backAt, battleAt) << "the battle ends";
    const nlohmann::json back = world.ReadDumpAt(backAt);
    EXPECT_EQ(back["battle"]["result"], 0) << "the party wins";
    EXPECT_EQ(CellOf(back["world"]["party"]), cell) << "on the cell where it was met";
}

} // namespace
} // namespace tarnwell
