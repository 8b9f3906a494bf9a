// The demo played from its real new game through the chest, the weapon
// rack, the shop, the companion and the trainer; then the menu uses an item,
// equips the sword, changes the order and saves into slot 3; the end command
// returns to the title, and continue brings back the very same game, also in
// a new run of the player.

#include "scenario/TitleScenario.h"

#include <string>
#include <vector>

namespace tarnwell {
namespace {

using namespace testing;

struct TPress {
    int At;
    std::string Button;
};

// A button held for one frame.
void Tap(std::vector<TPress>& input, int at, const std::string& button, int count = 1, int gap = 20)
{
    for (int i = 0; i < count; ++i) {
        input.push_back({at + i * gap, button});
        input.push_back({at + i * gap + 1, ""});
    }
}

std::string InputText(std::vector<TPress> input)
{
    std::sort(input.begin(), input.end(), [](const TPress& a, const TPress& b) { return a.At < b.At; });
    std::string text;
    for (const TPress& press : input)
        text += std::to_string(press.At) + " " + press.Button + "\n";
    return text;
}

// New game, and the opening scene's messages closed: the party stands on
// (9, 7) and may move by frame 600.
void NewGame(std::vector<TPress>& input)
{
    Tap(input, 260, "decision");
    Tap(input, 430, "decision", 4, 40);
}

// Up the path to the weapon rack (10, 2) and the chest (2, 2), back to the
// stall (8, 3): a potion bought, one sold. The party ends on (9, 3) with
// 40 G, a potion and the sword.
void RackChestAndShop(std::vector<TPress>& input)
{
    Tap(input, 600, "up", 5);
    Tap(input, 700, "right");
    Tap(input, 720, "decision");
    Tap(input, 770, "decision");
    Tap(input, 800, "left", 6);
    Tap(input, 930, "left");
    Tap(input, 950, "decision");
    Tap(input, 1000, "decision");
    Tap(input, 1040, "right", 6);
    Tap(input, 1170, "down");
    Tap(input, 1200, "left");
    Tap(input, 1220, "decision");
    // Buy, the potion, one, confirm.
    Tap(input, 1280, "decision", 3, 30);
    // Back to the choice, sell, the potion, one, confirm; leave.
    Tap(input, 1420, "cancel");
    Tap(input, 1450, "down");
    Tap(input, 1480, "decision", 3, 30);
    Tap(input, 1610, "cancel", 2, 30);
}

// Along the path to Mira (15, 10), who joins, then to the trainer (17, 5),
// whose training leaves both below their new maximum HP. The party ends on
// (16, 5).
void CompanionAndTrainer(std::vector<TPress>& input)
{
    Tap(input, 1700, "down", 4);
    Tap(input, 1790, "right", 5);
    Tap(input, 1900, "down", 3);
    Tap(input, 1970, "right");
    Tap(input, 1990, "decision");
    Tap(input, 2040, "decision");
    Tap(input, 2080, "up", 3);
    Tap(input, 2150, "right", 2);
    Tap(input, 2200, "up", 2);
    Tap(input, 2250, "right");
    Tap(input, 2270, "decision");
    Tap(input, 2320, "decision", 3, 40);
}

// The menu: the potion on Tarn; the sword for Tarn; the order Mira, Tarn;
// save into slot 3 (the list starts on slot 1), which returns to the menu
// by frame 3560.
void MenuAndSave(std::vector<TPress>& input)
{
    Tap(input, 2700, "cancel");
    Tap(input, 2720, "decision", 3, 30);
    Tap(input, 2810, "cancel", 2, 30);
    Tap(input, 2870, "down", 2);
    Tap(input, 2910, "decision", 4, 30);
    Tap(input, 3030, "cancel");
    Tap(input, 3060, "down", 4);
    Tap(input, 3150, "decision");
    Tap(input, 3180, "down");
    Tap(input, 3200, "decision");
    Tap(input, 3230, "up");
    Tap(input, 3250, "decision");
    Tap(input, 3280, "decision");
    Tap(input, 3320, "up", 3);
    Tap(input, 3390, "decision");
    Tap(input, 3440, "down", 2);
    Tap(input, 3490, "decision");
}

nlohmann::json Member(const nlohmann::json& dump, int position)
{
    return dump["party"][position];
}

// What a loaded game must give back: everything but the clocks and the
// scene it was taken in.
nlohmann::json GameState(nlohmann::json dump)
{
    for (const char* clock : {"frame", "frameCount", "scene"})
        dump.erase(clock);
    return dump;
}

class MenuSaveScenarioTest : public ::testing::Test {
protected:
    MenuSaveScenarioTest() : Project(Scratch.CopyOfDemo()) {}

    TPlayerRun Run(const std::vector<TPress>& input, const std::vector<int>& dumps)
    {
        std::vector<std::string> arguments{"--seed",   "1",
                                           "--input",  Scratch.Write("input.txt", InputText(input)),
                                           "--frames", std::to_string(*std::max_element(dumps.begin(), dumps.end()))};
        for (int at : dumps) {
            arguments.push_back("--dump-state");
            arguments.push_back(std::to_string(at) + ":" + Dump(at));
        }
        return RunPlayer(Scratch, Project, arguments);
    }
    std::string Dump(int at) const { return Scratch.Path("dump" + std::to_string(at) + ".json"); }

    TScratch Scratch;
    std::string Project;
};

TEST_F(MenuSaveScenarioTest, ShopMenuSaveAndContinueFromTheRealNewGame)
{
    std::vector<TPress> input;
    NewGame(input);
    RackChestAndShop(input);
    CompanionAndTrainer(input);
    MenuAndSave(input);
    // End, yes: back to the title; continue, the newest slot.
    Tap(input, 3580, "up");
    Tap(input, 3600, "decision", 2, 30);
    Tap(input, 3820, "down");
    Tap(input, 3840, "decision");
    Tap(input, 3900, "decision");
    const std::vector<int> dumps{1030, 1400, 1600, 2660, 2800, 3020, 3300, 3480, 3560, 3700, 3880, 4030};
    const TPlayerRun run = Run(input, dumps);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    auto at = [&](int frame) { return ReadDump(Dump(frame)); };

    EXPECT_EQ(at(1030)["money"], 50);
    // One potion bought for 20 G, then one sold for half its price.
    EXPECT_EQ(at(1400)["scene"], 3);
    EXPECT_EQ(at(1400)["money"], 30);
    EXPECT_EQ(at(1400)["items"], nlohmann::json::parse(R"([{"id": 1, "count": 2}, {"id": 2, "count": 1}])"));
    EXPECT_EQ(at(1600)["money"], 40);
    EXPECT_EQ(at(1600)["items"], nlohmann::json::parse(R"([{"id": 1, "count": 1}, {"id": 2, "count": 1}])"));

    const nlohmann::json trained = at(2660);
    ASSERT_EQ(trained["party"].size(), 2u);
    EXPECT_EQ(Member(trained, 0)["hp"], 50);
    EXPECT_EQ(Member(trained, 0)["maxHp"], 60);

    // The potion heals Tarn and is used up; the sword goes into his hand.
    EXPECT_EQ(at(2800)["scene"], 1);
    EXPECT_EQ(Member(at(2800), 0)["hp"], 60);
    EXPECT_EQ(at(2800)["items"], nlohmann::json::parse(R"([{"id": 2, "count": 1}])"));
    EXPECT_EQ(Member(at(3020), 0)["equipment"], nlohmann::json::parse("[2, 0, 0, 0, 0]"));
    EXPECT_TRUE(at(3020)["items"].empty());
    // The new order.
    EXPECT_EQ(Member(at(3300), 0)["name"], "Mira");
    EXPECT_EQ(Member(at(3300), 1)["name"], "Tarn");
    // Saving from the menu into slot 3 returns to the menu.
    EXPECT_EQ(at(3480)["saveFile"]["selected"], 3);
    EXPECT_EQ(at(3480)["saveFile"]["saveMode"], true);
    const nlohmann::json saved = at(3560);
    EXPECT_EQ(saved["scene"], 1);

    EXPECT_EQ(at(3700)["scene"], 6);
    EXPECT_EQ(at(3880)["saveFile"]["selected"], 3);
    EXPECT_EQ(at(3880)["saveFile"]["slots"][2], "Mira");
    const nlohmann::json loaded = at(4030);
    EXPECT_EQ(loaded["scene"], 0);
    EXPECT_EQ(GameState(loaded), GameState(saved));

    // A new run of the player continues the same game from the file.
    std::vector<TPress> again;
    Tap(again, 260, "down");
    Tap(again, 280, "decision");
    Tap(again, 340, "decision");
    const TPlayerRun restarted = Run(again, {470});
    ASSERT_EQ(restarted.ExitCode, 0) << restarted.ErrorOutput;
    const nlohmann::json continued = at(470);
    EXPECT_EQ(continued["scene"], 0);
    EXPECT_EQ(GameState(continued), GameState(saved));
}

TEST_F(MenuSaveScenarioTest, TheInnTakesItsPriceAndHealsTheParty)
{
    std::vector<TPress> input;
    NewGame(input);
    RackChestAndShop(input);
    CompanionAndTrainer(input);
    // From the trainer down to the path, along it and up to the inn (10, 3).
    Tap(input, 2700, "down", 2);
    Tap(input, 2750, "left", 7);
    Tap(input, 2900, "up", 4);
    Tap(input, 2990, "right");
    Tap(input, 3010, "decision");
    // The price line types first; then stay.
    Tap(input, 3100, "decision");
    const std::vector<int> dumps{3090, 3500};
    const TPlayerRun run = Run(input, dumps);
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const nlohmann::json asked = ReadDump(Dump(3090));
    ASSERT_EQ(asked["script"]["message"]["open"], true) << asked["script"].dump();
    const nlohmann::json rested = ReadDump(Dump(3500));
    EXPECT_EQ(rested["money"], 30);
    for (const nlohmann::json& member : rested["party"])
        EXPECT_EQ(member["hp"], member["maxHp"]) << member["name"];
}

TEST_F(MenuSaveScenarioTest, TheNameStoneRenamesTheHeroAndTheCrystalSavesTheGame)
{
    std::vector<TPress> input;
    NewGame(input);
    // Up to the stone (8, 4); its message, then the name entry with
    // "Tarn" shown: four cancels empty it, "A" and "l" are typed, then the
    // end button (past the page switch) takes the name.
    Tap(input, 600, "up", 3);
    Tap(input, 700, "left");
    Tap(input, 720, "decision");
    Tap(input, 770, "decision");
    Tap(input, 850, "cancel", 4, 10);
    Tap(input, 900, "decision");
    Tap(input, 920, "down", 4, 10);
    Tap(input, 970, "right");
    Tap(input, 990, "decision");
    Tap(input, 1010, "down", 4, 10);
    Tap(input, 1060, "right", 6, 10);
    Tap(input, 1130, "decision");
    // The save crystal (10, 4) opens the save screen; slot 1, then the field.
    Tap(input, 1220, "right");
    Tap(input, 1240, "decision");
    Tap(input, 1300, "decision");
    const TPlayerRun run = Run(input, {840, 1200, 1290, 1400});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    EXPECT_EQ(ReadDump(Dump(840))["scene"], 4);
    const nlohmann::json renamed = ReadDump(Dump(1200));
    EXPECT_EQ(renamed["scene"], 0);
    EXPECT_EQ(Member(renamed, 0)["name"], "Al");
    EXPECT_EQ(ReadDump(Dump(1290))["saveFile"]["saveMode"], true);
    EXPECT_EQ(ReadDump(Dump(1400))["scene"], 0);
    const TJson save = ProjectFileToJson(ReadFileBytes(Project + "/Save01.lsd"));
    EXPECT_EQ(save["data"]["header"]["leaderName"], "Al");
}

} // namespace
} // namespace tarnwell
