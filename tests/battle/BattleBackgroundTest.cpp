// The terrain's frame layers behind a battle: the first layer scrolls by
// its speed, the second lies over it and lets it through where it is
// see-through.

#include "battle/BattleSceneFixture.h"

namespace tarnwell {
namespace {

using namespace testing;

constexpr TFlatColour LeftColour{255, 0, 0};
constexpr TFlatColour RightColour{0, 0, 255};
constexpr TFlatColour CloudColour{255, 255, 255};

class BattleBackgroundTest : public TBattleSceneFixture {
protected:
    // 64 x 32: the left half in index 1, the right half in index 2; or,
    // with `band`, index 1 in the top 16 rows and see-through below.
    static TPicture TwoTone(TFlatColour first, TFlatColour second, bool band)
    {
        TPicture picture;
        picture.SetSize(64, 32, TPixelFormat::pf8bit);
        picture.Palette[1] = {first.Red, first.Green, first.Blue, 0};
        picture.Palette[2] = {second.Red, second.Green, second.Blue, 0};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                picture.ScanLine(y)[x] = band ? (y < 16 ? 1 : 0) : (x < 32 ? 1 : 2);
        return picture;
    }

    TLcfGroundItem& AddLayeredTerrain()
    {
        WritePicture("Frame/Halves.png", TwoTone(LeftColour, RightColour, false));
        TLcfGroundItem& terrain = DataBase.Grounds.Add(1);
        terrain.BackgroundType = 1;
        terrain.Layer1 = {"Halves", true, false, -5, 0};
        System.Battle.TerrainId = 1;
        return terrain;
    }

    // The first column in row `y` from `from` on where the colour changes.
    int EdgeAfter(int from, int y)
    {
        for (int x = from + 1; x < 320; ++x)
            if (At(x, y) != At(x - 1, y))
                return x;
        return -1;
    }
};

TEST_F(BattleBackgroundTest, TheFirstLayerDriftsByItsSpeedAndRepeats)
{
    AddLayeredTerrain();
    Begin();
    // Speed -5 moves the picture 2^5 / 32 = 1 pixel left each frame; the
    // 64-pixel picture repeats across the screen.
    const int edge = EdgeAfter(32, 2);
    ASSERT_GT(edge, 32);
    const uint16_t leftOfEdge = At(edge - 1, 2);
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_EQ(EdgeAfter(22, 2), edge - 10);
    EXPECT_EQ(At(edge - 11, 2), leftOfEdge);
    EXPECT_EQ(At(edge - 11 + 64, 2), leftOfEdge) << "a picture's width further on";
    EXPECT_TRUE(leftOfEdge == LeftColour.Board() || leftOfEdge == RightColour.Board());
}

TEST_F(BattleBackgroundTest, TheSecondLayerLiesOverTheFirstAndLetsItThrough)
{
    TLcfGroundItem& terrain = AddLayeredTerrain();
    terrain.Layer1.SpeedX = 0;
    WritePicture("Frame/Band.png", TwoTone(CloudColour, CloudColour, true));
    terrain.Layer2On = true;
    terrain.Layer2 = {"Band", false, false, 0, 0};
    Begin();
    // Neither layer moves: the band covers rows 0..15 of every 32, the
    // halves show below it.
    EXPECT_EQ(At(10, 2), CloudColour.Board());
    EXPECT_EQ(At(10, 20), LeftColour.Board());
    EXPECT_EQ(At(40, 20), RightColour.Board());
    EXPECT_EQ(At(40, 34), CloudColour.Board());
}

TEST_F(BattleBackgroundTest, ATerrainWithoutLayersShowsTheBackdrop)
{
    TLcfGroundItem& terrain = AddLayeredTerrain();
    terrain.BackgroundType = 0;
    Begin();
    EXPECT_EQ(At(10, 2), BackdropColour.Board());
}

} // namespace
} // namespace tarnwell
