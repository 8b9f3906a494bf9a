/*
 * Runs the whole player headless on a small project in a temporary folder and watches the title
 * scene from a hook called after each frame. Key presses come from a script of frame numbers and
 * button names, and the hook records what the window and the scene number did. Once Run has
 * returned, a test compares the records, often those of two runs that differ in a single argument.
 * Two tests need no run: they check the window's layout and the logo picture directly.
 */
#include "game/LS_Title.h"

#include "game/GameMain.h"
#include "game/Logo.h"
#include "game/SaveData.h"
#include "game/TitleFixture.h"
#include "graphics/AuroraXyz.h"
#include "world/LGD_System.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <set>

namespace tarnwell {
namespace {

using testing::SaveWithTimeStamp;
using testing::TitleMapTree;
using testing::TTitleProject;

// The first frame after which the title's window takes input, or none.
struct TTitleWatch {
    // Stays empty if the window never took input, so tests assert it before reading the value.
    std::optional<int64_t> ActiveAt;
    bool SawOpening = false;
    TRect Window;
    int Cursor = -1;
    bool ContinueEnabled = false;

    auto Hook()
    {
        // The callback holds a pointer to this watch, so the watch must stay in place until Run
        // has returned.
        return [this](TFormLcfGameMain& game, int64_t frame) {
            // The fixture calls the hook only once Scene(snTitle) exists, which is why the pointer
            // is not checked here.
            auto& title = static_cast<TLcfTitleScene&>(*game.Scene(snTitle));
            const TLcfWindow& window = title.CommandWindow();
            // A window that is open but not yet at its full state is still unfolding. One that
            // appears complete at once leaves SawOpening false.
            if (window.IsOpen() && window.OpeningState() < TLcfWindow::OpenState)
                SawOpening = true;
            if (window.IsActive()) {
                if (!ActiveAt)
                    ActiveAt = frame;
                // These values are overwritten on every frame in which the window takes input, so
                // they end up describing the last such frame, while ActiveAt keeps the first.
                Window = TRect::Sized(window.X(), window.Y(), window.Width(), window.Height());
                Cursor = window.Index();
                ContinueEnabled = title.ContinueEnabled();
            }
        };
    }
};

TEST(TitleLayoutTest, CommandWindowFitsTheLongestTermAndSitsLowerUnderATitle)
{
    // The widths follow from the longest term at 6 pixels a byte plus 16: "Load again" has 10
    // bytes, so 76, and centring on a 320 pixel screen gives x = (320 - 76) / 2 = 122. Without a
    // title y is (240 - 64) / 2 = 88, and a title moves the window 60 pixels down.
    const struct {
        std::array<std::string, 3> terms;
        bool showTitle;
        TRect expected;
    } cases[] = {
        {{"New Game", "Load again", "Quit"}, true, TRect::Sized(122, 148, 76, 64)},
        {{"New Game", "Load again", "Quit"}, false, TRect::Sized(122, 88, 76, 64)},
        {{"", "", ""}, true, TRect::Sized(152, 148, 16, 64)},
        // Bytes count, not characters: three two-byte characters are six.
        {{"\x82\xcd\x82\xb6\x82\xdf", "Go", "End"}, true, TRect::Sized(134, 148, 52, 64)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLcfTitleScene::CommandWindowRect(c.terms, c.showTitle), c.expected) << c.terms[0];
}

TEST(LogoTest, ResourceIsAScreenSizedXyzOfOurOwnPicture)
{
    TAuroraXyz xyz;
    xyz.LoadFromStream(LogoResource());
    const TPicture& read = xyz;
    EXPECT_EQ(read, LogoPicture());
    ASSERT_EQ(read.Width(), 320);
    ASSERT_EQ(read.Height(), 240);
    // The name is drawn across the middle: its row holds more colours than
    // the plain gradient rows above it.
    auto colours = [&](int y) {
        // The set keeps each palette index once, so its size is the number of different indexes in
        // the row.
        std::set<uint8_t> seen(read.ScanLine(y), read.ScanLine(y) + read.Width());
        return seen.size();
    };
    EXPECT_EQ(colours(10), 1u);
    EXPECT_GT(colours(120), 2u);
}

TEST(TitleSceneTest, TheLogoShowsOncePerRunAndNeverInTestPlay)
{
    TTitleProject project;
    TTitleWatch normal;
    ASSERT_EQ(project.Run({}, "", 400, normal.Hook()), 0) << project.ErrorOutput;
    // The test-play run is the yardstick. It differs from the first run only in its argument, so
    // the later start of the first one is the time the logo took.
    TTitleWatch testPlay;
    ASSERT_EQ(project.Run({"TestPlay"}, "", 400, testPlay.Hook()), 0) << project.ErrorOutput;
    ASSERT_TRUE(normal.ActiveAt && testPlay.ActiveAt);
    // The logo holds the screen for at least 20 + 60 frames and two fades.
    EXPECT_GT(*normal.ActiveAt - *testPlay.ActiveAt, 80 + 2 * 10);

    // After F12 the game starts over at the title, without the logo.
    std::optional<int64_t> resetAt;
    std::optional<int64_t> activeAfterReset;
    bool logoAfterReset = false;
    const std::string input = "300 f12\n";
    ASSERT_EQ(project.Run({}, input, 600,
                          [&](TFormLcfGameMain& game, int64_t frame) {
                              auto& title = static_cast<TLcfTitleScene&>(*game.Scene(snTitle));
                              if (frame == 300)
                                  resetAt = frame;
                              if (resetAt && frame > 300) {
                                  // Gathered over all frames after the reset, so a logo flag
                                  // raised for a single frame is still noticed.
                                  logoAfterReset |= game.ShowLogo;
                                  if (!activeAfterReset && title.CommandWindow().IsActive())
                                      activeAfterReset = frame;
                              }
                          }),
              0)
        << project.ErrorOutput;
    ASSERT_TRUE(activeAfterReset);
    EXPECT_FALSE(logoAfterReset);
    EXPECT_LT(*activeAfterReset - 300, *normal.ActiveAt);
    // Counted from the reset, the title must be ready about as soon as in a test-play run, which
    // has no logo either. Two frames of difference are allowed.
    EXPECT_NEAR(static_cast<double>(*activeAfterReset - 300), static_cast<double>(*testPlay.ActiveAt), 2.0);
}

TEST(TitleSceneTest, HideTitleRaisesTheWindowOpensItAtOnceAndShowsNoPicture)
{
    TTitleProject project;
    TTitleWatch watch;
    uint16_t corner = 0;
    uint16_t background = 0;
    ASSERT_EQ(project.Run({"Play", "HideTitle"}, "", 300,
                          [&](TFormLcfGameMain& game, int64_t frame) {
                              // A new callback for each frame is fine, because what it records
                              // lives in the watch and not in the callback.
                              watch.Hook()(game, frame);
                              TAuroraBoard& board = game.Display().Board();
                              corner = board.ScanLine(0)[0];
                              // PixelColor turns the colour into the board's own 16-bit form, so
                              // it can be compared with a pixel read from the board. Both values
                              // are those of the last frame.
                              background = board.PixelColor(game.System().Graphic().BackgroundColor());
                          }),
              0)
        << project.ErrorOutput;
    ASSERT_TRUE(watch.ActiveAt);
    EXPECT_EQ(watch.Window, TRect::Sized(122, 88, 76, 64));
    EXPECT_FALSE(watch.SawOpening);
    // The title picture's stand-in is a bright checkerboard; only the
    // background colour may show.
    EXPECT_EQ(corner, background);

    TTitleWatch shown;
    // The same project without HideTitle is the counterpart: the window sits 60 pixels lower and
    // is seen opening.
    ASSERT_EQ(project.Run({}, "", 300, shown.Hook()), 0);
    EXPECT_EQ(shown.Window, TRect::Sized(122, 148, 76, 64));
    EXPECT_TRUE(shown.SawOpening);
}

TEST(TitleSceneTest, ContinueIsOfferedOnlyForAReadableSaveInSlotsOneToFifteen)
{
    const struct {
        const char* name;
        const char* file;
        double timeStamp; // 0: the file holds no save at all
        bool enabled;
    } cases[] = {
        {"no saves", nullptr, 0, false},
        {"a damaged file", "Save02.lsd", 0, false},
        {"a slot past fifteen", "Save16.lsd", 45000.5, false},
        {"a save without time", "Save03.lsd", -1, false},
        {"the last slot", "Save15.lsd", 45000.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, so a save from one case cannot enable Continue in the next.
        TTitleProject project;
        // A stamp of 0 writes text that is no save, while -1 writes a well-formed save whose stamp
        // is 0. Without a file name nothing is written.
        if (c.file && c.timeStamp == 0)
            project.Write(c.file, "not a save file");
        else if (c.file)
            project.WriteJson(c.file, SaveWithTimeStamp(c.timeStamp < 0 ? 0 : c.timeStamp));
        TTitleWatch watch;
        ASSERT_EQ(project.Run({"TestPlay"}, "", 120, watch.Hook()), 0) << project.ErrorOutput;
        ASSERT_TRUE(watch.ActiveAt);
        EXPECT_EQ(watch.ContinueEnabled, c.enabled);
    }
}

TEST(TitleSceneTest, AGameSavedInOneRunIsOfferedToTheNext)
{
    TTitleProject project;
    bool saved = false;
    ASSERT_EQ(project.Run({"TestPlay"}, "80 decision\n81\n", 250,
                          [&](TFormLcfGameMain& game, int64_t) {
                              // The scripted decision at frame 80 picks New Game, which leads to
                              // the field. The flag limits the saving to one call, since the hook
                              // runs on every frame.
                              if (!saved && game.System().SceneNumber == snField) {
                                  game.SaveData().SaveSlot(7);
                                  saved = true;
                              }
                          }),
              0)
        << project.ErrorOutput;
    ASSERT_TRUE(saved);
    // The second run builds a new game object on the same project folder, so the save has to be
    // found there.
    TTitleWatch watch;
    ASSERT_EQ(project.Run({"TestPlay"}, "", 120, watch.Hook()), 0) << project.ErrorOutput;
    EXPECT_TRUE(watch.ContinueEnabled);
}

// Frames at which the test-play title (ready by frame 70) gets its keys.
constexpr const char* DownThenDecision = "80 down\n81\n90 decision\n91\n";

TEST(TitleSceneTest, RefusedContinueStaysOnTheTitle)
{
    TTitleProject project;
    int scene = -1;
    nlohmann::json dump;
    ASSERT_EQ(project.Run({"TestPlay"}, DownThenDecision, 200,
                          [&](TFormLcfGameMain& game, int64_t) {
                              // Both values are replaced on every frame, so the checks see the
                              // state at the end of the run, long after the decision at frame 90.
                              scene = game.System().SceneNumber;
                              dump = TitleStateDump(static_cast<TLcfTitleScene&>(*game.Scene(snTitle)),
                                                    game.System().Graphic().TextEncoding());
                          }),
              0)
        << project.ErrorOutput;
    EXPECT_EQ(scene, snTitle);
    EXPECT_EQ(dump, nlohmann::json::parse(R"({"prepared": true, "continueEnabled": false, "windowOpen": true,
        "window": [122, 148, 76, 64], "cursor": 1, "commands": ["New Game", "Load again", "Quit"]})"));
}

TEST(TitleSceneTest, ContinueHandsOverToLoadingAndABackToTheTitleOffersContinueAgain)
{
    TTitleProject project;
    // Without a readable save Continue would be refused and the load scene never reached.
    project.WriteJson("Save01.lsd", SaveWithTimeStamp(45000.5));
    std::optional<int64_t> loadAt;
    TTitleWatch back;
    ASSERT_EQ(project.Run({"TestPlay"}, DownThenDecision, 300,
                          [&](TFormLcfGameMain& game, int64_t frame) {
                              TLcfgSystem& system = game.System();
                              if (!loadAt && system.SceneNumber == snSaveFile) {
                                  loadAt = frame;
                                  // What the load screen's cancel does.
                                  system.SceneNumber = snTitle;
                              }
                              // Watching starts only when loading has been reached, so an opening
                              // seen on the first visit to the title cannot set SawOpening.
                              if (loadAt)
                                  back.Hook()(game, frame);
                          }),
              0)
        << project.ErrorOutput;
    ASSERT_TRUE(loadAt);
    ASSERT_TRUE(back.ActiveAt);
    EXPECT_EQ(back.Cursor, TLcfTitleScene::tcContinue);
    EXPECT_FALSE(back.SawOpening);
}

TEST(TitleSceneTest, NewGameStartsOnTheFieldAtTheStartPosition)
{
    TTitleProject project;
    int scene = -1;
    ASSERT_EQ(project.Run({"TestPlay"}, "80 decision\n81\n", 300,
                          [&](TFormLcfGameMain& game, int64_t) { scene = game.System().SceneNumber; }),
              0)
        << project.ErrorOutput;
    EXPECT_EQ(scene, snField);
}

TEST(TitleSceneTest, NewGameWithoutAStartPositionEndsTheRunWithTheMessage)
{
    TTitleProject project;
    // Replaces the map tree written by the fixture's constructor. A start map of 0 leaves the
    // startPosition entry out altogether.
    project.WriteJson("TARNWELL_RT.lmt", TitleMapTree(0));
    EXPECT_NE(project.Run({"TestPlay"}, "80 decision\n81\n", 300), 0);
    EXPECT_NE(project.ErrorOutput.find("You must set a starting party position."), std::string::npos)
        << project.ErrorOutput;
}

TEST(TitleSceneTest, QuitEndsTheRun)
{
    TTitleProject project;
    // One step up from the first command wraps round to Quit, the last one. The limit of 1000
    // frames is far above the 150 checked below, so a low LastFrame shows that the run ended by
    // itself.
    ASSERT_EQ(project.Run({"TestPlay"}, "80 up\n81\n90 decision\n91\n", 1000), 0) << project.ErrorOutput;
    // The quit fade takes 25 frames at step 4; the run ends right after it.
    EXPECT_LT(project.LastFrame, 150);
}

} // namespace
} // namespace tarnwell
