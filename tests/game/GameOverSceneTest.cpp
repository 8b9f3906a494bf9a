#include "game/LS_GameOver.h"

#include "game/GameMain.h"
#include "game/TitleFixture.h"
#include "graphics/AuroraDraw.h"
#include "world/LGD_System.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarnwell {
namespace {

using testing::TTitleProject;

// A new game starts by frame 250; then the game-over screen is asked for,
// which takes 100 frames to fade in.
TEST(GameOverSceneTest, AKeyPressedOnceThePictureIsShownRestartsAtTheTitle)
{
    TTitleProject project;
    std::optional<int64_t> shownAt;
    std::optional<int64_t> titleAt;
    int brightnessAtPress = -1;
    // The decision key held through the fade-in does nothing; pressed anew it ends the game.
    ASSERT_EQ(project.Run({"TestPlay"}, "80 decision\n81\n270 decision\n300\n400 cancel\n401\n", 700,
                          [&](TFormLcfGameMain& game, int64_t frame) {
                              TLcfgSystem& system = game.System();
                              if (frame == 250) {
                                  // As its callers do: the screen is faded out first.
                                  system.SceneNumber = snGameOver;
                                  game.Display().Board().Brightness = 0;
                              }
                              const auto& scene = static_cast<const TLcfGameOverScene&>(*game.Scene(snGameOver));
                              if (scene.Prepared() && !shownAt)
                                  shownAt = frame;
                              if (frame == 399)
                                  brightnessAtPress = game.Display().Board().Brightness;
                              if (shownAt && !titleAt && system.SceneNumber == snTitle)
                                  titleAt = frame;
                          }),
              0)
        << project.ErrorOutput;
    ASSERT_TRUE(shownAt);
    EXPECT_EQ(brightnessAtPress, 100);
    ASSERT_TRUE(titleAt);
    // A hundred frames of fading out after the key.
    EXPECT_GE(*titleAt, 500);
}

} // namespace
} // namespace tarnwell
