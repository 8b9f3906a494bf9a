// A hero's weapon in battle: its sprite over or under the hero through the
// three cells of the strike, and a shooting weapon's projectile on its way
// to the enemy, whose strike lands when it arrives.

#include "battle/BattleSceneFixture.h"

namespace tarnwell {
namespace {

using namespace testing;

constexpr TFlatColour CellColours[3] = {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
constexpr TFlatColour ArrowColour{255, 255, 255};
constexpr int32_t WeaponId = 1;
constexpr int32_t StrikeAnimation = 2;

class HeroWeaponTest : public TBattleSceneFixture {
protected:
    HeroWeaponTest()
    {
        // Three 64 x 64 cells, each in its own colour.
        TPicture sword;
        sword.SetSize(192, 64, TPixelFormat::pf8bit);
        for (int k = 0; k < 3; ++k)
            sword.Palette[k + 1] = {CellColours[k].Red, CellColours[k].Green, CellColours[k].Blue, 0};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 192; ++x)
                sword.ScanLine(y)[x] = static_cast<uint8_t>(1 + x / 64);
        WritePicture("BattleWeapon/Sword.png", sword);
        WritePicture("BattleWeapon/Arrow.png", Flat(192, 64, ArrowColour));
        TLcfAnimation2Item& set = DataBase.BattlerAnimations.Lookup(1);
        set.Weapons.Add(1).Picture = "Sword";
        set.Weapons.Add(2).Picture = "Arrow";
        TLcfAnimationItem& animation = DataBase.Animations.Add(StrikeAnimation);
        animation.Frames.Append();
        TLcfItemItem& weapon = DataBase.Items.Add(WeaponId);
        weapon.Name = "Blade";
        weapon.Type = itWeapon;
        weapon.Animation = StrikeAnimation;
        Data().WeaponSprite = 0;
    }

    TLcfCBADataItem& Data()
    {
        TLcfItemItem& weapon = DataBase.Items.Lookup(WeaponId);
        return weapon.BattlerAnimationData.Find(1) ? weapon.BattlerAnimationData.Lookup(1)
                                                   : weapon.BattlerAnimationData.Add(1);
    }

    // The automatic hero holds the weapon; the battle runs until it strikes.
    void StrikeWithTheWeapon()
    {
        Assemble(true);
        Hero().SetEquipmentDirect(esWeapon, WeaponId);
        Frame();
        ASSERT_TRUE(RunUntil([&] { return Hero().Pose == 1; }));
    }
};

TEST_F(HeroWeaponTest, TheWeaponIsDrawnUnderTheHeroAndShowsItsCellsInTurn)
{
    StrikeWithTheWeapon();
    const int x = Hero().PositionX;
    const int y = Hero().PositionY;
    ASSERT_EQ(Hero().Facing, 0) << "the enemy is on the left";
    // Cell k from count 20k: one frame is two counts.
    for (int cell = 0; cell < 3; ++cell) {
        EXPECT_EQ(At(x - 32, y), CellColours[cell].Board()) << "cell " << cell;
        EXPECT_EQ(At(x + 31, y - 32), CellColours[cell].Board());
        EXPECT_NE(At(x, y), CellColours[cell].Board()) << "facing left, the hero covers its blade";
        for (int frame = 0; frame < 10; ++frame)
            Frame();
    }
    EXPECT_EQ(At(x - 33, y), BackdropColour.Board());
    EXPECT_EQ(At(x + 32, y), BackdropColour.Board());
}

TEST_F(HeroWeaponTest, FacingRightTheFirstHandsWeaponIsDrawnOverTheHero)
{
    DataBase.MonGroups.Lookup(TroopId).Members.Lookup(1).X = 300;
    StrikeWithTheWeapon();
    ASSERT_EQ(Hero().Facing, 1) << "the enemy is on the right";
    EXPECT_EQ(At(Hero().PositionX, Hero().PositionY), CellColours[0].Board());
}

TEST_F(HeroWeaponTest, AStraightProjectileFliesToTheEnemyAndTheStrikeLandsOnArrival)
{
    TLcfCBADataItem& data = Data();
    data.WeaponSprite = -1;
    data.Ranged = true;
    data.ProjectileSprite = 1;
    data.ProjectileSpeed = 0;
    StrikeWithTheWeapon();
    const TPoint from{Hero().PositionX, Hero().PositionY};
    const TPoint to{EnemyX, EnemyY};
    EXPECT_FALSE(Battle->Troop.Animation.Running) << "nothing lands as the hero draws";
    // Ten frames are 20 of the flight's 40 counts: half-way.
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    const TPoint middle{from.X + (to.X - from.X) / 2, from.Y + (to.Y - from.Y) / 2};
    EXPECT_EQ(At(middle.X, middle.Y), ArrowColour.Board());
    EXPECT_EQ(At(middle.X - 32, middle.Y), ArrowColour.Board());
    EXPECT_NE(At(middle.X - 33, middle.Y), ArrowColour.Board());
    EXPECT_FALSE(Battle->Troop.Animation.Running);
    EXPECT_EQ(At(from.X - 28, from.Y), BackdropColour.Board()) << "a shooting weapon shows no blade";
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_TRUE(Battle->Troop.Animation.Running) << "it arrived: the weapon's animation plays on the enemy";
    EXPECT_EQ(Battle->Troop.Animation.AnimationId, StrikeAnimation);
}

// A hero who jumps to its strike, with or without after-images: just
// right of its sprite, where it was a frame ago, the newest after-image
// shows at three quarters or the backdrop does.
TEST_F(HeroWeaponTest, AJumpingHeroLeavesAfterImagesOnlyWhenItsWeaponHasThem)
{
    for (const bool afterImages : {true, false}) {
        SCOPED_TRACE(afterImages ? "after-images" : "none");
        TLcfCBADataItem& data = Data();
        data.Movement = 2;
        data.AfterImage = afterImages ? 1 : 0;
        Assemble(true);
        Hero().SetEquipmentDirect(esWeapon, WeaponId);
        Frame();
        ASSERT_TRUE(RunUntil([&] { return Hero().Pose == 12; }));
        TPoint before{Hero().PositionX, Hero().PositionY};
        Frame();
        while (Hero().Pose == 12 && (Hero().PositionX == before.X || Hero().PositionY == before.Y)) {
            before = {Hero().PositionX, Hero().PositionY};
            Frame();
        }
        ASSERT_EQ(Hero().Pose, 12) << "the hop moves it across and up at once";
        ASSERT_GT(before.X, Hero().PositionX) << "towards the enemy on the left";
        const uint16_t beside = At(Hero().PositionX + 24, before.Y);
        if (afterImages)
            EXPECT_NE(beside, BackdropColour.Board());
        else
            EXPECT_EQ(beside, BackdropColour.Board());
    }
}

// A pose the battler set shows as a battle animation: three frames of one
// 96 x 96 cell of "Glow" drawn on the hero instead of its picture.
constexpr TFlatColour GlowColour{0, 255, 0};
constexpr int32_t GlowAnimation = 3;

void AddGlow(TLcfDataBase& dataBase)
{
    TLcfAnimationItem& glow = dataBase.Animations.Add(GlowAnimation);
    glow.Picture = "Glow";
    for (int frame = 0; frame < 3; ++frame)
        glow.Frames.Append().Cells.Append();
}

TEST_F(HeroWeaponTest, ARestingPoseShownAsAnAnimationDrawsItInsteadOfThePicture)
{
    WritePicture("Battle/Glow.png", Flat(480, 96, GlowColour));
    AddGlow(DataBase);
    TLcfBattleMyCharacterItem& rest = DataBase.BattlerAnimations.Lookup(1).Poses.Lookup(1);
    rest.ShownAsAnimation = 1;
    rest.Animation = GlowAnimation;
    Begin();
    Frame();
    const int x = Hero().PositionX;
    const int y = Hero().PositionY;
    EXPECT_EQ(At(x, y), GlowColour.Board());
    EXPECT_EQ(At(x - 47, y), GlowColour.Board()) << "the cell is 96 wide around the hero";
    EXPECT_EQ(At(x - 49, y), BackdropColour.Board());
}

TEST_F(HeroWeaponTest, AStrikeShownAsTheWeaponsAnimationEndsWithItsAnimation)
{
    // Shown as a picture, a strike lasts 60 counts (30 frames); as the
    // three-frame animation it is over two counts before its sixth.
    AddGlow(DataBase);
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animation" : "picture");
        TLcfCBADataItem& data = Data();
        data.ShownAsAnimation = animated ? 1 : 0;
        data.Animation = GlowAnimation;
        StrikeWithTheWeapon();
        int frames = 0;
        while (Hero().Pose == 1 && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, animated ? 4 : 30);
    }
}

TEST(HeroWeaponPlaces, ProjectilesGoStraightOrOutAndBack)
{
    const TPoint hero{200, 100};
    const TPoint enemy{100, 100};
    struct TCase {
        int Counter;
        bool OutAndBack;
        TPoint Expected;
    };
    // Out and back: half the distance is the radius (50) around the middle
    // (150, 100), the way a turn of 255 steps: half-way it is a pixel short
    // of the goal, a quarter of the way 24 up.
    const TCase cases[] = {{0, false, {200, 100}}, {20, false, {150, 100}}, {40, false, {100, 100}},
                           {0, true, {200, 100}},  {20, true, {101, 100}},  {10, true, {151, 76}},
                           {40, true, {199, 100}}};
    for (const TCase& c : cases) {
        const TPoint at = ProjectilePosition(hero, enemy, c.Counter, 40, c.OutAndBack);
        EXPECT_EQ(at, c.Expected) << c.Counter << (c.OutAndBack ? " out and back" : " straight");
    }
}

TEST(HeroWeaponPlaces, TheBladeLiesOverTheHeroOnTheSideAwayFromTheViewer)
{
    EXPECT_FALSE(WeaponInFront(1, 0));
    EXPECT_TRUE(WeaponInFront(1, 1));
    EXPECT_TRUE(WeaponInFront(2, 0));
    EXPECT_FALSE(WeaponInFront(2, 1));
}

} // namespace
} // namespace tarnwell
