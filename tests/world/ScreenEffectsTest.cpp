// The screen's tone, flash, shake, weather and map animation: values after
// a number of updates and the board pixels they give, worked out by hand
// from the colour arithmetic of the sheets.

#include "EffectsFixture.h"

#include "data/LD_Animation.h"

namespace tarnwell::testing {
namespace {

// Runs the screen's effects by calling UpdateEffects directly, without the rest of a game frame,
// so the values after a given number of updates can be worked out exactly.
class ScreenEffectsTest : public TEffectsFixture {
protected:
    void Updates(int n)
    {
        for (int i = 0; i < n; ++i)
            Screen.UpdateEffects();
    }

    // A sheet of one colour (200, 100, 50): 5-6-5 channels 25, 25, 6.
    uint16_t DrawnWithScreenTone()
    {
        TAuroraSheet sheet;
        sheet.SetSize(4, 4);
        sheet.SetPaletteEntry(1, 200, 100, 50);
        sheet.FillRect(sheet.BoundsRect(), 1);
        // Turns the palette entry into its 5-6-5 colour before the tone is applied: 200 >> 3 = 25,
        // 100 >> 2 = 25, 50 >> 3 = 6.
        sheet.UpdateColorTable();
        Screen.ApplyScreenTone(sheet);
        Board.Draw(0, 0, sheet, sheet.BoundsRect());
        return At(1, 1);
    }

    // No drops but the ones a test places.
    void StillRain(int strength)
    {
        Screen.SetWeather(wtRain, strength);
        // Emptied after SetWeather, so that particles it may have placed cannot reach the pixels a
        // test reads.
        for (auto& particle : Screen.Particles)
            particle = {};
    }
};

TEST_F(ScreenEffectsTest, TintGlidesToItsTargetOverItsFrames)
{
    Screen.Tint(0, 100, 100, 100, 60);
    Updates(30);
    // Red glides from the neutral 100 to 0, so it is at 50 after half of the 60 frames.
    EXPECT_EQ(Screen.Tone().Red, 50);
    Updates(30);
    EXPECT_EQ(Screen.Tone(), (TScreenTone{0, 100, 100, 100}));
    // Compared exactly: the fractional tone has to land on its target with no rounding remainder.
    EXPECT_EQ(Screen.ToneRed, 0.0);
}

TEST_F(ScreenEffectsTest, ToneAndFlashReachTheColoursOfWhatIsDrawn)
{
    // Fractions are cut off in the expected colours: red 12.5 becomes 12, blue 18.5 becomes 18,
    // and grey 15.6 becomes 15.
    const struct {
        const char* Case;
        TScreenTone Tone;
        int FlashRed, FlashLevel;
        uint16_t Expected;
    } cases[] = {
        {"neutral", {100, 100, 100, 100}, 0, 0, Pack565(25, 25, 6)},
        // red 25 * 50 / 100; blue 6 + 50 * (31 - 6) / 100
        {"darker red, brighter blue", {50, 100, 150, 100}, 0, 0, Pack565(12, 25, 18)},
        // grey L = (3 * 25 + 3 * 25 + 6) / 10 = 15, green at 2L
        {"no saturation", {100, 100, 100, 0}, 0, 0, Pack565(15, 30, 15)},
        // half-way to flash red 31: (16 * 31 + 16 * 25) / 32, green 16 * 25 / 32
        {"red flash at level 16", {100, 100, 100, 100}, 31, 16, Pack565(28, 12, 3)},
    };
    for (const auto& c : cases) {
        // Tint and flash are both given 0 frames, so they apply at once and no update is needed
        // before drawing.
        Screen.Tint(c.Tone.Red, c.Tone.Green, c.Tone.Blue, c.Tone.Saturation, 0);
        Screen.FlashScreen(c.FlashRed, 0, 0, c.FlashLevel, 0, fmOnce);
        EXPECT_EQ(DrawnWithScreenTone(), c.Expected) << c.Case;
    }
}

TEST_F(ScreenEffectsTest, FlashFadesOverItsFramesAndARepeatingOneRestarts)
{
    Screen.FlashScreen(31, 31, 31, 30, 3, fmOnce);
    std::vector<int> levels;
    for (int i = 0; i < 3; ++i) {
        Screen.UpdateEffects();
        levels.push_back(Screen.Flash().Level);
    }
    // Level 30 over 3 frames loses 10 an update.
    EXPECT_EQ(levels, (std::vector<int>{20, 10, 0}));

    Screen.FlashScreen(31, 0, 0, 30, 20, fmRepeat);
    Updates(19);
    EXPECT_LT(Screen.Flash().Level, 30);
    Updates(1);
    EXPECT_EQ(Screen.Flash().Level, 30) << "restarted at full strength as its frames ran out";
    Screen.StopFlash();
    Updates(1);
    EXPECT_EQ(Screen.Flash().Level, 0);
    // 25 updates are more than the 20 frames of the flash, so a repeat that was still alive would
    // show itself here.
    Updates(25);
    EXPECT_EQ(Screen.Flash().Level, 0);
}

TEST_F(ScreenEffectsTest, ShakeFollowsItsWaveByAtMostItsStepAndEnds)
{
    // e = trunc(sin(((5 + 2) * f * 4 mod 256) * pi / 128) * 11) for f = 59,
    // 58, 57, 56, followed by at most 5 * 5 div 4 + 1 = 7 pixels a frame.
    Screen.ShakeScreen(5, 5, 60, smOnce);
    // The angles for the four frames are 116, 88, 60 and 32 out of 256, which give 3, 9, 10 and 7.
    // The largest change is 6, below the limit of 7, so the position meets the wave each time.
    std::vector<int> xs;
    for (int i = 0; i < 4; ++i) {
        Screen.UpdateEffects();
        xs.push_back(Screen.ShakeX);
    }
    EXPECT_EQ(xs, (std::vector<int>{3, 9, 10, 7}));
    // With the 4 updates above this makes 60, the full length, after which the screen must be back
    // at rest.
    Updates(56);
    EXPECT_EQ(Screen.ShakeX, 0);

    // A lasting shake does count down: one frame is left after 65534 updates.
    Screen.ShakeScreen(3, 3, 65535, smLasting);
    Updates(65534);
    EXPECT_GT(Screen.ShakeFramesLeft, 0);
    Updates(1);
    EXPECT_EQ(Screen.ShakeFramesLeft, 0);
    // Started with a single frame, yet the count is above 60000 after 3 updates, so an endless
    // shake refills it.
    Screen.ShakeScreen(3, 3, 1, smEndless);
    Updates(3);
    EXPECT_GT(Screen.ShakeFramesLeft, 60000) << "an endless shake never runs out";
}

TEST_F(ScreenEffectsTest, RainDropsAreDrawnFadedOnEveryTileOfTheMapGrid)
{
    StillRain(0);
    // The values are opacity step, x and y. The blend weight is 12 * 5 + 1 = 61: 31 * 61 = 1891
    // and 1891 >> 8 = 7; 63 * 61 = 3843 and 3843 >> 8 = 15.
    Screen.Particles[1] = {12, 100, 50};
    Screen.DrawWeather(Board);
    // White at opacity 12 * 5 over black: (31 * 61) >> 8, (63 * 61) >> 8.
    const uint16_t drop = Pack565(7, 15, 7);
    EXPECT_EQ(At(105, 50), drop) << "the streak's top pixel";
    EXPECT_EQ(At(100, 73), drop) << "its bottom pixel, five columns to the left";
    EXPECT_EQ(At(105, 210), drop) << "the copy one 160-pixel tile down";
    EXPECT_EQ(At(104, 50), 0);

    // The view scrolls 10 pixels right: the drops stay on the map.
    Board.Clear();
    Screen.ViewScrolled(drRight, 160);
    Screen.DrawWeather(Board);
    EXPECT_EQ(At(95, 50), drop);
    EXPECT_EQ(At(105, 50), 0);
}

TEST_F(ScreenEffectsTest, RainStrengthChoosesHowManyDropsAreDrawn)
{
    for (const auto& [strength, drawn] : {std::pair{0, false}, std::pair{2, true}}) {
        StillRain(strength);
        // Index 21 is past the drops drawn at strength 0 but among those drawn at strength 2. The
        // streak's top pixel lies five columns right of x, at 205.
        Screen.Particles[21] = {12, 200, 20};
        Board.Clear();
        Screen.DrawWeather(Board);
        EXPECT_EQ(At(205, 20) != 0, drawn) << "strength " << strength;
    }
}

TEST_F(ScreenEffectsTest, FogLayersTakeTheirStrengthsOpacitiesAgainAfterLoading)
{
    Screen.SetWeather(wtFog, 2);
    const TBytes saved = Screen.ToBytes();
    TLcfgScreen loaded;
    loaded.Attach(&Context);
    TStreamReader stream(saved);
    loaded.LoadFromStream(stream);
    loaded.RebindMapAnimation();
    // SetWeather is never called on the loaded screen, so the opacities 96 and 160 of strength 2
    // have to come from loading alone.
    EXPECT_EQ(loaded.WeatherType, wtFog);
    EXPECT_EQ(loaded.FirstLayerOpacity, 96);
    EXPECT_EQ(loaded.SecondLayerOpacity, 160);
    // Fog only lightens: every pixel of a black board turns grey-white.
    loaded.DrawWeather(Board);
    EXPECT_NE(At(0, 0), 0);
    EXPECT_NE(At(319, 239), 0);
}

// Adds an animation of five frames with one solid cell each, and a party on a map to play it on.
// Its one timing flashes the target at frame 2, counted from 1.
class MapAnimationTest : public ScreenEffectsTest {
protected:
    MapAnimationTest()
    {
        // Cell 0 of the picture in colour 1, the rest see-through.
        TPicture picture = Flat(480, 480, {255, 255, 0, 0});
        // The sheet holds 5 x 5 cells of 96 pixels. Only the top left one is solid, so the edges
        // of a drawn cell can be checked to the pixel.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 480; ++x)
                picture.ScanLine(y)[x] = x < 96 && y < 96 ? 1 : 0;
        WritePicture("Battle/Spark.png", picture);
        TLcfAnimationItem& animation = DataBase.Animations.Add(1);
        animation.Picture = "Spark";
        for (int frame = 1; frame <= 5; ++frame)
            animation.Frames.Add(frame).Cells.Add(1);
        TLcfAnimationTimingItem& timing = animation.Timings.Add(1);
        timing.Frame = 2;
        timing.FlashScope = asTarget;
        timing.FlashStrength = 12;

        auto map = NewMap(40, 30);
        Enter(1, map, 10, 7);
    }
};

TEST_F(MapAnimationTest, PlaysEachFrameForTwoUpdatesAndFlashesItsTarget)
{
    // The target 10001 is the party, whose FlashLevel is read below.
    Screen.ShowMapAnimation(1, 10001, false);
    std::vector<int> shown;
    for (int i = 0; i < 10 && Screen.MapAnimationPlaying; ++i) {
        Screen.UpdateEffects();
        // The counter is already 1 after the first update, so frame 0 is listed once and the
        // others twice. The tenth update ends the animation and adds no entry.
        if (Screen.MapAnimationPlaying)
            shown.push_back(Screen.MapAnimationCounter / 2);
        if (Screen.MapAnimationCounter == 2) {
            // Frame 1 (the timing's frame 2) flashes at 12 * (2 - 1 + 6) div 6.
            EXPECT_EQ(Party.FlashLevel, 14);
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_FALSE(Screen.MapAnimationPlaying);
    EXPECT_THROW(Screen.ShowMapAnimation(1, 99, false), ELookupError) << "no such event";
    EXPECT_THROW(Screen.ShowMapAnimation(7, 10001, false), ELookupError) << "no such animation";
}

TEST_F(MapAnimationTest, OverTheWholeMapItRepeatsOnTheMapGridAndScrollsWithIt)
{
    Screen.ShowMapAnimation(1, 10001, true);
    Screen.DrawMapAnimation(Board);
    // Copies centred on (0, 0), (320, 0), (0, 160) ...: 96 x 96 cells.
    EXPECT_NE(At(40, 10), 0);
    // Lies between the copies: the one at (0, 0) ends at column 47, and the one at (0, 160) starts
    // at row 112 but ends at the same column.
    EXPECT_EQ(At(100, 100), 0);
    EXPECT_NE(At(10, 120), 0);
    Board.Clear();
    // 160 sixteenths are 10 pixels, so the right edge of the first copy moves from column 47 to
    // 37, between the two pixels checked.
    Screen.ViewScrolled(drRight, 160);
    Screen.DrawMapAnimation(Board);
    EXPECT_EQ(At(40, 10), 0) << "the copy now centred 10 pixels further left";
    EXPECT_NE(At(30, 10), 0);
}

TEST_F(MapAnimationTest, OnACharacterItIsCentredAboveItsFeet)
{
    Screen.ShowMapAnimation(1, 10001, false);
    Screen.DrawMapAnimation(Board);
    // The party's feet at (ScreenX, ScreenY); the cell centred 24 above.
    const int x = Party.ScreenX();
    const int y = Party.ScreenY() - 24;
    // A 96-pixel cell reaches from 48 before its centre to 47 after it, so an offset of +48 is the
    // first pixel outside.
    EXPECT_NE(At(x - 48, y - 48), 0);
    EXPECT_NE(At(x + 47, y + 47), 0);
    EXPECT_EQ(At(x + 48, y), 0);
    EXPECT_EQ(At(x, y + 48), 0);
}

} // namespace
} // namespace tarnwell::testing
