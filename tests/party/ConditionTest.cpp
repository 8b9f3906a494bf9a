/*
 * Checks the rules for conditions on a hero: which can stand together, which one is shown first,
 * and how they change HP, SP, parameters and skills. Settings a test needs are written to the
 * database before NewGame; hero 1 is then changed through its own methods. The conditions go on
 * reading the database, so a priority or limit altered later counts from the next call on.
 */
#include "PartyFixture.h"

namespace tarnwell::testing {
namespace {

class ConditionTest : public TPartyFixture {};

TEST_F(ConditionTest, AStrongerConditionPushesOutThoseTenOrMoreBelow)
{
    DataBase.Statuses.Lookup(2).Priority = 80;
    DataBase.Statuses.Lookup(3).Priority = 60;
    DataBase.Statuses.Lookup(4).Priority = 90;
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.AddCondition(2);
    hero.AddCondition(3);
    EXPECT_TRUE(hero.HasCondition(2));
    EXPECT_FALSE(hero.HasCondition(3)) << "60 is 20 below 80: the new one goes at once";
    DataBase.Statuses.Lookup(3).Priority = 75;
    hero.AddCondition(3);
    EXPECT_TRUE(hero.HasCondition(2));
    EXPECT_TRUE(hero.HasCondition(3)) << "75 is only 5 below";
    EXPECT_EQ(hero.TopCondition(), 2);
    hero.AddCondition(4);
    EXPECT_FALSE(hero.HasCondition(2)) << "80 is 10 below 90";
    // Condition 3, now at 75, is 15 below 90 and goes as well.
    EXPECT_FALSE(hero.HasCondition(3));
    EXPECT_TRUE(hero.HasCondition(4));
}

TEST_F(ConditionTest, TheTopConditionIsTheHighestPriorityThenTheHigherId)
{
    DataBase.Statuses.Lookup(2).Priority = 50;
    DataBase.Statuses.Lookup(3).Priority = 50;
    // Only 5 below the other two, so this condition is not pushed out and can appear in the list.
    DataBase.Statuses.Lookup(4).Priority = 45;
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    EXPECT_EQ(hero.TopCondition(), 0);
    EXPECT_EQ(hero.TopConditionName(), "Normal");
    hero.AddCondition(4);
    hero.AddCondition(2);
    hero.AddCondition(3);
    EXPECT_EQ(hero.TopCondition(), 3);
    hero.UpdateShownConditions();
    // Conditions 2 and 3 tie at 50, so the higher id leads; 4 follows with 45, and unused slots
    // hold 0.
    EXPECT_EQ(hero.ShownConditions, (std::array<int32_t, 5>{3, 2, 4, 0, 0}));
}

TEST_F(ConditionTest, KnockOutEmptiesHpAndOnlyItsRemovalRevives)
{
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    // The result is the HP really lost: the hero has 110, so a blow of 500 takes 110.
    EXPECT_EQ(hero.DamageHp(500, true), 110);
    EXPECT_TRUE(hero.HasCondition(KnockOutCondition));
    EXPECT_EQ(hero.HealHp(50), 0) << "a knocked-out hero is not healed";
    EXPECT_EQ(hero.Hp, 0);
    hero.RemoveCondition(KnockOutCondition);
    EXPECT_EQ(hero.Hp, 1);
    EXPECT_EQ(hero.DamageHp(500, false), 0) << "not lethal: 1 HP stays";
    EXPECT_EQ(hero.Hp, 1);
    hero.RecoverAll();
    EXPECT_EQ(hero.Hp, 110);
    EXPECT_EQ(hero.Sp, 21);
}

TEST_F(ConditionTest, TheLowestIdAffectingAParameterDecidesItsEffect)
{
    // Effect 0 halves a parameter and effect 1 doubles it. Condition 3 also affects defense, which
    // condition 2 leaves alone.
    TLcfStatusItem& weak = DataBase.Statuses.Lookup(2);
    weak.AffectsAttack = true;
    weak.Effect = 0;
    TLcfStatusItem& strong = DataBase.Statuses.Lookup(3);
    strong.AffectsAttack = true;
    strong.AffectsDefense = true;
    strong.Effect = 1;
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.LevelUp(9, false); // attack 20
    hero.AddCondition(3);
    EXPECT_EQ(hero.Attack(), 40);
    hero.AddCondition(2);
    EXPECT_EQ(hero.Attack(), 10) << "condition 2 comes first";
    // Condition 2 does not touch defense, so the doubling of condition 3 still applies there.
    EXPECT_EQ(hero.Defense(), 40);
    hero.ChangeParameter(paAttack, 9999);
    hero.RemoveCondition(2);
    // The limit of 999 applies to the base value, before the condition doubles it.
    EXPECT_EQ(hero.Attack(), 1998) << "999 doubled, not clamped again";
}

TEST_F(ConditionTest, BattleModifiersStayWithinHalfAndTheWholeBase)
{
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.ChangeParameter(paAttack, 89); // base 100
    // The result is the change really made. With base 100 the modifier may run from -50 to +100,
    // so 300 gives +100, and -500 then moves it from +100 to -50, a change of -150.
    EXPECT_EQ(hero.ChangeModifier(2, 300), 100);
    EXPECT_EQ(hero.ChangeModifier(2, -500), -150);
    EXPECT_EQ(hero.Modifiers[0], -50);
    // Index 7 names no modifier, so nothing changes.
    EXPECT_EQ(hero.ChangeModifier(7, 5), 0);
}

TEST_F(ConditionTest, StepsHurtOrHealAtTheConditionsInterval)
{
    TLcfStatusItem& poison = DataBase.Statuses.Lookup(2);
    poison.HpStepInterval = 2;
    poison.HpPointsPerInterval = 7;
    poison.HpEffect = 0;
    TLcfStatusItem& regen = DataBase.Statuses.Lookup(3);
    regen.SpStepInterval = 3;
    regen.SpPointsPerInterval = 4;
    regen.SpEffect = 1;
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.AddCondition(2);
    hero.AddCondition(3);
    hero.Sp = 0;
    // The argument is the step count, and an effect applies on multiples of its interval: poison
    // on 2 and 4, the SP gain on 3.
    EXPECT_FALSE(hero.StepConditionEffects(1));
    EXPECT_TRUE(hero.StepConditionEffects(2)) << "damage flashes the screen";
    EXPECT_EQ(hero.Hp, 103);
    // Step 3 only restores SP, so there is no damage to flash for.
    EXPECT_FALSE(hero.StepConditionEffects(3));
    EXPECT_EQ(hero.Sp, 4);
    hero.Hp = 3;
    // Seven points from 3 HP would fall below zero, but the loss stops at 1.
    hero.StepConditionEffects(4);
    EXPECT_EQ(hero.Hp, 1) << "poison on the map never kills";
}

TEST_F(ConditionTest, HalfSpCostAndSealing)
{
    TLcfSkillItem& fixed = DataBase.Skills.Lookup(1);
    fixed.SpCost = 5;
    fixed.SpiritInfluence = 10;
    TLcfSkillItem& percent = DataBase.Skills.Lookup(2);
    percent.CostInPercent = 1;
    percent.PercentCost = 5;
    DataBase.Items.Lookup(5).HalvesSpCost = true;
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.ChangeParameter(paMaxSp, 69); // 90
    EXPECT_EQ(hero.SkillSpCost(fixed), 5);
    // Five percent of 90 is 4.5, rounded down to 4.
    EXPECT_EQ(hero.SkillSpCost(percent), 4);
    hero.SetEquipmentDirect(esAccessory, 5);
    // Halving rounds up: 5 becomes 3, while 4 becomes 2.
    EXPECT_EQ(hero.SkillSpCost(fixed), 3);
    EXPECT_EQ(hero.SkillSpCost(percent), 2);

    System.SceneNumber = snBattle;
    hero.Sp = 90;
    // The baseline: in battle and with ample SP the skill is usable, so the refusal further down
    // can only come from the condition.
    EXPECT_TRUE(hero.CanUseSkill(1));
    TLcfStatusItem& silence = DataBase.Statuses.Lookup(2);
    silence.LimitsBySpiritInfluence = true;
    silence.SpiritInfluenceLimit = 11;
    hero.AddCondition(2);
    EXPECT_TRUE(hero.CanUseSkill(1)) << "limit 11 does not seal influence 10";
    silence.SpiritInfluenceLimit = 10;
    // Sealing starts where the skill's influence reaches the limit, so 10 against 10 is sealed.
    EXPECT_FALSE(hero.CanUseSkill(1));
}

} // namespace
} // namespace tarnwell::testing
