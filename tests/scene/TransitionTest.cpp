#include "scene/LS_Base.h"

#include "core/Random.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwell {
namespace {

constexpr uint16_t kOld = 0x001F; // blue
constexpr uint16_t kNew = 0xF800; // red

// A scene whose picture is one colour, and that records every frame shown.
class TSolidScene : public TLcfScene {
public:
    explicit TSolidScene(const TSceneContext& context) : TLcfScene(context) {}
    void Update() override {}
    void Draw() override
    {
        TAuroraBoard& board = Display.Board();
        for (int y = 0; y < board.Height(); ++y)
            std::fill(board.ScanLine(y), board.ScanLine(y) + board.Width(), Colour);
    }
    using TLcfScene::MosaicStep;
    using TLcfScene::WaveStep;

    uint16_t Colour = kNew;
};

class TransitionTest : public ::testing::Test {
protected:
    TransitionTest()
    {
        Display.SetHeadless(true);
        Display.SetFrameRate(60);
        Display.SetMaxLag(20);
        Display.Start();
        Display.AddFrameHook([this](int64_t) { Frames.push_back(Display.Board()); });
    }

    // The screen shows the old picture; the scene's own picture is the new one.
    void ShowOldPicture()
    {
        Scene.Colour = kOld;
        Scene.Draw();
        Scene.Colour = kNew;
        Frames.clear();
    }

    int CountPixels(const TAuroraBoard& board, uint16_t colour) const
    {
        int count = 0;
        for (int y = 0; y < board.Height(); ++y)
            for (int x = 0; x < board.Width(); ++x)
                count += board.ScanLine(y)[x] == colour;
        return count;
    }

    TAuroraDraw Display;
    TMultiInput Input{Display};
    TRandom Random{7};
    TSolidScene Scene{{Display, Input, Random}};
    std::vector<TAuroraBoard> Frames;
};

constexpr int kAllPixels = 320 * 240;

TEST_F(TransitionTest, EveryNumberedTransitionTakes41FramesAndEndsOnTheNewPicture)
{
    for (int type = 1; type <= 18; ++type) {
        SCOPED_TRACE(type);
        ShowOldPicture();
        Scene.ShowWithTransition(type);
        EXPECT_EQ(Frames.size(), 41u);
        if (type != 18) { // the wave's last frame still shifts rows by up to 2 pixels
            EXPECT_EQ(CountPixels(Display.Board(), kNew), kAllPixels);
        }
    }
}

TEST_F(TransitionTest, InstantShowsAtOnceWithoutWaiting)
{
    ShowOldPicture();
    Scene.ShowWithTransition(19);
    EXPECT_TRUE(Frames.empty());
    EXPECT_EQ(CountPixels(Display.Board(), kNew), kAllPixels);
}

TEST_F(TransitionTest, UnknownTypeWaits41FramesKeepingThePictureAndErasesToBlack)
{
    ShowOldPicture();
    Scene.EraseWithTransition(25);
    ASSERT_EQ(Frames.size(), 41u);
    EXPECT_EQ(CountPixels(Frames.back(), kNew), kAllPixels); // the scene drew itself, nothing replaced it
    EXPECT_EQ(Display.Board().Brightness, 0);
}

TEST_F(TransitionTest, DefaultTypeCrossFadesAtFullBrightnessAndFadesInFromBlack)
{
    ShowOldPicture();
    Scene.ShowWithTransition(0);
    EXPECT_EQ(Frames.size(), 41u);

    ShowOldPicture();
    Display.Board().Brightness = 0;
    Scene.Transition(true, 0);
    EXPECT_EQ(Frames.size(), 34u); // 3 percent per frame: 3, 6, ... 99, 100
    EXPECT_EQ(Display.Board().Brightness, 100);
}

TEST_F(TransitionTest, CrossFadeBlendsEachChannelWithTheGivenWeights)
{
    ShowOldPicture();
    Scene.ShowWithTransition(0);
    // Step 20: e = 128, h = 128, so blue = (128 * 31 + 129 * 0) div 256 = 15
    // and red = (128 * 0 + 129 * 31) div 256 = 15.
    const uint16_t pixel = Frames[20].ScanLine(100)[100];
    EXPECT_EQ(pixel >> 11, 15);
    EXPECT_EQ(pixel & 0x1F, 15);
    EXPECT_EQ((pixel >> 5) & 0x3F, 0);
}

TEST_F(TransitionTest, DissolvesUncover120BlocksPerStepAndDownwardStartsAtTheTop)
{
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        ShowOldPicture();
        Scene.ShowWithTransition(type);
        EXPECT_EQ(CountPixels(Frames[9], kNew), 10 * 120 * 16);
    }
    ShowOldPicture();
    Scene.ShowWithTransition(2);
    // After 5 steps the first 600 places of the order are uncovered; the local
    // shuffle cannot bring a block from the lower half (index 2400 on) there.
    for (int y = 120; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(Frames[4].ScanLine(y)[x], kOld) << x << "," << y;
}

TEST_F(TransitionTest, WholePictureFramesFollowTheirGeometry)
{
    ShowOldPicture();
    Scene.ShowWithTransition(11); // scroll left: old at x = -8t, new at 320 - 8t
    const TAuroraBoard& t10 = Frames[10];
    EXPECT_EQ(t10.ScanLine(0)[239], kOld);
    EXPECT_EQ(t10.ScanLine(0)[240], kNew);

    ShowOldPicture();
    Scene.ShowWithTransition(8); // growing rectangle of 8t x 6t about the centre
    const TAuroraBoard& t20 = Frames[20];
    EXPECT_EQ(CountPixels(t20, kNew), 160 * 120);
    EXPECT_EQ(t20.ScanLine(60)[80], kNew);
    EXPECT_EQ(t20.ScanLine(59)[80], kOld);

    ShowOldPicture();
    Scene.ShowWithTransition(5); // bands: 3 rows from the top and 3 from the bottom per step
    EXPECT_EQ(CountPixels(Frames[0], kNew), 6 * 320);
    EXPECT_EQ(Frames[0].ScanLine(2)[0], kNew);
    EXPECT_EQ(Frames[0].ScanLine(237)[0], kNew);
}

TEST_F(TransitionTest, MosaicOfOneCopiesAndWaveShiftsByAtMostTwiceTheAmplitude)
{
    TAuroraBoard source(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            source.ScanLine(y)[x] = static_cast<uint16_t>(x + (y % 8) * 1000);
    Scene.MosaicStep(source, 1);
    for (int y = 0; y < 240; ++y)
        ASSERT_TRUE(std::equal(source.ScanLine(y), source.ScanLine(y) + 320, Display.Board().ScanLine(y)));

    for (int a : {1, 5, 20}) {
        Scene.WaveStep(source, a);
        for (int y = 0; y < 240; ++y) {
            const uint16_t first = Display.Board().ScanLine(y)[160];
            const int shift = static_cast<int>(first) - static_cast<int>(source.ScanLine(y)[160]);
            ASSERT_LE(std::abs(shift), 2 * a) << "amplitude " << a << " row " << y;
        }
    }
}

TEST_F(TransitionTest, FlashRunsTwentyFramesFromWhiteAndEndsNeutral)
{
    Scene.Flash();
    EXPECT_EQ(Frames.size(), 20u);
    EXPECT_EQ(Display.Board().Brightness, 100);
}

} // namespace
} // namespace tarnwell
