// Enemies at run time: set-up from the troop, transformation, placement
// and gauges by battle condition, and the choice of actions by condition
// and rating.

#include "BattleFixture.h"

#include "battle/BattleFormulas.h"
#include "core/Errors.h"

#include <map>

namespace tarnwell::testing {
namespace {

using TMonsterTest = TBattleFixture;

// Both cases turn into a Dragon with maxima of 40 HP and 20 SP and differ only in where the
// current values start. HP ends as the smaller of the current value and the new maximum, SP as the
// larger.
TEST_F(TMonsterTest, TransformationNeverRaisesHpNorLowersSp)
{
    const struct {
        int Hp, Sp, NewMaxHp, NewMaxSp, ExpectedHp, ExpectedSp;
    } cases[] = {
        {30, 5, 40, 20, 30, 20},  // HP below the new maximum stays; SP rises to it
        {45, 30, 40, 20, 40, 30}, // HP is cut to the new maximum; SP above it stays
    };
    for (const auto& c : cases) {
        AddEnemy(3, "Dragon", c.NewMaxHp, c.NewMaxSp);
        AddTroop(1, {1});
        auto setup = Setup(1);
        Troop.SetUpTroop(setup);
        TLcfgMonsterItem& enemy = Troop.At(0);
        enemy.Hp = c.Hp;
        enemy.Sp = c.Sp;
        enemy.AddCondition(1);
        enemy.RemoveCondition(1);
        // Condition 1 is the knock-out, which may leave HP changed even after it is removed, so
        // the case's HP is put back before the transformation.
        enemy.Hp = c.Hp;
        enemy.Gauge = 12345;
        enemy.Transform(3);
        EXPECT_EQ(enemy.GetName(), "Dragon");
        EXPECT_EQ(enemy.Hp, c.ExpectedHp);
        EXPECT_EQ(enemy.Sp, c.ExpectedSp);
        EXPECT_EQ(enemy.Gauge, 12345) << "gauge and place stay";
        EXPECT_EQ(enemy.FlashFrames, 20);
    }
}

TEST_F(TMonsterTest, AMissingTroopRaisesTheTablesErrorAndAMissingEnemyStaysOut)
{
    auto missingTroop = Setup(9);
    EXPECT_THROW(
        {
            try {
                Troop.SetUpTroop(missingTroop);
            } catch (const EGameError& error) {
                // The inner catch only reads the message; it must rethrow, or EXPECT_THROW would
                // see no exception and fail.
                EXPECT_STREQ(error.what(), "Event script referenced a monster group that does not exist.");
                throw;
            }
        },
        EGameError);
    // Real games carry troops that name deleted enemies: the others fight.
    AddTroop(2, {7, 1});
    // Member 0 names the missing enemy 7 and still keeps its slot: the size is 2 and the slime
    // stays at index 1 instead of moving up to 0.
    auto missingEnemy = Setup(2);
    Troop.SetUpTroop(missingEnemy);
    ASSERT_EQ(Troop.Size(), 2);
    EXPECT_FALSE(Troop.At(0).Present);
    EXPECT_FALSE(Troop.At(0).IsAlive());
    EXPECT_TRUE(Troop.At(1).IsAlive());
    EXPECT_EQ(Troop.AliveCount(), 1);
    // The slime's agility is 20; counting the empty slot as 0 would give 10.
    EXPECT_EQ(Troop.EnemyAverageAgility(), 20) << "only enemies that exist count";
}

TEST_F(TMonsterTest, GaugesAndFacingsFollowTheCondition)
{
    AddTroop(1, {1, 2});
    const struct {
        int Condition;
        bool FirstStrike;
        int Gauge, Facing;
    } cases[] = {
        {bcNormal, false, GaugeMax / 2, 0},
        {bcNormal, true, 0, 0},
        {bcInitiative, false, 0, 1},
        {bcBackAttack, false, GaugeMax, 1},
    };
    for (const auto& c : cases) {
        // SetUpTroop can rewrite the setup's Condition, so each case starts from a new setup.
        auto setup = Setup(1, c.Condition);
        setup.FirstStrike = c.FirstStrike;
        Troop.SetUpTroop(setup);
        for (const TLcfgMonsterItem& enemy : Troop) {
            EXPECT_EQ(enemy.Gauge, c.Gauge) << "condition " << c.Condition;
            EXPECT_EQ(enemy.Facing, c.Facing) << "condition " << c.Condition;
        }
    }
    // A back attack mirrors the troop's places.
    auto back = Setup(1, bcBackAttack);
    Troop.SetUpTroop(back);
    EXPECT_EQ(Troop.At(0).PositionX, 320 - 60);
}

// SetUpTroop writes the condition it settles on back into the setup it is given, and that is what
// is compared. Without automatic placement a surround becomes an initiative and a pincer a back
// attack, so later code has to read the setup's Condition, not the one first asked for.
TEST_F(TMonsterTest, SurroundAndPincerNeedAutomaticPlacementAndRoom)
{
    AddTroop(1, {1, 2});
    const struct {
        int Condition;
        bool AutoPlacement;
        int Expected;
    } cases[] = {
        {bcSurround, false, bcInitiative},
        {bcSurround, true, bcSurround},
        {bcPincer, false, bcBackAttack},
        {bcPincer, true, bcPincer},
    };
    for (const auto& c : cases) {
        auto setup = Setup(1, c.Condition);
        setup.AutoPlacement = c.AutoPlacement;
        Troop.SetUpTroop(setup);
        EXPECT_EQ(setup.Condition, c.Expected) << c.Condition << " auto " << c.AutoPlacement;
    }
}

TEST_F(TMonsterTest, AutomaticAlignmentSpreadsTheTroopAlongTheBand)
{
    // Pictures of size 0 put each enemy's centre on the band itself. Two
    // enemies stand at fractions 0 and 1; the second one 48 pixels further in.
    TLcfMonGroupItem& troop = AddTroop(1, {1, 2});
    troop.AutoAlignment = 1;
    const struct {
        int Formation;
        std::pair<int, int> First, Second;
    } cases[] = {
        // slant 16000 / 1000, top 112, spread 0.392: 112 + trunc(sin(0.392) x 120) = 157
        {0, {16, 112}, {48, 157}},
        // the tight formation: slant 24, top 132, spread 0.196: 132 + trunc(sin(0.196) x 120) = 155
        {2, {24, 132}, {48, 155}},
    };
    // The expected x values fit slant x (1 - fraction) + 48 x k. Formation 0 gives 16 x 1 + 0 = 16
    // for the first enemy and 16 x 0 + 48 = 48 for the second; the tight one starts at 24 and ends
    // at the same 48.
    for (const auto& c : cases) {
        auto setup = Setup(1);
        setup.Formation = c.Formation;
        Troop.SetUpTroop(setup);
        EXPECT_EQ(std::pair(Troop.At(0).PositionX, Troop.At(0).PositionY), c.First) << c.Formation;
        EXPECT_EQ(std::pair(Troop.At(1).PositionX, Troop.At(1).PositionY), c.Second) << c.Formation;
    }
    // A hidden member is placed as one of the whole troop and leaves the
    // others' places alone.
    troop.Members.Lookup(1).Hidden = true;
    auto setup = Setup(1);
    Troop.SetUpTroop(setup);
    EXPECT_EQ(std::pair(Troop.At(0).PositionX, Troop.At(0).PositionY), std::pair(16, 112)) << "k 0 of n 2";
    // Here x is 16 x 0.5 + 0 = 8; the same member stood at 48 while both were visible.
    EXPECT_EQ(std::pair(Troop.At(1).PositionX, Troop.At(1).PositionY), std::pair(8, 134)) << "k 0 of n 1: fraction 0.5";
}

TEST_F(TMonsterTest, RandomAppearanceAlwaysKeepsTheFirstVisibleMember)
{
    TLcfMonGroupItem& troop = AddTroop(1, {1, 2, 2});
    troop.RandomAppearance = true;
    troop.Members.Lookup(1).Hidden = true; // the first visible member is the second
    int second = 0;
    int third = 0;
    constexpr int Battles = 3000;
    for (int i = 0; i < Battles; ++i) {
        auto setup = Setup(1);
        Troop.SetUpTroop(setup);
        EXPECT_FALSE(Troop.At(0).Present);
        second += Troop.At(1).Present ? 1 : 0;
        third += Troop.At(2).Present ? 1 : 0;
    }
    EXPECT_EQ(second, Battles);
    // The third member is left to chance: 9 in 15 is 60 percent, about 1800 of the 3000 battles,
    // and the margin of 3 points allows 90 either way. Fewer battles would need a wider margin.
    EXPECT_NEAR(100.0 * third / Battles, 100.0 * 9 / 15, 3);
}

TEST_F(TMonsterTest, ActionsRatedWithinNineOfTheBestAreDrawnByWeight)
{
    TLcfMonsterItem& slime = DataBase.Monsters.Lookup(1);
    // The best rating is 50, so 45 is in the draw and 40, ten below, is out. The expected shares
    // fit a weight of rating minus 40: 10 against 5, or two thirds and one third.
    AddAction(slime, mbaAttack, 50);
    AddAction(slime, mbaDefend, 45);
    AddAction(slime, mbaCharge, 40);
    AddTroop(1, {1});
    auto setup = Setup(1);
    Troop.SetUpTroop(setup);
    std::map<int, int> chosen;
    constexpr int Draws = 6000;
    for (int i = 0; i < Draws; ++i) {
        Troop.At(0).ChooseAction();
        ++chosen[Troop.At(0).Action.Subkind];
    }
    EXPECT_NEAR(100.0 * chosen[baAttack] / Draws, 100.0 * 2 / 3, 2);
    EXPECT_NEAR(100.0 * chosen[baDefend] / Draws, 100.0 / 3, 2);
    EXPECT_EQ(chosen[baCharge], 0);
}

TEST_F(TMonsterTest, TurnConditionsHoldOnTheirTurnsOnly)
{
    const struct {
        int Interval, First;
        std::vector<int> Turns;
    } cases[] = {
        {0, 3, {3}},
        {2, 1, {1, 3, 5, 7}},
        {3, 1, {1, 4, 7}},
    };
    for (const auto& c : cases) {
        TLcfMonsterItem& slime = DataBase.Monsters.Lookup(1);
        // The cases share one database entry for the slime; without the clear, the previous case's
        // action would still be on offer on its own turns.
        slime.Actions.Clear();
        AddAction(slime, mbaDefend, 50, macTurn, c.Interval, c.First);
        AddTroop(1, {1});
        auto setup = Setup(1);
        Troop.SetUpTroop(setup);
        std::vector<int> turns;
        for (int turn = 0; turn <= 7; ++turn) {
            Party.TurnCount = turn;
            Troop.At(0).ChooseAction();
            // Defend is the slime's only action, so a basic action means that its condition held
            // on this turn. An interval of 0 stands for the turn First alone; otherwise First and
            // every Interval turns after it count: with 3 and 1, turn 4 holds because 4 - 1 is a
            // multiple of 3.
            if (Troop.At(0).Action.Kind == akBasic)
                turns.push_back(turn);
        }
        EXPECT_EQ(turns, c.Turns) << "interval " << c.Interval << " first " << c.First;
    }
}

TEST_F(TMonsterTest, AChargedEnemyAttacksAnAliveHero)
{
    TLcfMonsterItem& slime = DataBase.Monsters.Lookup(1);
    // With defend as the only listed action, an attack can come only from Charged. The flag is set
    // once and still applies on the 50th choice, so ChooseAction must not clear it.
    AddAction(slime, mbaDefend, 50);
    AddTroop(1, {1});
    auto setup = Setup(1);
    Troop.SetUpTroop(setup);
    Party.Member(0)->AddCondition(1); // the first hero is knocked out
    TLcfgMonsterItem& enemy = Troop.At(0);
    enemy.Charged = true;
    for (int i = 0; i < 50; ++i) {
        enemy.ChooseAction();
        EXPECT_EQ(enemy.Action.Kind, akBasic);
        EXPECT_EQ(enemy.Action.Subkind, baAttack);
        EXPECT_EQ(enemy.Action.TargetType, ttOneHero);
        EXPECT_EQ(enemy.Action.TargetIndex, 1);
    }
}

TEST_F(TMonsterTest, HpConditionsAndAliveCountsChooseBetweenActions)
{
    TLcfMonsterItem& slime = DataBase.Monsters.Lookup(1);
    // Both actions are rated 50, so overlapping ranges would leave the choice to a draw. Full HP
    // allows only the defend; 15 of 50 HP is exactly 30 percent, which shows that the upper bound
    // is included.
    AddAction(slime, mbaAttack, 50, macHpPercent, 0, 30); // when hurt
    AddAction(slime, mbaDefend, 50, macHpPercent, 31, 100);
    AddTroop(1, {1, 1});
    auto setup = Setup(1);
    Troop.SetUpTroop(setup);
    TLcfgMonsterItem& enemy = Troop.At(0);
    enemy.ChooseAction();
    EXPECT_EQ(enemy.Action.Subkind, baDefend);
    enemy.Hp = 15; // 30 %
    enemy.ChooseAction();
    EXPECT_EQ(enemy.Action.Subkind, baAttack);
    EXPECT_EQ(Troop.AliveCount(), 2);
    Troop.At(1).Present = false;
    EXPECT_EQ(Troop.AliveCount(), 1);
    EXPECT_EQ(Troop.EnemyAverageAgility(), 20) << "the whole troop counts, present or not";
}

} // namespace
} // namespace tarnwell::testing
