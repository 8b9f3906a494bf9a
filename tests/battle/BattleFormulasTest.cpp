// The fight's arithmetic against values worked out by hand; the random parts
// are checked over many seeded draws for their range and their frequency.

#include "battle/BattleFormulas.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace tarnwell {
namespace {

// The share (percent) of N draws for which Hit holds.
double Frequency(const std::function<bool(TRandom&)>& hit, int n = 40000)
{
    // A new generator with a fixed seed for each call makes the share repeatable and independent
    // of the other tests. At 40000 draws a true share of 50 % has a standard deviation of 0.25
    // points, so the tolerance of 0.8 used below is about three of them.
    TRandom random(12345);
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += hit(random) ? 1 : 0;
    return 100.0 * count / n;
}

// An empty argument adds no rate at all, which differs from a rate of 0: without a magical rate 40
// damage stays 40, with a magical 0 it becomes 0.
TAttributeRates Rates(std::optional<int> physical, std::optional<int> magical)
{
    TAttributeRates rates;
    if (physical)
        rates.Add(false, *physical);
    if (magical)
        rates.Add(true, *magical);
    return rates;
}

// The base of 40 gains a quarter for a well-placed attacker (50) and loses a quarter on a
// well-placed target (30). With both, 40 becomes 50 and then 37.5, cut to 37. An empty row stands
// for an enemy, which has no row and gets neither change.
TEST(BattleFormulas, AttackDamageFollowsRowsConditionsAndAttributes)
{
    const struct {
        const char* What;
        int Attack, Defense, Condition;
        std::optional<int> AttackerRow, TargetRow;
        // Rates work on the base after it is raised to 0, so only they can make damage negative.
        // Two positive kinds multiply: 40 x 200 % x 50 % is 40 again. A negative one does not: 200
        // with -100 gives -40, as -100 alone would, and not -80.
        TAttributeRates Rates;
        int Expected;
    } cases[] = {
        {"enemy on enemy: 100 / 2 - 40 / 4", 100, 40, bcNormal, {}, {}, {}, 40},
        {"front-row hero, normal", 100, 40, bcNormal, 0, {}, {}, 50},
        {"back-row hero, normal", 100, 40, bcNormal, 1, {}, {}, 40},
        {"front-row hero, initiative", 100, 40, bcInitiative, 0, {}, {}, 50},
        {"back-row hero in a back attack", 100, 40, bcBackAttack, 1, {}, {}, 50},
        {"front-row hero in a back attack", 100, 40, bcBackAttack, 0, {}, {}, 40},
        {"any row when surrounded", 100, 40, bcSurround, 1, {}, {}, 50},
        {"no bonus in a pincer", 100, 40, bcPincer, 0, {}, {}, 40},
        {"on a back-row hero", 100, 40, bcNormal, {}, 1, {}, 30},
        {"on a front-row hero", 100, 40, bcNormal, {}, 0, {}, 40},
        {"on a surrounded hero", 100, 40, bcSurround, {}, 0, {}, 30},
        {"front-row hero on back-row hero", 100, 40, bcNormal, 0, 1, {}, 37},
        {"defense beyond the attack", 10, 100, bcNormal, {}, {}, {}, 0},
        {"physical 150", 100, 40, bcNormal, {}, {}, Rates(150, {}), 60},
        {"magical 0", 100, 40, bcNormal, {}, {}, Rates({}, 0), 0},
        {"physical 200 and magical 50", 100, 40, bcNormal, {}, {}, Rates(200, 50), 40},
        {"physical 200 and magical -100 heals", 100, 40, bcNormal, {}, {}, Rates(200, -100), -40},
    };
    for (const auto& c : cases) {
        TAttackDamageInput input;
        input.Attack = c.Attack;
        input.Defense = c.Defense;
        input.Condition = c.Condition;
        input.AttackerRow = c.AttackerRow;
        input.TargetRow = c.TargetRow;
        input.Rates = c.Rates;
        EXPECT_EQ(AttackDamageValue(input), c.Expected) << c.What;
    }
}

TEST(BattleFormulas, TheLargestRateOfEachKindCounts)
{
    TAttributeRates rates;
    // The largest comes second, so keeping the first rate (20), the last (40) or the product of
    // all three (30) would miss the expected 60.
    rates.Add(false, 50);
    rates.Add(false, 150);
    rates.Add(false, 100);
    EXPECT_EQ(rates.Apply(40), 60);
}

TEST(BattleFormulas, VarianceSpreadsOverItsWholeRangeAndNoFurther)
{
    // Here l is value x spread div 10, and l div 2 is taken off again. An odd l therefore reaches
    // one further up than down: 34 at spread 4 has l = 13, which is 6 down and 7 up.
    const struct {
        int Value, Spread, Low, High;
    } cases[] = {
        {50, 4, 40, 60}, // l = 20: 50 + 0..20 - 10
        {40, 4, 32, 48}, // l = 16: 40 + 0..16 - 8
        {0, 4, 0, 1},    // l is at least 1
        {34, 4, 28, 41}, // l = 13: 34 + 0..13 - 6
        {100, 10, 50, 150},
    };
    for (const auto& c : cases) {
        TRandom random(7);
        std::set<int> seen;
        // The widest case has 101 values, so each comes up about fifty times on average and a
        // reachable end is not missed by chance.
        for (int i = 0; i < 5000; ++i)
            seen.insert(AddVariance(c.Value, c.Spread, random));
        EXPECT_EQ(*seen.begin(), c.Low) << c.Value << " spread " << c.Spread;
        EXPECT_EQ(*seen.rbegin(), c.High) << c.Value << " spread " << c.Spread;
        // The set holds distinct values, so with both ends right this count leaves no room for a
        // gap.
        EXPECT_EQ(static_cast<int>(seen.size()), c.High - c.Low + 1) << "every value in between";
    }
}

TEST(BattleFormulas, SkillEffectValue)
{
    // Base 10, attack 100 at influence 4 (+20), spirit 50 at influence 8 (+10);
    // an enemy's defense 40 takes 4 off and its spirit 20 another 2.
    TSkillEffectInput base;
    base.BaseValue = 10;
    base.AttackInfluence = 4;
    base.SpiritInfluence = 8;
    base.UserAttack = 100;
    base.UserSpirit = 50;
    base.TargetDefense = 40;
    base.TargetSpirit = 20;
    const struct {
        const char* What;
        // Only the first flag brings the target's defense and spirit into the sum, and the second
        // takes both out again, which is why an ally and an ignored defense both give 40. The rate
        // comes last: 34 x 150 % is 51. A base of -100 sums to -76 and is raised to 0.
        bool AgainstEnemies, IgnoresDefense;
        int BaseValue;
        TAttributeRates Rates;
        int Expected;
    } cases[] = {
        {"on an ally", false, false, 10, {}, 40},
        {"on an enemy", true, false, 10, {}, 34},
        {"ignoring defense", true, true, 10, {}, 40},
        {"never below 0", true, false, -100, {}, 0},
        {"magical rate 150", true, false, 10, Rates({}, 150), 51},
    };
    for (const auto& c : cases) {
        TSkillEffectInput input = base;
        input.AgainstEnemies = c.AgainstEnemies;
        input.IgnoresDefense = c.IgnoresDefense;
        input.BaseValue = c.BaseValue;
        input.Rates = c.Rates;
        TRandom random(3);
        EXPECT_EQ(SkillEffectValue(input, random), c.Expected) << c.What << " (variance 0: no spread)";
    }
    TSkillEffectInput varied = base;
    varied.AgainstEnemies = true;
    varied.Variance = 4;
    TRandom random(3);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i)
        seen.insert(SkillEffectValue(varied, random));
    // The sum of 34 at variance 4 spreads just as in the variance test above: 28 to 41.
    EXPECT_EQ(*seen.begin(), 28);
    EXPECT_EQ(*seen.rbegin(), 41);
}

// The miss chance starts at 100 - 90 = 10 and is scaled by half the relative difference in
// agility: a target twice as quick gives 10 x 1.5 = 15, one half as quick 10 x 0.75 = 7.5. Armour
// and a covered row add 25 points each. The factor works on the hit rate first: 90 x 50 % = 45
// leaves 55. A target that cannot act is never missed, whatever else holds.
TEST(BattleFormulas, MissChances)
{
    const struct {
        const char* What;
        int HitRate, Factor, AttackerAgility, TargetAgility;
        bool Ignores, Raises, Covered, CanAct;
        double Expected;
    } cases[] = {
        {"hit rate 90, equal agility", 90, 100, 50, 50, false, false, false, true, 10},
        {"evasion armour", 90, 100, 50, 50, false, true, false, true, 35},
        {"covered row", 90, 100, 50, 50, false, false, true, true, 35},
        {"both", 90, 100, 50, 50, false, true, true, true, 60},
        {"target twice as quick", 90, 100, 50, 100, false, false, false, true, 15},
        {"target half as quick", 90, 100, 100, 50, false, false, false, true, 7.5},
        {"weapon ignores evasion", 90, 100, 50, 100, true, true, true, true, 10},
        {"a blinded attacker (factor 50)", 90, 50, 50, 50, false, false, false, true, 55},
        {"a target that cannot act", 90, 100, 50, 100, false, true, true, false, 0},
    };
    for (const auto& c : cases) {
        // The values go in by position, and a swap among the four flags would still compile, so
        // keep this order in step with TEvasionInput.
        TEvasionInput input{c.AttackerAgility, c.TargetAgility, c.Ignores, c.Raises, c.Covered, c.CanAct};
        const double miss = StrikeMissChance(c.HitRate, c.Factor, input);
        EXPECT_DOUBLE_EQ(miss, c.Expected) << c.What;
        EXPECT_NEAR(Frequency([&](TRandom& r) { return RollPercent(miss, r); }), c.Expected, 0.8) << c.What;
    }
}

TEST(BattleFormulas, DefendingHalvesBeforeTheCap)
{
    // 19000 shows the order: halving first gives 9500, capping first would give 4999. Strong
    // defence leaves a quarter, 101 to 25, and negative damage, which heals, passes unchanged.
    const struct {
        int Damage;
        bool Defending, Strong;
        int Expected;
    } cases[] = {
        {101, false, false, 101},    {101, true, false, 50},     {101, true, true, 25},
        {30000, false, false, 9999}, {19000, true, false, 9500}, {-40, false, false, -40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefendedDamage(c.Damage, c.Defending, c.Strong), c.Expected) << c.Damage;
}

// The chance is scaled by the rank rate and by what the resistance leaves: 100 x 60 % x 50 % = 30,
// and 40 x 100 % x 75 % = 30. A missing rank rate leaves the chance as it is.
TEST(BattleFormulas, ConditionInfliction)
{
    const struct {
        const char* What;
        int Chance;
        std::optional<int> RankRate;
        int Resistance, Expected;
    } cases[] = {
        {"hit 100, rank C rate 60, armour 50 %", 100, 60, 50, 30},
        {"no rank rate", 80, {}, 0, 80},
        {"full resistance", 100, 100, 100, 0},
        {"rank A rate 100, weapon 40 %", 40, 100, 25, 30},
    };
    for (const auto& c : cases) {
        const int chance = InflictionChance(c.Chance, c.RankRate, c.Resistance);
        EXPECT_EQ(chance, c.Expected) << c.What;
        // The draw must be strictly below the chance, so a chance of 0 never succeeds.
        EXPECT_NEAR(Frequency([&](TRandom& r) { return RandomUpTo(r, 99) < chance; }), c.Expected, 0.8) << c.What;
    }
}

TEST(BattleFormulas, StartingEscapeChance)
{
    // The two .5 cases belong together: rounding halves up would give 49 for the first, and
    // cutting the fraction off would give 49 for the second.
    const struct {
        int Enemies, Party, Expected;
    } cases[] = {
        {50, 50, 50},   // 150 - 100
        {30, 60, 100},  // 150 - 50
        {100, 50, 0},   // 150 - 200, never below 0
        {201, 200, 50}, // 100.5 rounds to the even 100
        {203, 200, 48}, // 101.5 rounds to 102
        {1, 0, 50},     // an empty party counts as agility 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartingEscapeChance(c.Enemies, c.Party), c.Expected) << c.Enemies << " / " << c.Party;
}

TEST(BattleFormulas, GaugeOfAgility50AmongTotal200FillsFromHalfIn197Frames)
{
    // The 51 is the agility plus 1, which keeps the divisor above zero even at agility 0. Each
    // division drops its remainder: 20000 div 51 is 392, and 300000 div 392 is 765.
    EXPECT_EQ(GaugeStep(50, 200), 765); // 300000 div (20000 div 51)
    EXPECT_EQ(GaugeStep(1, 1), 6000);   // 300000 div (100 div 2)
    int gauge = GaugeMax / 2;
    int frames = 0;
    // Full means beyond GaugeMax, not equal to it. 196 steps add 149940, just short of the missing
    // half, and the 197th goes past it.
    while (gauge <= GaugeMax) {
        gauge += GaugeStep(50, 200);
        ++frames;
    }
    EXPECT_EQ(frames, 197);
}

TEST(BattleFormulas, EnemyActionsRatedWithinNineOfTheBestRemain)
{
    // The best weight less 10 is taken off each and negatives become 0: with 50 as the best, 40
    // goes, so 45 keeps 5 while 40, exactly ten below, drops out. The draws then split 10 to 5.
    std::vector<int> weights{50, 45, 40, 0};
    FocusWeights(weights);
    EXPECT_EQ(weights, (std::vector<int>{10, 5, 0, 0}));
    EXPECT_NEAR(Frequency([&](TRandom& r) { return DrawWeighted(weights, r) == 0; }), 100.0 * 2 / 3, 0.8);
    EXPECT_NEAR(Frequency([&](TRandom& r) { return DrawWeighted(weights, r) == 1; }), 100.0 / 3, 0.8);

    // With a best of 0 the same subtraction would lift both weights to 10. The -1 shows that they
    // stay at 0 and that nothing is drawn.
    std::vector<int> none{0, 0};
    FocusWeights(none);
    TRandom random(1);
    EXPECT_EQ(DrawWeighted(none, random), -1);
}

} // namespace
} // namespace tarnwell
