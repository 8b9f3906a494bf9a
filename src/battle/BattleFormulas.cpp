/*
 * Computes the numbers of a fight from plain inputs, mostly in whole numbers whose divisions drop
 * the fraction, so the order of the steps affects the result. Nothing is stored between calls; the
 * functions that draw lots advance the TRandom they are given.
 */
#include "battle/BattleFormulas.h"

#include "core/Arithmetic.h"
#include "core/Random.h"

#include <algorithm>

namespace tarnwell {

int RandomUpTo(TRandom& random, int n)
{
    return random.Next(n + 1);
}

bool RowStrikesHarder(int row, int condition)
{
    switch (condition) {
    case bcNormal:
    case bcInitiative: return row == 0;
    case bcBackAttack: return row == 1;
    case bcSurround: return true;
    default: return false;
    }
}

bool RowIsCovered(int row, int condition)
{
    switch (condition) {
    case bcNormal:
    case bcInitiative: return row == 1;
    case bcBackAttack: return row == 0;
    case bcSurround: return true;
    default: return false;
    }
}

void TAttributeRates::Add(bool magical, int rate)
{
    std::optional<int>& slot = magical ? Magical : Physical;
    slot = slot ? std::max(*slot, rate) : rate;
}

int TAttributeRates::Apply(int value) const
{
    if (Physical && Magical) {
        // Both rates multiply: 50 with 150 and 50 gives 75, then 37. With -50 and 200 the product
        // is skipped and the smaller rate gives -25.
        if (*Physical >= 0 && *Magical >= 0)
            return value * *Physical / 100 * *Magical / 100;
        return value * std::min(*Physical, *Magical) / 100;
    }
    if (Physical)
        return value * *Physical / 100;
    if (Magical)
        return value * *Magical / 100;
    return value;
}

int AddVariance(int value, int spread, TRandom& random)
{
    // At least 1, so even a value of 0 can become 1. For 100 and spread 4, l is 40 and the result
    // lies in 80..120.
    const int l = std::max(1, value * spread / 10);
    return value + RandomUpTo(random, l) - l / 2;
}

int AttackDamageValue(const TAttackDamageInput& input)
{
    // Attack 100 against defense 80 gives 50 - 20 = 30; a harder striking row makes it 37, a rate
    // of 150 makes it 55, and a covered target row 41.
    int b = std::max(0, input.Attack / 2 - input.Defense / 4);
    if (input.AttackerRow && RowStrikesHarder(*input.AttackerRow, input.Condition))
        b = b * 125 / 100;
    b = input.Rates.Apply(b);
    if (input.TargetRow && RowIsCovered(*input.TargetRow, input.Condition))
        b = b * 75 / 100;
    return b;
}

int SkillEffectValue(const TSkillEffectInput& input, TRandom& random)
{
    int v = input.BaseValue + input.UserAttack * input.AttackInfluence / 20 +
            input.UserSpirit * input.SpiritInfluence / 40;
    if (input.AgainstEnemies && !input.IgnoresDefense)
        v -= input.TargetDefense * input.AttackInfluence / 40 + input.TargetSpirit * input.SpiritInfluence / 80;
    // Raised to 0 before the rates, so strong defense cannot turn damage into healing; a negative
    // rate still can.
    v = input.Rates.Apply(std::max(0, v));
    if (input.Variance > 0)
        v = AddVariance(v, input.Variance, random);
    return v;
}

double MissChance(double miss, const TEvasionInput& input)
{
    if (!input.TargetCanAct)
        return 0;
    if (input.IgnoresEvasion)
        return miss;
    const double ratio = static_cast<double>(input.TargetAgility) / std::max(1, input.AttackerAgility);
    // With a base miss of 10, twice the attacker's agility gives 15 and half of it 7.5.
    miss = ((ratio - 1) * 0.5 + 1) * miss;
    if (input.RaisesEvasion)
        miss += 25;
    if (input.TargetCovered)
        miss += 25;
    return miss;
}

double StrikeMissChance(int hitRate, int hitRateFactor, const TEvasionInput& input)
{
    return MissChance(100 - hitRate * hitRateFactor / 100, input);
}

bool RollPercent(double percent, TRandom& random)
{
    // 12.5 % wins on 1250 of the 10000 draws; 0 or less never wins, 100 or more always does.
    return RandomUpTo(random, 9999) < percent * 100;
}

int DefendedDamage(int damage, bool defending, bool strongDefense)
{
    if (defending) {
        damage /= 2;
        if (strongDefense)
            damage /= 2;
    }
    return std::min(DamageCap, damage);
}

int InflictionChance(int chance, std::optional<int> rankRate, int resistance)
{
    if (rankRate)
        chance = chance * *rankRate / 100;
    return chance * (100 - resistance) / 100;
}

int StartingEscapeChance(int enemyAverageAgility, int partyAverageAgility)
{
    // Enemies at 80 against a party at 100 give n = 80 and a chance of 70. The divisor is at least
    // 1, so a party average of 0 is allowed.
    const int n = RoundHalfEven(100.0 * enemyAverageAgility / std::max(1, partyAverageAgility));
    return Clamp(150 - n, 0, 100);
}

int GaugeStep(int agility, int total)
{
    // Agility 99 of a total of 400 gives 300000 / 400 = 750 a frame, a full gauge after 400
    // frames.
    return GaugeMax / std::max(1, total * 100 / (agility + 1));
}

void FocusWeights(std::span<int> weights)
{
    const int best = weights.empty() ? 0 : *std::max_element(weights.begin(), weights.end());
    for (int& w : weights)
        if (w > 0)
            w = std::max(0, w + 10 - best);
}

int DrawWeighted(std::span<const int> weights, TRandom& random)
{
    int sum = 0;
    for (const int w : weights)
        sum += std::max(0, w);
    if (sum == 0)
        return -1;
    const int r = random.Next(sum);
    int running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += std::max(0, weights[i]);
        // Weights 3, 0, 7: draws 0..2 pick index 0 and 3..9 pick index 2; a weight of 0 is never
        // picked.
        if (running > r)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace tarnwell
