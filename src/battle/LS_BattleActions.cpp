// What happens when a queued battler's turn comes, and how every effect of
// attacks, skills and items is resolved on its targets.

#include "battle/BattleFormulas.h"
#include "battle/LS_Battle.h"
#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "party/SkillUse.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

#include <algorithm>

namespace tarnwell {

namespace {

// Parameters of the "change with chance" operations.
enum TChangedParameter : int { cpSp = 1, cpAttack = 2, cpDefense = 3, cpSpirit = 4, cpAgility = 5 };

// Limit on the size of one change to SP or a parameter in ChangeWithChance and AbsorbSp. It bounds
// the amount moved by a single effect, not the resulting total; HP amounts are held to DamageCap
// instead.
constexpr int StatCap = 999;

} // namespace

// Reads the action the battler holds at this moment, so the defence lasts just as long as that
// action stays in place. ApplyDamage and AbsorbHp ask here; BasicAction itself does nothing for a
// defender beyond the pose.
bool TLcfBattleScene::Defending(const TLcfgUnitItem& battler) const
{
    return battler.Action.Kind == akBasic && battler.Action.Subkind == baDefend;
}

// Returns false when the turn cannot start yet and must be tried again, true when it is over,
// whether the action was carried out or dropped. The checks run before anything is changed on the
// battler, so a false result can be repeated without paying costs or counting condition turns
// twice.
bool TLcfBattleScene::ExecuteAction(TLcfgUnitItem& b)
{
    if (AnimationRunning())
        return false;
    // QueueState 2 marks a battler whose action is still being played out. One such enemy holds
    // back everybody, including itself.
    for (const TLcfgMonsterItem& enemy : Troop)
        if (enemy.QueueState == 2)
            return false;
    const int partySize = Party.MemberCount();
    if (b.IsHero()) {
        // A hero who has left the party or cannot act loses the queued turn; true is returned so
        // that the queue does not wait for it.
        if (PositionOf(b) < 0 || b.IsIncapacitated())
            return true;
        for (int i = 0; i < partySize; ++i) {
            TLcfgPlayerItem& other = *Party.Member(i);
            if (&other == &b || other.QueueState != 2)
                continue;
            // A hero who became incapacitated in the middle of an action would hold the queue up
            // for good, so the mark is taken away here. This call still answers false; a later
            // call finds the way clear.
            if (other.IsIncapacitated()) {
                other.QueueState = 0;
                EventsDue = true;
            }
            return false;
        }
    } else {
        for (int i = 0; i < partySize; ++i)
            if (Party.Member(i)->QueueState == 2)
                return false;
        // The party's first strike: enemies that come up before the first
        // hero acts lose their turn.
        if (FirstStrike)
            return true;
    }

    // A reference, not a copy: what ChooseAction and the condition turns do to the action further
    // down is seen by the tests and the switch that follow.
    TLcfgUnitActItem& action = b.Action;
    // The action was chosen some time before it runs, and earlier actions may have used up the
    // item, taken the SP or changed the party. With 3 members, a target index of 3 or more no
    // longer names anyone.
    const bool skillGone = action.Kind == akSkill && !b.CanUseSkill(action.SkillId);
    const bool itemGone = action.Kind == akItem && !Party.OwnsItem(action.ItemId);
    const bool targetGone = action.TargetType == ttOneHero && action.TargetIndex >= partySize;
    if (skillGone || itemGone || targetGone) {
        b.QueueState = 0;
        EventsDue = true;
        return true;
    }
    // An enemy's skill on a single fellow enemy is dropped without cost when it would do nothing
    // to that target any more, for instance because another enemy got there first.
    if (b.IsEnemy() && action.Kind == akSkill && action.TargetType == ttOneEnemy) {
        const TLcfSkillItem& skill = Game.DataBase->Skills.Lookup(action.SkillId);
        if (action.TargetIndex < Troop.Size() && !Troop.At(action.TargetIndex).SkillWouldAffect(skill))
            return true;
    }
    // Battlers that act on their own, or whose condition makes them attack one side or the other,
    // get their action now rather than when they were queued, so it fits the present state of the
    // fight.
    if (action.Kind == akAutomatic || b.AttacksEnemies() || b.AttacksAllies())
        b.ChooseAction();
    if (b.IsEnemy())
        b.StartFlash(31, 31, 31, 10, 10);

    // Condition turns are counted for every battler each time somebody's action gets this far, so
    // a condition's length is measured in actions of the whole battle, not in its bearer's own
    // turns. The acting battler comes last, just before its action is looked at again.
    for (int i = 0; i < partySize; ++i)
        if (Party.Member(i) != &b)
            ProcessConditionTurns(*Party.Member(i));
    for (TLcfgMonsterItem& enemy : Troop)
        if (&enemy != &b)
            ProcessConditionTurns(enemy);
    ProcessConditionTurns(b);

    // The condition turns may have left the battler without an action. A hero with neither an
    // action nor a queue mark is finished; otherwise the mark 2 is set before the action starts,
    // which makes the tests at the top hold back the other battlers meanwhile.
    if (b.IsHero()) {
        if (action.Kind == akNone && b.QueueState == 0)
            return true;
        b.QueueState = 2;
    } else if (action.Kind == akNone) {
        // The flash was started before it was known whether the enemy still has something to do,
        // so it is taken back when there is nothing.
        b.FlashFrames = 0;
        b.FlashLevel = 0;
        return true;
    }
    // Basic actions keep 0; CastSkill sets 1 and UseItem sets 2. An item shown as a cast passes
    // through both and ends with 1.
    b.ActingKind = 0;
    switch (action.Kind) {
    case akBasic: BasicAction(b); break;
    case akSkill: CastSkill(b, false); break;
    case akTransform:
        if (TLcfgMonsterItem* enemy = dynamic_cast<TLcfgMonsterItem*>(&b))
            enemy->Transform(action.TransformTarget);
        break;
    case akItem: UseItem(b); break;
    default: b.QueueState = 0;
    }
    // Enemies return early while the first strike holds, so it is a hero's action that ends it
    // here. From then on enemies get their turns.
    FirstStrike = false;
    // Both switches are set after the action has been started. If one action names the same switch
    // twice, off is written last and wins.
    if (action.SwitchOn > 0)
        Game.System->SetSwitch(action.SwitchOn, 1);
    if (action.SwitchOff > 0)
        Game.System->SetSwitch(action.SwitchOff, 0);
    return true;
}

// Counts one more turn for each condition the battler has and applies its HP and SP effect. A
// condition released here has no effect that turn.
void TLcfBattleScene::ProcessConditionTurns(TLcfgUnitItem& b)
{
    const int count = static_cast<int>(Game.DataBase->Statuses.Count());
    for (int32_t id = 1; id <= count; ++id) {
        const int turns = b.ConditionTurns(id);
        if (turns <= 0)
            continue;
        const TLcfStatusItem& condition = Game.DataBase->Statuses.Lookup(id);
        // The release is rolled only after the hold time is over. With HoldTurns 3, the counts 1
        // to 3 are safe from release and the first roll comes at 4; a failed roll is repeated at
        // the next count.
        if (turns > condition.HoldTurns && RandomUpTo(Random, 99) < condition.AutoReleaseChance) {
            b.RemoveCondition(id);
            continue;
        }
        b.SetConditionTurns(id, turns + 1);
        // Fixed points and a share of the maximum add up: 5 points and 10 percent of 200 HP make
        // 25. The loss goes through the non-lethal call, unlike the damage of strikes and skills.
        const int hp = condition.HpPointsPerTurn + b.MaxHp() * condition.HpPercentPerTurn / 100;
        if (condition.HpEffect == 0)
            b.DamageHpNonLethal(hp);
        else if (condition.HpEffect == 1)
            b.HealHp(hp);
        const int sp = condition.SpPointsPerTurn + b.MaxSp() * condition.SpPercentPerTurn / 100;
        if (condition.SpEffect == 0)
            b.LoseSp(sp);
        else if (condition.SpEffect == 1)
            b.GainSp(sp);
    }
}

// Carries out the actions that need neither a skill nor an item. The dynamic_cast yields null for
// enemies, so poses and the row change are limited to heroes, while attacks and escape branch by
// side.
void TLcfBattleScene::BasicAction(TLcfgUnitItem& b)
{
    TLcfgPlayerItem* hero = dynamic_cast<TLcfgPlayerItem*>(&b);
    switch (b.Action.Subkind) {
    case baAttack:
    case baDoubleAttack: NormalAttack(b); break;
    case baDefend:
        if (hero)
            hero->Pose = 10;
        break;
    case baObserve: break;
    case baCharge: b.Charged = true; break;
    case baSelfDestruct:
        if (TLcfgMonsterItem* enemy = dynamic_cast<TLcfgMonsterItem*>(&b))
            SelfDestruct(*enemy);
        break;
    case baEscape:
        if (hero)
            TryEscape(*hero);
        else
            Flee(b);
        break;
    case baNoAction:
        if (hero)
            hero->Pose = 17;
        break;
    case baChangeRow:
        if (hero) {
            hero->Pose = 11;
            // Turns over the shown row; the damage and evasion formulas are given Row, which this
            // line leaves alone.
            hero->ShownRow = hero->ShownRow == 0 ? 1 : 0;
        }
        break;
    default: break;
    }
}

// The enemy leaves the field first and then hits every living hero once. There is no miss or
// critical roll, and the attack's attributes and the rows play no part: attack 100 against defense
// 60 gives 100 - 30 = 70 before variance.
void TLcfBattleScene::SelfDestruct(TLcfgMonsterItem& enemy)
{
    enemy.Present = false;
    PlaySystemSound(ssEnemyDefeated);
    enemy.DepartureFade = DepartureFadeFrames;
    for (int i = 0; i < Party.MemberCount(); ++i) {
        TLcfgPlayerItem& hero = *Party.Member(i);
        if (!hero.IsAlive())
            continue;
        const int d = std::max(0, enemy.Attack() - hero.Defense() / 2);
        ApplyDamage(hero, AddVariance(d, 4, Random), 10, 100);
    }
}

// Turns a target type and index into battlers. Only the all-enemies case filters, by Present; a
// single target and the all-heroes list may contain battlers who are down, so callers test IsAlive
// themselves. An index out of range gives an empty list.
std::vector<TLcfgUnitItem*> TLcfBattleScene::Targets(const TLcfgUnitItem& actor, int targetType, int targetIndex) const
{
    std::vector<TLcfgUnitItem*> targets;
    switch (targetType) {
    case ttOneHero:
        if (TLcfgPlayerItem* hero = Member(targetIndex))
            targets.push_back(hero);
        break;
    case ttAllHeroes:
        for (int i = 0; i < Party.MemberCount(); ++i)
            targets.push_back(Party.Member(i));
        break;
    case ttOneEnemy:
        if (targetIndex >= 0 && targetIndex < Troop.Size())
            targets.push_back(&Troop.At(targetIndex));
        break;
    case ttAllEnemies:
        for (TLcfgMonsterItem& enemy : Troop)
            if (enemy.Present)
                targets.push_back(&enemy);
        break;
    default: break;
    }
    return targets;
}

// Moves a single-target action from a fallen target to the first living battler on the same side,
// counted from position 0, and writes the new index into the action so that later steps agree.
// Wide actions pass untouched. False means that nobody on that side is left to aim at.
bool TLcfBattleScene::RetargetIfDown(TLcfgUnitItem& b)
{
    TLcfgUnitActItem& action = b.Action;
    if (action.TargetType != ttOneHero && action.TargetType != ttOneEnemy)
        return true;
    const std::vector<TLcfgUnitItem*> current = Targets(b, action.TargetType, action.TargetIndex);
    if (!current.empty() && current.front()->IsAlive())
        return true;
    const int size = action.TargetType == ttOneHero ? Party.MemberCount() : Troop.Size();
    for (int position = 0; position < size; ++position) {
        const std::vector<TLcfgUnitItem*> candidate = Targets(b, action.TargetType, position);
        if (!candidate.empty() && candidate.front()->IsAlive()) {
            action.TargetIndex = position;
            return true;
        }
    }
    return false;
}

// For a hero this pays the weapon's SP and starts the action pose, and no strike is resolved here.
// An enemy's strikes are resolved at once, next to their animation.
void TLcfBattleScene::NormalAttack(TLcfgUnitItem& b)
{
    if (!RetargetIfDown(b))
        return;
    if (TLcfgPlayerItem* hero = dynamic_cast<TLcfgPlayerItem*>(&b)) {
        const int cost = b.WeaponSpCost();
        // Half cost is rounded up, so 5 SP become 3 and a cost of 1 stays 1.
        b.LoseSp(b.HasHalfSpCost() ? (cost + 1) / 2 : cost);
        StartActionPose(*hero);
        return;
    }
    const bool heroSide = b.Action.TargetType == ttOneHero || b.Action.TargetType == ttAllHeroes;
    const int target = b.Action.TargetType == ttOneHero || b.Action.TargetType == ttOneEnemy ? b.Action.TargetIndex
                                                                                             : -1;
    // Fetches the targets anew on each call and skips the fallen, so the second round does not
    // strike a battler the first one brought down.
    const auto strikeAll = [&] {
        for (TLcfgUnitItem* t : Targets(b, b.Action.TargetType, b.Action.TargetIndex))
            if (t->IsAlive())
                ResolveStrike(b, *t);
    };
    PlayAnimation(heroSide, 1, target);
    strikeAll();
    if (b.HasDualAttack() || b.Action.Subkind == baDoubleAttack) {
        // Runs whole battle frames until the first animation is over. Much can change meanwhile,
        // and the end of the battle may be raised out of this loop, so targets and action are read
        // again afterwards.
        while (AnimationRunning())
            RunFrame();
        const std::vector<TLcfgUnitItem*> targets = Targets(b, b.Action.TargetType, b.Action.TargetIndex);
        const bool anyAlive = std::any_of(targets.begin(), targets.end(), [](auto* t) { return t->IsAlive(); });
        if (anyAlive && b.Action.Kind != akNone) {
            PlayAnimation(heroSide, 1, target);
            strikeAll();
        }
    }
}

// Collects the target's rate for each attribute the attack carries. The predicate decides what
// carries means, so the same walk serves weapons in AttackDamage and skills in SkillEffectValue.
TAttributeRates TLcfBattleScene::RatesAgainst(const TLcfgUnitItem& target,
                                              const std::function<bool(int32_t)>& carries) const
{
    TAttributeRates rates;
    for (const TLcfAttribItem& attribute : Game.DataBase->Attribs)
        if (carries(attribute.Id()))
            rates.Add(attribute.Type == 1, attribute.Rate(target.EffectiveAttributeRank(attribute.Id())));
    return rates;
}

// The plain damage of a strike, with no dice: variance, criticals and charging are added by
// ResolveStrike. Rows are filled in for heroes only; for an enemy the input keeps its default.
int TLcfBattleScene::AttackDamage(const TLcfgUnitItem& a, const TLcfgUnitItem& t) const
{
    TAttackDamageInput input;
    input.Attack = a.Attack();
    input.Defense = t.Defense();
    input.Condition = BattleCondition;
    if (a.IsHero())
        input.AttackerRow = a.Row;
    if (t.IsHero())
        input.TargetRow = t.Row;
    input.Rates = RatesAgainst(t, [&](int32_t id) { return a.WeaponHasAttribute(id); });
    return AttackDamageValue(input);
}

// Unlike AttackDamage this passes the random source on, so two calls may give different values.
// ApplySkill therefore calls it once per target and uses that value for all effects.
int TLcfBattleScene::SkillEffectValue(const TLcfgUnitItem& u, const TLcfSkillItem& s, const TLcfgUnitItem& t) const
{
    TSkillEffectInput input;
    input.BaseValue = s.BaseValue;
    input.AttackInfluence = s.AttackInfluence;
    input.SpiritInfluence = s.SpiritInfluence;
    input.Variance = s.Variance;
    input.AgainstEnemies = s.Scope == scOneEnemy || s.Scope == scAllEnemies;
    input.IgnoresDefense = s.IgnoresDefense;
    input.UserAttack = u.Attack();
    input.UserSpirit = u.Spirit();
    input.TargetDefense = t.Defense();
    input.TargetSpirit = t.Spirit();
    input.Rates = RatesAgainst(t, [&](int32_t id) { return s.HasAttribute(id); });
    // The namespace must be written out, because inside the class the plain name finds this method
    // and not the formula.
    return tarnwell::SkillEffectValue(input, Random);
}

TEvasionInput TLcfBattleScene::EvasionOf(const TLcfgUnitItem& a, const TLcfgUnitItem& t) const
{
    TEvasionInput input;
    input.AttackerAgility = a.Agility();
    input.TargetAgility = t.Agility();
    input.IgnoresEvasion = a.IgnoresEvasion();
    input.RaisesEvasion = t.RaisesEvasion();
    input.TargetCovered = t.IsHero() && RowIsCovered(t.Row, BattleCondition);
    input.TargetCanAct = t.CanAct();
    return input;
}

// Resolves one strike from the miss roll to the weapon's conditions. False means a miss; a hit
// that does no damage still returns true.
bool TLcfBattleScene::ResolveStrike(TLcfgUnitItem& a, TLcfgUnitItem& t)
{
    if (t.Avoids() || RollPercent(StrikeMissChance(a.HitRate(), a.HitRateFactor(), EvasionOf(a, t)), Random)) {
        PlaySystemSound(ssEvasion);
        return false;
    }
    // Strikes on the battler's own side, such as those of a confused one, and targets protected
    // against criticals get chance 0.
    const double k = t.PreventsCritical() || a.IsSameSide(t) ? 0 : a.CriticalChance();
    const bool critical = RollPercent(k, Random);
    int d = AttackDamage(a, t);
    // A critical takes precedence over charging and the two do not multiply: 40 becomes 120 on a
    // critical, 80 when charged. The charge is spent by the strike that hits, so of several
    // strikes in one action only one can profit from it.
    if (critical)
        d *= 3;
    else if (a.Charged)
        d *= 2;
    a.Charged = false;
    ApplyDamage(t, AddVariance(d, 4, Random), 10, 100);

    const TLcfgPlayerItem* hero = dynamic_cast<const TLcfgPlayerItem*>(&a);
    // Weapon conditions come from heroes only, and a target already brought down is spared them.
    if (!hero || t.Hp <= 0)
        return true;
    // The weapon is the one in the hand now striking, so with two weapons each strike brings its
    // own conditions. An empty hand or an item that is no weapon ends the strike here.
    const TLcfItemItem* weapon = Game.DataBase->Items.Find(hero->EquippedItem(StageOf(*hero).Hand));
    if (!weapon || weapon->Type != itWeapon)
        return true;
    const int conditions = static_cast<int>(Game.DataBase->Statuses.Count());
    for (int32_t c = 1; c <= conditions; ++c) {
        const int chance = a.WeaponConditionChance(c);
        if (chance < 1)
            continue;
        if (weapon->ConditionMode == 0 && !t.HasCondition(c))
            InflictCondition(t, c, chance);
        else if (weapon->ConditionMode == 1 && t.HasCondition(c))
            CureCondition(t, c, weapon->ConditionChance);
    }
    return true;
}

// Starts the sound and the fade of a beaten enemy; nothing happens for a hero. It changes no HP,
// so callers call it after they have seen HP reach 0.
void TLcfBattleScene::KnockedOut(TLcfgUnitItem& t)
{
    if (TLcfgMonsterItem* enemy = dynamic_cast<TLcfgMonsterItem*>(&t)) {
        PlaySystemSound(ssEnemyDefeated);
        enemy->KnockOutFade = KnockOutFadeFrames;
    }
}

// Takes the damage after one roll against chance: the roll goes up to 99, so 100 gets through
// every time. A negative value heals instead. Callers make sure the target is alive, since a
// target at 0 HP would be treated as knocked out once more.
bool TLcfBattleScene::ApplyDamage(TLcfgUnitItem& t, int d, int releaseFactor, int chance)
{
    if (RandomUpTo(Random, 99) >= chance)
        return false;
    d = DefendedDamage(d, Defending(t), t.HasStrongDefense());
    if (TLcfgMonsterItem* enemy = dynamic_cast<TLcfgMonsterItem*>(&t)) {
        PlaySystemSound(ssEnemyDamaged);
        enemy->BlinkTimer = BlinkFrames;
    } else {
        if (d > 0)
            t.Pose = 8;
        PlaySystemSound(ssAllyDamaged);
    }
    if (d > 0)
        t.DamageHp(d, true);
    else if (d < 0)
        HealWithChance(t, -d, chance);
    // A surviving target may be shaken out of its conditions. The release factor counts in tenths:
    // 10, as strikes pass it, lets every hit try, while 3 does so for 0, 1 and 2 out of 0 to 9.
    // Each condition then makes its own roll.
    if (t.Hp == 0) {
        KnockedOut(t);
    } else if (RandomUpTo(Random, 9) < releaseFactor) {
        const int count = static_cast<int>(Game.DataBase->Statuses.Count());
        for (int32_t c = 1; c <= count; ++c)
            if (t.HasCondition(c) && RandomUpTo(Random, 99) < Game.DataBase->Statuses.Lookup(c).ReleaseOnDamage)
                t.RemoveCondition(c);
    }
    return true;
}

// Cannot raise the fallen: at 0 HP it refuses, which is why ApplySkill and ApplyMedicine give a
// revived target its HP after the cure. False also covers an amount of 0.
bool TLcfBattleScene::HealWithChance(TLcfgUnitItem& t, int amount, int chance)
{
    if (RandomUpTo(Random, 99) >= chance)
        return false;
    amount = std::min(DamageCap, amount);
    if (t.Hp == 0 || amount == 0)
        return false;
    t.HealHp(amount);
    return true;
}

// Parameter 1 is SP, 2..5 attack, defense, spirit and agility; a negative
// amount lowers it.
bool TLcfBattleScene::ChangeWithChance(TLcfgUnitItem& t, int parameter, int amount, int chance)
{
    if (RandomUpTo(Random, 99) >= chance)
        return false;
    // Sign and size are split so that the cap works both ways: -1200 becomes -999.
    const int sign = amount < 0 ? -1 : 1;
    amount = std::min(StatCap, std::abs(amount));
    if (parameter == cpSp) {
        if (sign > 0) {
            t.GainSp(amount);
            return true;
        }
        return t.LoseSp(amount) != 0;
    }
    return t.ChangeModifier(parameter, sign * amount) != 0;
}

// Takes no more than the target has and gives the user exactly what was taken: 80 against a target
// with 30 HP moves 30. Defending lowers it as it does ordinary damage.
bool TLcfBattleScene::AbsorbHp(TLcfgUnitItem& u, TLcfgUnitItem& t, int amount, int chance)
{
    if (RandomUpTo(Random, 99) >= chance)
        return false;
    amount = DefendedDamage(amount, Defending(t), t.HasStrongDefense());
    const int n = std::min(t.Hp, std::min(DamageCap, amount));
    if (n <= 0)
        return false;
    t.DamageHp(n, true);
    u.HealHp(n);
    if (t.Hp == 0)
        KnockedOut(t);
    return true;
}

// Works like AbsorbHp on SP, but defending does not lower the amount, and a target without SP
// makes it fail.
bool TLcfBattleScene::AbsorbSp(TLcfgUnitItem& u, TLcfgUnitItem& t, int amount, int chance)
{
    if (RandomUpTo(Random, 99) >= chance)
        return false;
    const int n = std::min(t.Sp, std::min(StatCap, amount));
    if (n <= 0)
        return false;
    t.LoseSp(n);
    u.GainSp(n);
    return true;
}

// A condition the target already has counts as success without a roll, so ApplySkill does not take
// the attempt for a miss. A rank outside the table leaves the rate empty for the formula to deal
// with.
bool TLcfBattleScene::InflictCondition(TLcfgUnitItem& t, int32_t c, int p)
{
    if (t.HasCondition(c))
        return true;
    const int rank = t.ConditionRank(c);
    std::optional<int> rate;
    if (rank >= 0 && rank < RankCount)
        rate = Game.DataBase->Statuses.Lookup(c).Chance(rank);
    if (RandomUpTo(Random, 99) >= InflictionChance(p, rate, t.ConditionResistance(c)))
        return false;
    t.AddCondition(c);
    // The condition itself can bring the target down, so HP is checked here as after damage. The
    // result is read back from the target instead of being assumed.
    if (t.Hp == 0)
        KnockedOut(t);
    return t.HasCondition(c);
}

bool TLcfBattleScene::CureCondition(TLcfgUnitItem& t, int32_t c, int p)
{
    if (RandomUpTo(Random, 99) >= p || !t.HasCondition(c))
        return false;
    t.RemoveCondition(c);
    return true;
}

// ----- skills -----

void TLcfBattleScene::CastSkill(TLcfgUnitItem& b, bool fromItem)
{
    // Pays the SP before anything is shown, except for an item's skill, which the item has already
    // paid for. A hero only starts the pose here, with FromItem kept on the stage; an enemy's
    // skill takes effect at once.
    b.ActingKind = 1;
    const TLcfSkillItem& skill = Game.DataBase->Skills.Lookup(b.Action.SkillId);
    ShowBattleMessage(skill.Name, 10, 40);
    if (!fromItem)
        b.LoseSp(b.SkillSpCost(skill));
    if (TLcfgPlayerItem* hero = dynamic_cast<TLcfgPlayerItem*>(&b)) {
        StageOf(*hero).FromItem = fromItem;
        StartActionPose(*hero);
        return;
    }
    SkillEffect(b, skill.Id());
}

void TLcfBattleScene::SkillEffect(TLcfgUnitItem& u, int32_t skillId)
{
    const TLcfSkillItem& skill = Game.DataBase->Skills.Lookup(skillId);
    // Switch skills need no target and are done before any target is looked for.
    if (skill.Type == stSwitch) {
        Game.System->PlaySound(skill.Sound);
        Game.System->SetSwitch(skill.Switch, 1);
        return;
    }
    if (!IsNormalSkill(skill))
        return;
    TLcfgUnitActItem& action = u.Action;
    const bool single = action.TargetType == ttOneHero || action.TargetType == ttOneEnemy;
    // A skill that cures the knocked-out condition must keep a fallen target; without this
    // exception RetargetIfDown would move it to somebody still standing.
    const bool revives = (skill.Scope == scUser || skill.Scope == scOneAlly || skill.Scope == scAllAllies) &&
                         skill.HasCondition(KnockOutCondition);
    if (single && !revives && !RetargetIfDown(u))
        return;
    const std::vector<TLcfgUnitItem*> targets = Targets(u, action.TargetType, action.TargetIndex);
    if (single && (targets.empty() || (!revives && !targets.front()->IsAlive())))
        return;
    const bool heroSide = action.TargetType == ttOneHero || action.TargetType == ttAllHeroes;
    PlayAnimation(heroSide, skill.Animation, single ? action.TargetIndex : -1);
    bool reflected = false;
    for (TLcfgUnitItem* t : targets) {
        // The first reflecting target is skipped and turns the skill back once, after the loop.
        // The other targets still get the effect.
        if (t->Reflects() && (skill.Scope == scOneEnemy || skill.Scope == scAllEnemies) && !reflected) {
            reflected = true;
            continue;
        }
        ApplySkill(u, *t, skill);
    }
    if (!reflected)
        return;
    // A reflected skill turns back on its user's side, and cannot be
    // reflected again.
    PlayAnimation(u.IsHero(), skill.Animation, single ? (u.IsHero() ? PositionOf(u) : u.Id() - 1) : -1);
    if (single) {
        ApplySkill(u, u, skill);
        return;
    }
    if (u.IsHero())
        for (int i = 0; i < Party.MemberCount(); ++i)
            ApplySkill(u, *Party.Member(i), skill);
    else
        for (TLcfgMonsterItem& enemy : Troop)
            ApplySkill(u, enemy, skill);
}

// Applies all effects of a skill to one target and tells whether anything changed. The order
// matters: HP and SP first, then parameters and attributes, conditions last, and each effect makes
// its own roll against the chance c.
bool TLcfBattleScene::ApplySkill(TLcfgUnitItem& u, TLcfgUnitItem& t, const TLcfSkillItem& s)
{
    if (!t.Present)
        return false;
    int c = s.SuccessRate;
    const bool againstEnemies = s.Scope == scOneEnemy || s.Scope == scAllEnemies;
    // For this hit type the success rate is turned into a miss chance, adjusted for evasion and
    // turned back. Rate 80 with a hit factor of 50 gives 40, so 60 goes into MissChance; if 60
    // comes back, c is 40.
    if (s.HitType == 3 && againstEnemies) {
        const double miss = MissChance(100 - c * u.HitRateFactor() / 100, EvasionOf(u, t));
        c = 100 - static_cast<int>(miss);
    }
    const int v = SkillEffectValue(u, s, t);
    bool changed = false;
    // The effect is evaluated as the argument, before the or. Writing the call behind changed ||
    // would skip every effect after the first success.
    const auto change = [&](bool result) { changed = changed || result; };
    if (againstEnemies) {
        if (!t.IsAlive())
            return false;
        if (s.AffectsHp && s.Absorbs) {
            change(AbsorbHp(u, t, v, c));
            if (!t.IsAlive())
                return changed;
        }
        if (s.AffectsSp && s.Absorbs)
            change(AbsorbSp(u, t, v, c));
        if (s.AffectsHp && !s.Absorbs) {
            change(ApplyDamage(t, v, s.AttackInfluence, c));
            if (!t.IsAlive())
                return changed;
        }
        if (s.AffectsSp && !s.Absorbs)
            change(ChangeWithChance(t, cpSp, -v, c));
        // Parameters and attributes are lowered only if the HP or SP part worked, or if the skill
        // has no such part at all.
        if (changed || (!s.AffectsHp && !s.AffectsSp)) {
            const bool affects[] = {s.AffectsAttack, s.AffectsDefense, s.AffectsSpirit, s.AffectsAgility};
            for (int k = 0; k < 4; ++k)
                if (affects[k])
                    change(ChangeWithChance(t, cpAttack + k, -v, c));
            if (!t.IsAlive())
                return changed;
            if (s.ChangesAttributes)
                for (const TLcfAttribItem& attribute : Game.DataBase->Attribs)
                    if (s.HasAttribute(attribute.Id()) && RandomUpTo(Random, 99) < c)
                        change(t.WeakenAttribute(attribute.Id()));
        }
    } else {
        // Only a skill that concerns the knocked-out condition may touch a fallen ally.
        if (!t.IsAlive() && !s.HasCondition(KnockOutCondition))
            return false;
        if (s.AffectsHp)
            change(HealWithChance(t, v, c));
        if (s.AffectsSp)
            change(ChangeWithChance(t, cpSp, v, c));
        const bool affects[] = {s.AffectsAttack, s.AffectsDefense, s.AffectsSpirit, s.AffectsAgility};
        for (int k = 0; k < 4; ++k)
            if (affects[k])
                change(ChangeWithChance(t, cpAttack + k, v, c));
        if (s.ChangesAttributes)
            for (const TLcfAttribItem& attribute : Game.DataBase->Attribs)
                if (s.HasAttribute(attribute.Id()) && RandomUpTo(Random, 99) < c)
                    change(t.StrengthenAttribute(attribute.Id()));
    }
    // Remembered before the cures, because afterwards a revived target can no longer be told from
    // one that was standing.
    const bool wasDown = t.Hp == 0;
    const bool ownSide = s.Scope == scOneAlly || s.Scope == scAllAllies || (s.Scope == scUser && u.IsHero());
    // The mode reverses the usual sense. With mode 0 a skill for allies cures and one against
    // enemies inflicts; with any other mode the ally skill inflicts and the enemy skill cures.
    const bool cures = ownSide != (s.ConditionMode != 0);
    const int conditions = static_cast<int>(Game.DataBase->Statuses.Count());
    for (int32_t id = 1; id <= conditions; ++id) {
        if (!s.HasCondition(id))
            continue;
        if (!cures) {
            change(InflictCondition(t, id, c));
            continue;
        }
        const bool cured = CureCondition(t, id, c);
        change(cured);
        // HealWithChance refused the fallen target earlier, so its HP comes now, less the point it
        // is taken to have after the cure: v 50 adds 49. Without an HP effect v is a percentage:
        // 30 of 200 HP adds 59.
        if (cured && wasDown && t.Hp > 0)
            t.HealHp(s.AffectsHp ? v - 1 : t.MaxHp() * v / 100 - 1);
    }
    if (!changed && s.HitType == 3)
        PlaySystemSound(ssEvasion);
    return changed;
}

// ----- items -----

void TLcfBattleScene::UseItem(TLcfgUnitItem& b)
{
    // The item is consumed before its effect, whatever the effect then achieves; ExecuteAction has
    // checked that the party owns it.
    b.ActingKind = 2;
    TLcfgPlayerItem* hero = dynamic_cast<TLcfgPlayerItem*>(&b);
    if (hero)
        hero->Pose = 6;
    const TLcfItemItem& item = Game.DataBase->Items.Lookup(b.Action.ItemId);
    Party.ConsumeItem(item.Id());
    // A skill item shown as a cast leaves the message to CastSkill, which shows the skill's name.
    if (!(item.Type == itSkill && item.ShowAsCast))
        ShowBattleMessage(item.Name, 10, 40);
    // The range test relies on the equipment types standing together in the enumeration, from
    // itWeapon to itAccessory. The skill is copied into the action because CastSkill reads it from
    // there.
    if (item.Type == itSkill || (item.Type >= itWeapon && item.Type <= itAccessory)) {
        b.Action.SkillId = item.Skill;
        if (item.ShowAsCast) {
            CastSkill(b, true);
            return;
        }
        SkillEffect(b, item.Skill);
    } else if (item.Type == itMedicine) {
        PlaySystemSound(ssItemUse);
        for (TLcfgUnitItem* t : Targets(b, b.Action.TargetType, b.Action.TargetIndex))
            ApplyMedicine(b, *t, item.Id());
    } else if (item.Type == itSwitch) {
        PlaySystemSound(ssItemUse);
        Game.System->SetSwitch(item.Switch, 1);
    }
}

bool TLcfBattleScene::ApplyMedicine(TLcfgUnitItem& u, TLcfgUnitItem& t, int32_t itemId)
{
    const TLcfItemItem& item = Game.DataBase->Items.Lookup(itemId);
    if (item.OnlyKnockedOut && t.Hp > 0)
        return false;
    // Exactly one of the two usability tests applies, by hero or by class, as the database
    // chooses. An enemy gives a null hero and passes both.
    const TLcfgPlayerItem* hero = dynamic_cast<const TLcfgPlayerItem*>(&t);
    if (!Game.DataBase->System.EquipmentByClass && hero && !item.UsableByHero(hero->Id()))
        return false;
    if (Game.DataBase->System.EquipmentByClass && hero && !item.UsableByJob(hero->ClassId()))
        return false;
    const int h = t.Hp;
    bool changed = false;
    if (item.HpPercent > 0 || item.HpPoints > 0)
        changed = HealWithChance(t, t.MaxHp() * item.HpPercent / 100 + item.HpPoints, 100) || changed;
    if (item.SpPercent > 0 || item.SpPoints > 0)
        changed = ChangeWithChance(t, cpSp, t.MaxSp() * item.SpPercent / 100 + item.SpPoints, 100) || changed;
    const int conditions = static_cast<int>(Game.DataBase->Statuses.Count());
    for (int32_t id = 1; id <= conditions; ++id)
        if (item.HasCondition(id))
            changed = CureCondition(t, id, 100) || changed;
    // The HP part was refused while the target was down, so it is given after the cure, less 1: 25
    // percent of 200 plus 10 is 60 and adds 59. A medicine that only revives would come to -1,
    // which max turns into 0.
    if (h == 0 && t.Hp > 0)
        t.HealHp(std::max(0, t.MaxHp() * item.HpPercent / 100 + item.HpPoints - 1));
    return changed;
}

} // namespace tarnwell
