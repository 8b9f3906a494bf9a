#include "menu/LS_Debug.h"

#include "battle/LS_Battle.h"
#include "game/GameMain.h"
#include "game/TitleFixture.h"
#include "platform/KeyCodes.h"
#include "world/LGD_System.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using testing::TTitleProject;

// In test play, the debug screen toggles a switch and sets a variable digit
// by digit; leaving it returns to the field, and the next visit opens where
// the last one left off.
TEST(DebugSceneTest, TogglesASwitchSetsAVariableAndKeepsItsPlace)
{
    TTitleProject project;
    TJson database = testing::TitleDatabase();
    database["data"]["switches"] = TJson::parse(R"([{"id": 1, "name": "Door"}, {"id": 2, "name": "Bell"}])");
    database["data"]["variables"] = TJson::parse(R"([{"id": 1, "name": "Count"}])");
    project.WriteJson("TARNWELL_RT.ldb", database);

    // New game; at frame 250 F9 is held for two frames, which opens the
    // debug screen in test play.
    const std::string input = "80 decision\n81\n"
                              // The switches' block, switch 1 toggled; back to the blocks.
                              "270 decision\n271\n280 decision\n281\n290 cancel\n291\n"
                              // The next page is the variables'; variable 1: the last digit up twice.
                              "300 right\n301\n310 decision\n311\n320 decision\n321\n"
                              "330 up\n331\n340 up\n341\n350 decision\n351\n"
                              // Back, back, out.
                              "360 cancel\n361\n370 cancel\n371\n";
    int switchOne = -1;
    int variableOne = -1;
    int sceneAfter = -1;
    TDebugKind kind = dkSwitches;
    bool opened = false;
    ASSERT_EQ(project.Run({"TestPlay"}, input, 400,
                          [&](TFormLcfGameMain& game, int64_t frame) {
                              TLcfgSystem& system = game.System();
                              if (frame == 250 || frame == 252)
                                  game.Display().InputState().SetKey(platform::vk::F9, frame == 250);
                              switchOne = system.Switch(1);
                              variableOne = system.Variable(1);
                              sceneAfter = system.SceneNumber;
                              opened = opened || sceneAfter == snDebug;
                              kind = static_cast<const TLcfDebugScene&>(*game.Scene(snDebug)).Place().Kind;
                          }),
              0)
        << project.ErrorOutput;
    EXPECT_TRUE(opened);
    EXPECT_EQ(switchOne, 1);
    EXPECT_EQ(variableOne, 2);
    EXPECT_EQ(sceneAfter, snField);
    EXPECT_EQ(kind, dkVariables);
}

// In test play F9 opens the debug screen in the middle of a battle too, and
// leaving it goes back to the same battle, which goes on.
TEST(DebugSceneTest, FromABattleItReturnsToTheBattle)
{
    TTitleProject project;
    std::filesystem::copy(TARNWELL_DEMO_DIR, project.Root,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The demo's new game, its opening closed, two steps down to the golem
    // and the battle; at frame 900 F9 is held for two frames; the debug
    // screen's block list is left with cancel.
    const std::string input = "260 decision\n261\n430 decision\n431\n520 decision\n521\n"
                              "600 down\n601\n620 down\n621\n660 decision\n661\n700 decision\n701\n"
                              "990 cancel\n991\n";
    std::vector<int> scenes;
    int troopAfter = 0;
    bool startedAfter = false;
    ASSERT_EQ(project.Run({"TestPlay"}, input, 1100,
                          [&](TFormLcfGameMain& game, int64_t frame) {
                              if (frame == 900 || frame == 902)
                                  game.Display().InputState().SetKey(platform::vk::F9, frame == 900);
                              const int scene = game.System().SceneNumber;
                              if (scenes.empty() || scenes.back() != scene)
                                  scenes.push_back(scene);
                              const auto& battle = static_cast<const TLcfBattleScene&>(*game.Scene(snBattle));
                              troopAfter = battle.Troop.TroopId;
                              startedAfter = battle.Started();
                          }),
              0)
        << project.ErrorOutput;
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(std::vector<int>(scenes.end() - 4, scenes.end()),
              (std::vector<int>{snField, snBattle, snDebug, snBattle}));
    EXPECT_TRUE(startedAfter) << "the same battle, not a new one";
    EXPECT_EQ(troopAfter, 3);
}

} // namespace
} // namespace tarnwell
