// Automatic heroes: the ratings of skills and attacks worked out by hand,
// and the action each situation leads to. The battle's damage rules are
// stood in for by fixed values per target, so that every rating follows
// from the numbers of the case alone.

#include "BattleFixture.h"

#include "scene/SceneNumber.h"

#include <map>
#include <vector>

namespace tarnwell::testing {
namespace {

// The troop and the party as an automatic hero sees them, with the damage
// and effect values the case states.
class TFixtureHeroSight : public THeroSurroundings {
public:
    TFixtureHeroSight(TLcfgPartyInfo& party, TLcfgMonster& troop) : Party(party), Troop(troop) {}
    int PartySize() const override { return Party.MemberCount(); }
    TLcfgUnitItem* Hero(int position) const override { return Party.Member(position); }
    int EnemyCount() const override { return Troop.Size(); }
    TLcfgUnitItem* Enemy(int position) const override { return &Troop.At(position); }
    int AttackDamage(const TLcfgUnitItem&, const TLcfgUnitItem& target) const override
    {
        return ValueOn(Damages, target);
    }
    int SkillEffectValue(const TLcfgUnitItem&, const TLcfSkillItem&, const TLcfgUnitItem& target) const override
    {
        return ValueOn(Effects, target);
    }

    using TValues = std::map<const TLcfgUnitItem*, int>;
    TValues Damages; // of an attack
    TValues Effects; // of any skill

private:
    static int ValueOn(const TValues& values, const TLcfgUnitItem& target)
    {
        auto at = values.find(&target);
        return at == values.end() ? 0 : at->second;
    }

    TLcfgPartyInfo& Party;
    TLcfgMonster& Troop;
};

class THeroTacticsTest : public TBattleFixture {
protected:
    THeroTacticsTest()
    {
        System.SceneNumber = snBattle;
        Heroes.AttachBattle(&Sight);
        AddTroop(1, {1, 2}); // Slime 50 HP, Bat 40 HP
        auto setup = Setup(1);
        Troop.SetUpTroop(setup);
        Auto().Sp = 20; // of 20
    }

    TLcfgPlayerItem& Auto() { return *Party.Member(0); }
    TLcfgPlayerItem& Ally() { return *Party.Member(1); }
    TLcfgMonsterItem& Slime() { return Troop.At(0); }
    TLcfgMonsterItem& Bat() { return Troop.At(1); }

    TLcfSkillItem& AddSkill(int id, uint8_t scope, int cost)
    {
        TLcfSkillItem& skill = DataBase.Skills.Add(id);
        skill.Scope = scope;
        skill.SpCost = cost;
        skill.AffectsHp = true;
        return skill;
    }
    void Fell(TLcfgUnitItem& battler) { battler.AddCondition(KnockOutCondition); }
    // The generator restarted, and a copy of it for the fractions the
    // ratings draw.
    TRandom Restart(uint64_t seed)
    {
        Random.Seed(seed);
        return TRandom{seed};
    }

    TFixtureHeroSight Sight{Party, Troop};
};

TEST_F(THeroTacticsTest, AttackRatingsFollowTheShareOfHpAndTheFirstEnemyStanding)
{
    const struct {
        int SlimeDamage, BatDamage;
        bool SlimeDown;
        double Slime, Bat; // ratings before the random fraction; 0 = none drawn
    } cases[] = {
        // 20 of 50 is 0.4; the first enemy standing: 0.4 x 1.5 + 0.5 = 1.1; x 1.5 = 1.65
        // 40 of 40 fells the bat: 1.5; x 1.5 = 2.25
        {20, 40, false, 1.65, 2.25},
        // 5 of 40 = 0.125 -> the bat is first once the slime is down: (0.125 x 1.5 + 0.5) x 1.5 = 1.03125
        {20, 5, true, 0, 1.03125},
        // no damage: 0 on the bat; the first enemy still gets 0.5 x 1.5 = 0.75
        {0, 0, false, 0.75, 0},
        // more damage than HP counts as felling: 1.5 x 1.5 + 0.5 = 2.75, x 1.5 = 4.125
        {80, 0, false, 4.125, 0},
    };
    for (const auto& c : cases) {
        Slime().SetUpEnemy(1);
        if (c.SlimeDown)
            Fell(Slime());
        Sight.Damages = {{&Slime(), c.SlimeDamage}, {&Bat(), c.BatDamage}};
        TRandom probe = Restart(7);
        const double slime = c.Slime > 0 ? c.Slime + probe.Next(100) / 100.0 : 0;
        EXPECT_DOUBLE_EQ(Auto().AttackRatingOn(Slime()), slime) << c.SlimeDamage;
        const double bat = c.Bat > 0 ? c.Bat + probe.Next(100) / 100.0 : 0;
        EXPECT_DOUBLE_EQ(Auto().AttackRatingOn(Bat()), bat) << c.BatDamage;
    }
}

TEST_F(THeroTacticsTest, SkillRatingsWeighTheEffectAgainstTheSpCost)
{
    TLcfSkillItem& heal = AddSkill(1, scOneAlly, 5);
    TLcfSkillItem& costly = AddSkill(2, scOneAlly, 0);
    costly.CostInPercent = 1;
    costly.PercentCost = 50; // 10 of the hero's 20
    TLcfSkillItem& revive = AddSkill(3, scOneAlly, 5);
    revive.BaseValue = 300;
    revive.ConditionCount = 1;
    revive.Conditions.Put<uint8_t>(0, 1);
    TLcfSkillItem& bolt = AddSkill(4, scOneEnemy, 5);
    Ally().Hp = 40; // 60 missing of 100

    const struct {
        const TLcfSkillItem& Skill;
        TLcfgUnitItem& Target;
        int Value;
        double Expected;
    } cases[] = {
        // 30 of the 100 max HP, less 5/20 x 0.125
        {heal, Ally(), 30, 0.3 - 0.03125},
        // healing past the missing 60 counts only 60
        {heal, Ally(), 90, 0.6 - 0.03125},
        // a percent cost weighs 10/20 x 0.125
        {costly, Ally(), 90, 0.6 - 0.0625},
        // healing an ally already at full HP is worth nothing
        {heal, Auto(), 30, 0},
        // felling the bat: 1.5 less 5/20 x 0.25
        {bolt, Bat(), 40, 1.5 - 0.0625},
        // 10 of the slime's 50, the first enemy: (0.2 - 0.0625) x 1.5 + 0.5
        {bolt, Slime(), 10, 0.70625},
    };
    for (const auto& c : cases) {
        Sight.Effects = {{&c.Target, c.Value}};
        EXPECT_DOUBLE_EQ(Auto().SkillRatingOn(c.Skill, c.Target), c.Expected) << c.Skill.Id() << " " << c.Value;
    }

    // A fallen ally: only a skill that lifts the knock-out is worth anything,
    // and more than any healing (base value / 1000 + 1).
    Fell(Ally());
    EXPECT_DOUBLE_EQ(Auto().SkillRatingOn(revive, Ally()), 1.3);
    EXPECT_DOUBLE_EQ(Auto().SkillRatingOn(heal, Ally()), 0);

    // A skill on every enemy rates the sum, plus the random fraction.
    TLcfSkillItem& storm = AddSkill(5, scAllEnemies, 5);
    Sight.Effects = {{&Slime(), 10}, {&Bat(), 40}};
    TRandom probe = Restart(3);
    EXPECT_DOUBLE_EQ(Auto().SkillRating(storm), 0.70625 + 1.4375 + probe.Next(100) / 100.0);
    // One the hero cannot pay for is not rated at all.
    storm.SpCost = 21;
    EXPECT_DOUBLE_EQ(Auto().SkillRating(storm), 0);
}

TEST_F(THeroTacticsTest, TheHeroTakesTheBestRatedActionAndAimsIt)
{
    TLcfSkillItem& revive = AddSkill(1, scOneAlly, 5);
    revive.BaseValue = 1000;
    revive.ConditionCount = 1;
    revive.Conditions.Put<uint8_t>(0, 1);
    TLcfSkillItem& bolt = AddSkill(2, scOneEnemy, 0);
    enum TKnows { kNone, kRevive, kBolt };
    const struct {
        const char* Case;
        TKnows Knows;
        bool AllyDown, SlimeDown;
        int SlimeDamage, BatDamage, BoltOnSlime;
        uint8_t Kind, TargetType;
        int TargetIndex;
    } cases[] = {
        // 40 fells the bat (2.25 + r); 5 of 50 on the slime is worth at most 1.965
        {"finishing blow", kNone, false, false, 5, 40, 0, akBasic, ttOneEnemy, 1},
        // 20 of 50 on the first enemy (1.65 + r) beats 4 of 40 on the other (at most 1.14)
        {"first enemy", kNone, false, false, 20, 4, 0, akBasic, ttOneEnemy, 0},
        // the slime is down: the bat is the one standing
        {"the one standing", kNone, false, true, 20, 4, 0, akBasic, ttOneEnemy, 1},
        // raising the fallen ally (2 + r) beats an attack that does no damage (at most 1.74)
        {"revive", kRevive, true, false, 0, 0, 0, akSkill, ttOneHero, 1},
        // nobody to raise: the skill is worth nothing and the hero attacks
        {"nobody down", kRevive, false, false, 0, 0, 0, akBasic, ttOneEnemy, 0},
        // a bolt that fells the first enemy (2.75 + r) beats an attack of 5 (at most 1.965)
        {"bolt", kBolt, false, false, 5, 0, 50, akSkill, ttOneEnemy, 0},
        // an attack that fells the slime (4.125 + r) beats a bolt that does too (2.75 + r)
        {"attack beats bolt", kBolt, false, false, 50, 0, 50, akBasic, ttOneEnemy, 0},
    };
    for (const auto& c : cases) {
        Auto().ForgetSkill(1);
        Auto().ForgetSkill(2);
        if (c.Knows != kNone)
            Auto().LearnSkill(c.Knows == kRevive ? revive.Id() : bolt.Id());
        Ally().RecoverAll();
        if (c.AllyDown)
            Fell(Ally());
        Slime().SetUpEnemy(1);
        if (c.SlimeDown)
            Fell(Slime());
        Sight.Damages = {{&Slime(), c.SlimeDamage}, {&Bat(), c.BatDamage}};
        Sight.Effects = {{&Slime(), c.BoltOnSlime}};
        for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
            Random.Seed(seed);
            Auto().ChooseAction();
            EXPECT_EQ(Auto().Action.Kind, c.Kind) << c.Case;
            EXPECT_EQ(Auto().Action.TargetType, c.TargetType) << c.Case;
            EXPECT_EQ(Auto().Action.TargetIndex, c.TargetIndex) << c.Case;
        }
    }
}

TEST_F(THeroTacticsTest, ConditionsThatDriveTheHeroWildComeBeforeTactics)
{
    TLcfStatusItem& berserk = DataBase.Statuses.Add(2);
    berserk.Restriction = srAttackEnemies;
    TLcfStatusItem& confused = DataBase.Statuses.Add(3);
    confused.Restriction = srAttackAllies;
    TLcfStatusItem& asleep = DataBase.Statuses.Add(4);
    asleep.Restriction = srCannotAct;
    const struct {
        std::vector<int32_t> Conditions;
        uint8_t Kind, TargetType;
        int Side; // positions drawn from: 2 troop positions or 2 party positions
    } cases[] = {
        {{2}, akBasic, ttOneEnemy, 2},
        {{3}, akBasic, ttOneHero, 2},
        // striking at the enemies wins over striking at the party
        {{2, 3}, akBasic, ttOneEnemy, 2},
        {{4}, akNone, ttNoTarget, 0},
    };
    for (const auto& c : cases) {
        Auto().RecoverAll();
        for (const int32_t id : c.Conditions)
            Auto().AddCondition(id);
        TRandom probe = Restart(9);
        Auto().ChooseAction();
        EXPECT_EQ(Auto().Action.Kind, c.Kind);
        EXPECT_EQ(Auto().Action.TargetType, c.TargetType);
        // Any position of the side, standing or not, drawn uniformly.
        EXPECT_EQ(Auto().Action.TargetIndex, c.Side > 0 ? probe.Next(c.Side) : 0);
    }
}

} // namespace
} // namespace tarnwell::testing
