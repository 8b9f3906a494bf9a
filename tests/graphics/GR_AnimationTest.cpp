/*
 * Checks what an animation graphic derives from its data: flash and shake per frame, the sounds of
 * a frame, and the cells drawn on a 5-6-5 board. Setup prepares the graphic for one animation; the
 * queries and DrawFrame then count frames from 0, while timings number them from 1. The drawing
 * tests share a fixture that writes a two-coloured picture into a temporary project, so a board
 * pixel shows which half of the cell landed there.
 */
#include "graphics/GR_Animation.h"

#include "core/AssetLookup.h"
#include "core/Errors.h"
#include "data/LD_Animation.h"
#include "graphics/AuroraBoard.h"
#include "graphics/AuroraPng.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarnwell {
namespace {

TLcfAnimationTimingItem& AddTiming(TLcfAnimationItem& animation, int frame, int scope, int strength)
{
    TLcfAnimationTimingItem& timing = animation.Timings.Append();
    timing.Frame = frame;
    timing.FlashScope = static_cast<uint8_t>(scope);
    timing.FlashStrength = strength;
    return timing;
}

TEST(AnimationTablesTest, AFlashFadesBySixthsFromItsFrameAndLaterTimingsWin)
{
    TLcfAnimationItem animation;
    for (int frame = 1; frame <= 8; ++frame)
        animation.Frames.Add(frame);
    // Frame 1 is index 0 for the graphic, and the shake covers the same six frames, 0 to 5, as the
    // flash.
    AddTiming(animation, 1, asTarget, 30).Shake = asScreen;
    TLcfAnimationGraphic graphic;
    graphic.Setup(&animation, false);
    std::vector<int> levels;
    for (int frame = 0; frame <= 6; ++frame)
        levels.push_back(graphic.TargetFlash(frame).Level);
    // min(31, 30 * (1 - j + 6) div 6) for j = 0..5, nothing after.
    EXPECT_EQ(levels, (std::vector<int>{31, 30, 25, 20, 15, 10, 0}));
    EXPECT_EQ(graphic.ScreenFlash(0).Level, 0);
    EXPECT_EQ(graphic.ShakeKind(5), asScreen);
    EXPECT_EQ(graphic.ShakeKind(6), asNone);

    TLcfAnimationTimingItem& later = AddTiming(animation, 3, asTarget, 12);
    later.FlashRed = 5;
    // The tables are made in Setup, so a timing added afterwards needs another call. At index 2 it
    // replaces the first timing, whose level there was 25.
    graphic.Setup(&animation, false);
    EXPECT_EQ(graphic.TargetFlash(1).Level, 30) << "before the later timing's frames";
    EXPECT_EQ(graphic.TargetFlash(2), (TAnimationFlash{5, 31, 31, 14})) << "12 * 7 div 6";
    EXPECT_EQ(graphic.TimingLength(), 3);
    // The third argument skips the tables; a query then answers level 0, even for a frame far past
    // the end.
    graphic.Setup(&animation, false, true);
    EXPECT_EQ(graphic.TargetFlash(0).Level, 0) << "no tables asked for";
    EXPECT_EQ(graphic.TargetFlash(500).Level, 0);
}

TEST(AnimationTablesTest, AFramesSoundsAreTheTimingsOfItsNumber)
{
    TLcfAnimationItem animation;
    animation.Frames.Add(1);
    animation.Frames.Add(2);
    AddTiming(animation, 2, 0, 0).Sound.Name = "Boom";
    AddTiming(animation, 2, 0, 0).Sound.Name = "(OFF)";
    AddTiming(animation, 1, 0, 0).Sound.Name = "Tick";
    TLcfAnimationGraphic graphic;
    std::vector<std::string> played;
    graphic.SetSoundPlayer([&](const TLcfSound& sound) { played.push_back(sound.Name); });
    graphic.Setup(&animation, false);
    // Index 1 is the frame numbered 2, so Tick belongs to another frame, and the name (OFF) is not
    // handed to the player.
    graphic.PlayFrameSounds(1);
    EXPECT_EQ(played, (std::vector<std::string>{"Boom"}));
}

// Cell 0 of a picture: its left half in colour 1 (red), its right half in
// colour 2 (green).
class AnimationDrawTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so Project has to stay above Assets,
    // which needs its path.
    AnimationDrawTest() : Assets(Project.Path(), ""), Board(320, 240)
    {
        TAuroraPng png;
        png.SetSize(480, 480, TPixelFormat::pf8bit);
        png.Palette[1] = {255, 0, 0, 0};
        png.Palette[2] = {0, 255, 0, 0};
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                png.ScanLine(y)[x] = x < 48 ? 1 : 2;
        std::vector<uint8_t> bytes;
        png.SaveToStream(bytes);
        PicturePath = Project.Write("Battle/Halves.png", std::string(bytes.begin(), bytes.end()));
        Animation.Picture = "Halves";
        Cell = &Animation.Frames.Add(1).Cells.Add(1);
        Cell->X = 20;
        Graphic.SetPictures(TAssetPictures(Assets, TMissingPicture::Raise));
    }

    uint16_t At(int x, int y) const { return Board.ScanLine(y)[x]; }

    static constexpr uint16_t Red = 31 << 11;
    static constexpr uint16_t Green = 63 << 5;

    testing::TTempFolder Project;
    TAssetLookup Assets;
    TAuroraBoard Board;
    TLcfAnimationItem Animation;
    TLcfAnimationCellItem* Cell;
    std::string PicturePath;
    TLcfAnimationGraphic Graphic;
};

TEST_F(AnimationDrawTest, AMirroredAnimationFlipsItsCellsAndTheirOffsets)
{
    Graphic.Setup(&Animation, false);
    Graphic.DrawFrame(Board, 200, 100, 0, false);
    // Centred on 220: the cell spans 172..267, red first.
    EXPECT_EQ(At(172, 100), Red);
    EXPECT_EQ(At(267, 100), Green);
    EXPECT_EQ(At(171, 100), 0);

    // Without this, x 228 would still show the green of the first pass, which covered 220 to 267.
    Board.Clear();
    Graphic.Setup(&Animation, true);
    Graphic.DrawFrame(Board, 200, 100, 0, false);
    // Centred 20 to the left, on 180: 132..227, green first.
    EXPECT_EQ(At(132, 100), Green);
    EXPECT_EQ(At(227, 100), Red);
    EXPECT_EQ(At(228, 100), 0);
}

TEST_F(AnimationDrawTest, ACellsToneTransparencyAndZoomApply)
{
    Cell->X = 0;
    Cell->Red = 0;
    // 96 pixels at half size are 48, so centred on 100 the cell spans 76 to 123: black up to 99,
    // green from 100, nothing at row 124.
    Cell->Zoom = 50;
    Graphic.Setup(&Animation, false);
    Graphic.DrawFrame(Board, 100, 100, 0, false);
    EXPECT_EQ(At(100, 100), Green) << "the right half, 24 pixels wide at half size";
    EXPECT_EQ(At(76, 100), 0) << "red at 0 percent is black";
    EXPECT_EQ(At(75, 100), 0);
    EXPECT_EQ(At(100, 124), 0);

    Board.Clear();
    // No new Setup is needed, since DrawFrame reads the cell as it stands. x 110 lay in the green
    // half before, so 0 means nothing was drawn.
    Cell->Transparency = 100;
    Graphic.DrawFrame(Board, 100, 100, 0, false);
    EXPECT_EQ(At(110, 100), 0) << "fully transparent";
}

TEST_F(AnimationDrawTest, TheSamePictureIsNotLoadedTwice)
{
    Graphic.Setup(&Animation, false);
    // With the file gone, a second load of Halves would raise, so the next Setup has to reuse the
    // picture already held.
    std::filesystem::remove(PicturePath);
    TLcfAnimationItem other;
    other.Picture = "Halves";
    other.Frames.Add(1).Cells.Add(1);
    EXPECT_NO_THROW(Graphic.Setup(&other, false));
    Graphic.DrawFrame(Board, 100, 100, 0, false);
    EXPECT_EQ(At(60, 100), Red);
    other.Picture = "Gone";
    EXPECT_THROW(Graphic.Setup(&other, false), EGameError);
}

} // namespace
} // namespace tarnwell
