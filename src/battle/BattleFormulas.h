#pragma once

// The arithmetic of a fight: damage, hit and miss, critical hits, attribute
// rates, condition infliction, escape chances and the time gauges. These are
// plain functions of the numbers the battlers answer, so that the battle
// scene composes them from its battlers and tests can check them alone.

#include <optional>
#include <span>

namespace tarnwell {

class TRandom;

// The battle's special situation (how the party met the troop).
enum TBattleCondition : int { bcNormal = 0, bcInitiative = 1, bcBackAttack = 2, bcSurround = 3, bcPincer = 4 };

// A full time gauge: the battler may act.
inline constexpr int GaugeMax = 300000;
// No single hit or heal goes beyond this.
inline constexpr int DamageCap = 9999;

// A uniform draw 0..n with both ends included (the battle's dice).
int RandomUpTo(TRandom& random, int n);

// Whether a hero attacking from this row strikes harder (x 1.25) in this
// battle condition: the front row in normal and initiative battles, the back
// row in a back attack (the party is turned round), always when surrounded.
bool RowStrikesHarder(int row, int condition);
// Whether a hero in this row is harder to reach (x 0.75 damage, + 25 % miss):
// the back row normally, the front row in a back attack, always when surrounded.
bool RowIsCovered(int row, int condition);

// The largest physical and the largest magical rate among the attributes an
// attack or skill carries, each read for the target's rank.
struct TAttributeRates {
    std::optional<int> Physical;
    std::optional<int> Magical;

    void Add(bool magical, int rate);
    // The value scaled by the rates; with both kinds present and one of them
    // negative, the smaller rate alone applies (so a negative rate heals).
    int Apply(int value) const;
};

// value + random 0..l - l div 2 with l = max(1, value x spread div 10):
// spread 4 gives the +-20 % of normal attacks.
int AddVariance(int value, int spread, TRandom& random);

// The numbers a normal attack's damage depends on.
struct TAttackDamageInput {
    int Attack = 0;  // effective attack of the attacker
    int Defense = 0; // effective defense of the target
    int Condition = bcNormal;
    std::optional<int> AttackerRow; // set for a hero attacker
    std::optional<int> TargetRow;   // set for a hero target
    TAttributeRates Rates;          // of the attacker's weapon
};
// Damage before variance, criticals and defending.
int AttackDamageValue(const TAttackDamageInput& input);

// The numbers a skill's effect value depends on.
struct TSkillEffectInput {
    int BaseValue = 0;
    int AttackInfluence = 0;
    int SpiritInfluence = 0;
    int Variance = 0;
    bool AgainstEnemies = false; // scope one or all enemies of the user
    bool IgnoresDefense = false;
    int UserAttack = 0;
    int UserSpirit = 0;
    int TargetDefense = 0;
    int TargetSpirit = 0;
    TAttributeRates Rates; // of the skill's attribute set
};
int SkillEffectValue(const TSkillEffectInput& input, TRandom& random);

// The numbers that decide whether a strike or a dodgeable skill misses.
struct TEvasionInput {
    int AttackerAgility = 1;
    int TargetAgility = 1;
    bool IgnoresEvasion = false; // the attacker's weapon
    bool RaisesEvasion = false;  // the target's armour
    bool TargetCovered = false;  // a hero target in a covered row (RowIsCovered)
    bool TargetCanAct = true;
};
// The miss percent (real) of an attacker whose base miss percent is
// `miss`: agility above the attacker's raises it by half the ratio, armour
// and a covered row add 25 each; a target that cannot act is always hit.
double MissChance(double miss, const TEvasionInput& input);
// A normal strike's miss percent from the attacker's hit rate and the hit
// factor of its conditions.
double StrikeMissChance(int hitRate, int hitRateFactor, const TEvasionInput& input);
// A percent that may have a fraction, drawn at hundredths: random 0..9999 < p x 100.
bool RollPercent(double percent, TRandom& random);

// Damage after the target's defending: halved, quartered with strong
// defense, then capped.
int DefendedDamage(int damage, bool defending, bool strongDefense);

// The percent with which a condition takes hold: the chance scaled by the
// condition's rate for the target's rank (rank 0..4; other ranks leave it),
// then by the target's resistance.
int InflictionChance(int chance, std::optional<int> rankRate, int resistance);

// The escape percent a battle starts with: 150 minus the enemies' average
// agility as a percent of the party's, within 0..100.
int StartingEscapeChance(int enemyAverageAgility, int partyAverageAgility);

// What one filling frame adds to a gauge of a battler of this agility when
// every present battler's agility sums to `total`.
int GaugeStep(int agility, int total);

// Enemy action choice: only actions rated within 9 of the best remain, the
// best weighing 10. Weights of 0 stay 0.
void FocusWeights(std::span<int> weights);
// The index drawn with the given weights (r = random 0..sum - 1, the first
// whose running sum passes r); -1 when every weight is 0.
int DrawWeighted(std::span<const int> weights, TRandom& random);

} // namespace tarnwell
