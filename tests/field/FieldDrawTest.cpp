// The field's picture of a map we paint ourselves: one flat colour per
// chip and per sprite, so a board pixel tells what was drawn last there.

#include "world/WorldFixture.h"

#include "field/LS_Field.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"

#include "support/PictureFiles.h"

namespace tarnwell::testing {
namespace {

enum TColour : uint8_t { coFloor = 1, coStar, coRock, coWall, coHero, coVillager, coWaterPhase0 };

constexpr uint16_t Board565(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

const struct {
    TColour Index;
    uint8_t R, G, B;
} Colours[] = {{coFloor, 0, 255, 0},
               {coStar, 255, 0, 0},
               {coRock, 128, 128, 128},
               {coWall, 255, 255, 255},
               {coHero, 0, 0, 255},
               {coVillager, 255, 255, 0},
               {TColour(coWaterPhase0), 0, 255, 255},
               {TColour(coWaterPhase0 + 1), 255, 0, 255},
               {TColour(coWaterPhase0 + 2), 128, 0, 0}};

uint16_t OnBoard(int index)
{
    for (const auto& colour : Colours)
        if (colour.Index == index)
            return Board565(colour.R, colour.G, colour.B);
    return 0;
}

class FieldDrawTest : public TWorldFixture {
protected:
    FieldDrawTest() : Input(Display), Field({Display, Input, Random}, Context)
    {
        Display.SetHeadless(true);
        Context.Display = &Display;
        Context.Input = &Input;
        Context.Field = &Field;
        DataBase.ChipSets.Find(1)->Picture = "Flat";
        WritePicture("ChipSet/Flat.png", ChipSetPicture());
        WritePicture("CharSet/Flat.png", CharSetPicture());
        Members.Sprite = {"Flat", 0, 0};
    }

    static TPicture Blank(int width, int height)
    {
        TPicture picture;
        picture.SetSize(width, height, TPixelFormat::pf8bit);
        for (const auto& colour : Colours)
            picture.Palette[colour.Index] = {colour.R, colour.G, colour.B, 0};
        return picture;
    }

    static void Fill(TPicture& picture, int x, int y, int width, int height, uint8_t index)
    {
        for (int row = y; row < y + height; ++row)
            std::fill_n(picture.ScanLine(row) + x, width, index);
    }

    // Lower tiles 0 and 1 (floor, wall), upper tiles 2 and 3 (star, rock),
    // and water A's centre in each of its three animation phases.
    static TPicture ChipSetPicture()
    {
        TPicture chips = Blank(480, 256);
        Fill(chips, 192, 0, 16, 16, coFloor);
        Fill(chips, 208, 0, 16, 16, coWall);
        Fill(chips, 288 + 32, 128, 16, 16, coStar);
        Fill(chips, 288 + 48, 128, 16, 16, coRock);
        for (int phase = 0; phase < 3; ++phase)
            Fill(chips, 16 * phase, 64, 16, 16, static_cast<uint8_t>(coWaterPhase0 + phase));
        return chips;
    }

    // Sprite 0 the hero, sprite 1 a villager, every cell in one colour.
    static TPicture CharSetPicture()
    {
        TPicture sheet = Blank(288, 256);
        Fill(sheet, 0, 0, 72, 128, coHero);
        Fill(sheet, 72, 0, 72, 128, coVillager);
        return sheet;
    }

    void WritePicture(const std::string& name, const TPicture& picture) { WritePng(Project, name, picture); }

    // An event showing the villager, standing on (X, Y).
    TTestEvent& Villager(int index, int x, int y)
    {
        TTestEvent& villager = Event(index);
        villager.SetPosition(Party.MapId, x, y);
        villager.SetSprite("Flat", 1);
        return villager;
    }

    uint16_t PixelAt(int x, int y)
    {
        Field.Draw();
        return Display.Board().ScanLine(y)[x];
    }

    TAuroraDraw Display;
    TMultiInput Input;
    TLcfFieldScene Field;
};

TEST_F(FieldDrawTest, StarTilesCoverCharactersOtherUpperTilesLieBelowThem)
{
    auto map = NewMap(20, 15);
    map->Upper.SetTile(5, 5, ttStar);
    map->Upper.SetTile(9, 5, ttRock);
    AddEvent(map, 1, 9, 5);
    Enter(1, map, 5, 5);
    Villager(0, 9, 5);
    // Cell (5, 5) is the square (80, 80)-(95, 95); a sprite stands 24 x 32
    // on the bottom centre of its cell.
    EXPECT_EQ(PixelAt(88, 88), OnBoard(coStar)) << "the star over the party";
    EXPECT_EQ(PixelAt(88, 70), OnBoard(coHero)) << "the head above the star tile";
    EXPECT_EQ(PixelAt(152, 88), OnBoard(coVillager)) << "the villager over a plain upper tile";
    EXPECT_EQ(PixelAt(8, 8), OnBoard(coFloor));
}

TEST_F(FieldDrawTest, ThePartyIsDrawnAfterAnEventOnTheSameRowFromEitherSide)
{
    auto map = NewMap(20, 15);
    AddEvent(map, 1, 6, 5);
    Enter(1, map, 5, 5);
    // Sprites 24 wide on neighbouring cells overlap by 8 pixels (x 92..99).
    Villager(0, 6, 5);
    EXPECT_EQ(PixelAt(95, 85), OnBoard(coHero)) << "villager on the right";
    Villager(0, 4, 5);
    EXPECT_EQ(PixelAt(79, 85), OnBoard(coHero)) << "villager on the left";
    EXPECT_EQ(PixelAt(70, 85), OnBoard(coVillager));
}

TEST_F(FieldDrawTest, WaterCyclesItsThreePhasesByTheFrameCounter)
{
    auto map = NewMap(20, 15);
    map->Lower.SetTile(2, 2, 0); // water A, centre pattern
    Enter(1, map, 10, 10);
    const struct {
        int Frame;
        int Phase;
    } cases[] = {{0, 0}, {23, 0}, {24, 1}, {48, 2}, {72, 1}, {96, 0}};
    for (const auto& test : cases) {
        System.FrameCount = test.Frame;
        EXPECT_EQ(PixelAt(40, 40), OnBoard(coWaterPhase0 + test.Phase)) << test.Frame;
    }
}

TEST_F(FieldDrawTest, ALoopingMapShowsItsOtherEdgeAndThePartyAcrossIt)
{
    // 25 columns looping: the party at column 0 is centred, so the view
    // starts at column 16 and column 24 lies just left of the party.
    auto map = NewMap(25, 15, stHorizontal);
    map->Lower.SetTile(24, 5, ttWall);
    Enter(1, map, 0, 5);
    ASSERT_EQ(Map.ScrollX, 25 * 256 - CentredPanX);
    EXPECT_EQ(PixelAt(130, 90), OnBoard(coWall)) << "column 24 on screen column 8";
    EXPECT_EQ(PixelAt(152, 90), OnBoard(coHero)) << "the party on screen column 9";
    EXPECT_EQ(PixelAt(170, 90), OnBoard(coFloor));
}

} // namespace
} // namespace tarnwell::testing
