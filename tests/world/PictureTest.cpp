// Pictures: moves over frames, the rotation's wind-down, and the pixels of
// magnification, transparency, rotation and wave worked out by hand.

#include "EffectsFixture.h"

#include "core/Errors.h"

namespace tarnwell::testing {
namespace {

// Checks pictures in two ways: by their fields after a number of UpdatePicture calls, and by board
// pixels after Draw. The two are separate steps, so drawing does not advance a move or an effect.
class PictureTest : public TEffectsFixture {
protected:
    PictureTest()
    {
        WritePicture("Picture/Block.png", Flat(4, 4, {255, 255, 255, 0}));
        // A 20 x 4 bar, and a column of 8 x 64 whose first column alone is lit.
        WritePicture("Picture/Bar.png", Flat(20, 4, {255, 255, 255, 0}));
        TPicture column = Flat(8, 64, {255, 255, 255, 0});
        // With one lit pixel in each row, the wave test can read a row's shift from a single
        // position.
        for (int y = 0; y < 64; ++y)
            std::fill_n(column.ScanLine(y) + 1, 7, 0);
        WritePicture("Picture/Column.png", column);
    }

    TLcfgPictureItem& Show(int n, const std::string& name, int x, int y, int magnification = 100)
    {
        TPictureSettings settings;
        settings.Name = name;
        settings.X = x;
        settings.Y = y;
        settings.Magnification = magnification;
        return Show(n, settings);
    }
    // PictureAt gives a null pointer outside 1 to 40 and the result is dereferenced here, so n
    // must lie in that range.
    TLcfgPictureItem& Show(int n, const TPictureSettings& settings)
    {
        TLcfgPictureItem& picture = *Pictures.PictureAt(n);
        picture.ShowPicture(settings);
        return picture;
    }

    void Draw()
    {
        // Cleared first, so that pixels of an earlier Draw in the same test cannot satisfy or
        // spoil a check.
        Board.Clear();
        Pictures.DrawPictures(Board);
    }

    static constexpr uint16_t White = Pack565(31, 63, 31);
};

TEST_F(PictureTest, AMoveGlidesEvenlyAndEndsExactlyOnItsTarget)
{
    TLcfgPictureItem& picture = Show(1, "Block", 0, 0);
    TPictureMove move;
    move.X = 90;
    move.Frames = 30;
    picture.MovePicture(move);
    picture.UpdatePicture();
    // 90 pixels over 30 frames are 3 a frame, and the first update already takes a full step.
    EXPECT_DOUBLE_EQ(picture.X, 3);
    // Starts at 1 because one of the 30 updates has been made above.
    for (int i = 1; i < 30; ++i)
        picture.UpdatePicture();
    EXPECT_DOUBLE_EQ(picture.X, 90);

    move.X = 10;
    move.Magnification = 300;
    move.Frames = 0;
    picture.MovePicture(move);
    picture.UpdatePicture();
    EXPECT_EQ(picture.X, 10) << "a move of no frames lands in the next frame";
    EXPECT_EQ(picture.Magnification, 300);
}

TEST_F(PictureTest, ARotationSwitchedOffTurnsOnToAFullTurnAndStopsUpright)
{
    TPictureSettings settings;
    settings.Name = "Block";
    settings.Effect = peRotation;
    settings.EffectStrength = 16;
    TLcfgPictureItem& picture = Show(1, settings);
    for (int i = 0; i < 5; ++i)
        picture.UpdatePicture();
    // A full turn is 256 units, and strength 16 adds 16 an update: 5 * 16 = 80.
    EXPECT_EQ(picture.Angle, 80);
    picture.MovePicture({}); // effect 0, no frames
    std::vector<double> angles;
    // From 80 the angle needs 11 more steps of 16 to reach 256, which is stored as 0. The limit of
    // 20 ends the loop if the rotation never stops.
    while (picture.Angle != 0 && angles.size() < 20) {
        picture.UpdatePicture();
        angles.push_back(picture.Angle);
    }
    EXPECT_EQ(angles.size(), 11u) << "96, 112, ... 240, then upright";
    EXPECT_EQ(angles.front(), 96);
    picture.UpdatePicture();
    EXPECT_EQ(picture.Angle, 0) << "and it stays so";
}

TEST_F(PictureTest, MagnificationScalesAboutTheCentre)
{
    Show(1, "Block", 50, 50, 200);
    Draw();
    // 4 x 4 at twice the size: the square (46, 46)-(53, 53).
    EXPECT_EQ(At(46, 46), White);
    EXPECT_EQ(At(53, 53), White);
    // Columns 45 and 54 lie just outside the square, so an error of one pixel on either side
    // shows.
    EXPECT_EQ(At(45, 50), 0);
    EXPECT_EQ(At(54, 50), 0);
}

TEST_F(PictureTest, TopTransparencyBlendsAWholePictureWithoutTheTransparentColour)
{
    TPictureSettings settings;
    settings.Name = "Block";
    settings.X = settings.Y = 10;
    // The blend weight is the opacity plus one, 129: 31 * 129 = 3999 and 3999 >> 8 = 15; 63 * 129
    // = 8127 and 8127 >> 8 = 31.
    settings.TopTransparency = 50;
    // Full transparency would leave the lower rows black if it were used, so the pixel at (11, 11)
    // tells the two cases apart.
    settings.BottomTransparency = 100;
    Show(1, settings);
    Draw();
    // Opacity round(255 - 127.5) = 128 over black: (31 * 129) >> 8, (63 * 129) >> 8.
    EXPECT_EQ(At(8, 8), Pack565(15, 31, 15));
    EXPECT_EQ(At(11, 11), Pack565(15, 31, 15)) << "the bottom half too: its own transparency is not used";
}

TEST_F(PictureTest, WithTheTransparentColourHalvesKeepTheirOwnTransparencyAndColourZeroIsNotDrawn)
{
    TPicture holed = Flat(4, 4, {255, 255, 255, 0});
    // The picture covers (8, 8) to (11, 11), so this hole lands on (8, 8). Rows 8 and 9 form the
    // top half, rows 10 and 11 the bottom half.
    holed.ScanLine(0)[0] = 0;
    WritePicture("Picture/Holed.png", holed);
    TPictureSettings settings;
    settings.Name = "Holed";
    settings.X = settings.Y = 10;
    settings.TransparentColor = true;
    settings.BottomTransparency = 100;
    Show(1, settings);
    Draw();
    EXPECT_EQ(At(8, 8), 0) << "colour 0 is left out";
    EXPECT_EQ(At(9, 9), White);
    EXPECT_EQ(At(9, 10), 0) << "the bottom half is fully transparent";

    settings.TransparentColor = false;
    Show(1, settings);
    Draw();
    EXPECT_EQ(At(8, 8), Pack565(0, 0, 8)) << "without it colour 0 is drawn in its own colour";
}

TEST_F(PictureTest, RotationTurnsAbarClockwiseOnScreen)
{
    TPictureSettings settings;
    settings.Name = "Bar";
    settings.X = settings.Y = 100;
    settings.Effect = peRotation;
    settings.EffectStrength = 16;
    TLcfgPictureItem& picture = Show(1, settings);
    Draw();
    // The lying bar covers columns 90 to 109 and rows 98 to 101, so (92, 100) is inside it and
    // (100, 92) above it.
    EXPECT_EQ(At(92, 100), White) << "lying";
    EXPECT_EQ(At(100, 92), 0);
    for (int i = 0; i < 4; ++i)
        picture.UpdatePicture();
    // Four updates of 16 make 64, a quarter of 256. The pixels below mean nothing at another
    // angle, hence the assertion.
    ASSERT_EQ(picture.DrawnAngle(), 64);
    Draw();
    EXPECT_EQ(At(92, 100), 0) << "a quarter turn later it stands";
    EXPECT_EQ(At(100, 92), White);
}

TEST_F(PictureTest, WaveShiftsEachRowAlongASineOf32Rows)
{
    TPictureSettings settings;
    settings.Name = "Column";
    settings.X = settings.Y = 100;
    settings.Effect = peWave;
    settings.EffectStrength = 2;
    // Drawn without an update, so the wave is still at its start. Row 8 gives sin(pi / 2) = 1 and
    // moves the lit pixel from column 96 to 104; row 16 gives sin(pi) and moves it back.
    Show(1, settings);
    Draw();
    // The box is (96, 68)-(104, 132); amplitude 2 * 4; row r is shifted by
    // trunc(8 * sin((r * 256 / 32) * pi / 128)): 0 at row 0, 8 at row 8.
    EXPECT_EQ(At(96, 68), White);
    EXPECT_EQ(At(104, 76), White);
    EXPECT_EQ(At(96, 76), 0);
    EXPECT_EQ(At(96, 84), White) << "back at row 16";
}

TEST_F(PictureTest, APictureOnTheMapMovesAgainstTheViewOthersStay)
{
    Show(1, "Block", 50, 50);
    TPictureSettings settings;
    settings.Name = "Block";
    settings.X = settings.Y = 50;
    settings.ScrollsWithMap = true;
    Show(2, settings);
    // The distance is in sixteenths of a pixel: 16 * 8 is 8 pixels, which takes X from 50 to 42,
    // and 16 * 2 below takes Y from 50 to 48.
    Pictures.ViewScrolled(drRight, 16 * 8);
    Pictures.ViewScrolled(drDown, 16 * 2);
    EXPECT_EQ(Pictures.PictureAt(1)->X, 50);
    EXPECT_EQ(Pictures.PictureAt(2)->X, 42);
    EXPECT_EQ(Pictures.PictureAt(2)->Y, 48);
    // The target has to shift along with the position, or the next updates would pull the picture
    // back to where it was.
    EXPECT_EQ(Pictures.PictureAt(2)->TargetX, 42);
}

TEST_F(PictureTest, BadNumbersNamesAndSizesAreHandled)
{
    EXPECT_EQ(Pictures.PictureAt(0), nullptr);
    EXPECT_EQ(Pictures.PictureAt(41), nullptr);
    ASSERT_NE(Pictures.PictureAt(40), nullptr);

    // Four pixels times this magnification exceed the range of a 32-bit int, yet the picture still
    // has to cover the screen.
    Show(1, "Block", 160, 120, 2000000000);
    Draw();
    EXPECT_EQ(At(0, 0), White) << "a huge picture covers the screen";
    // A negative magnification draws nothing, not even at the centre.
    Show(1, "Block", 160, 120, -50);
    Draw();
    EXPECT_EQ(At(160, 120), 0);

    // The game's rule for a missing picture file: an error naming it.
    TAssetPictures strict(Assets, TMissingPicture::Raise);
    Context.Pictures = &strict;
    TLcfgPicture pictures;
    pictures.Attach(&Context, &Screen);
    TPictureSettings settings;
    settings.Name = "Nowhere";
    EXPECT_THROW(pictures.PictureAt(3)->ShowPicture(settings), EGameError);
}

TEST_F(PictureTest, ASavedMoveGoesOnAfterLoading)
{
    TLcfgPictureItem& picture = Show(5, "Block", 0, 0);
    TPictureMove move;
    move.X = 60;
    move.Frames = 6;
    picture.MovePicture(move);
    // One of six steps of 10 is made before saving. The save must therefore carry the target and
    // the frames left, so that five more updates after loading reach 60.
    picture.UpdatePicture();
    TStreamWriter out;
    Pictures.SaveToStream(out);

    TLcfgPicture loaded;
    loaded.Attach(&Context, &Screen);
    TStreamReader in(out.Bytes());
    loaded.LoadFromStream(in);
    ASSERT_EQ(loaded.Count(), 40u);
    TLcfgPictureItem& again = *loaded.PictureAt(5);
    EXPECT_TRUE(again.Shown());
    EXPECT_EQ(again.X, 10);
    for (int i = 0; i < 5; ++i)
        again.UpdatePicture();
    EXPECT_DOUBLE_EQ(again.X, 60);
}

TEST_F(PictureTest, PicturesPastFortyInASaveComeBackUnchangedAndAreNeverShown)
{
    // Editors that allow more pictures save 1000 of them.
    TLcfgPicture many;
    many.Attach(&Context, &Screen);
    many.SetCount(1000);
    TPictureSettings settings;
    settings.Name = "Block";
    settings.X = settings.Y = 2;
    // Items counts from 0, so index 40 is picture 41, the first number PictureAt refuses.
    many.Items(40)->ShowPicture(settings);
    TStreamWriter out;
    many.SaveToStream(out);

    TStreamReader in(out.Bytes());
    Pictures.LoadFromStream(in);
    EXPECT_EQ(Pictures.PictureAt(41), nullptr);
    Draw();
    EXPECT_EQ(At(2, 2), 0) << "picture 41 is drawn";
    TStreamWriter again;
    Pictures.SaveToStream(again);
    // Equal bytes show that all 1000 records outlive loading and saving, including the one that is
    // not drawn.
    EXPECT_EQ(again.Bytes(), out.Bytes());
}

} // namespace
} // namespace tarnwell::testing
