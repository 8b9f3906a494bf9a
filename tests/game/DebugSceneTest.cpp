#include "menu/LS_Debug.h"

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

} // namespace
} // namespace tarnwell
