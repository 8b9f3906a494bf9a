// How a hero who fights on its own (automatic battle, or a condition that
// makes it strike at random) chooses its action: it rates every skill it
// may use and a normal attack on each enemy, and takes the best. A rating
// near 1 means "this finishes or fully mends its target".

#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "party/LGD_Player.h"
#include "party/SkillUse.h"
#include "world/GameContext.h"

#include <algorithm>
#include <functional>

namespace tarnwell {

namespace {

// The cost an automatic hero weighs: the skill's own, before armour halves it.
int32_t PlainSpCost(const TLcfgUnitItem& user, const TLcfSkillItem& skill)
{
    return skill.CostInPercent ? static_cast<int32_t>(int64_t{user.MaxSp()} * skill.PercentCost / 100) : skill.SpCost;
}

// The share of the target's HP a blow takes; a blow that fells it is
// prized above a mere 1.
double ShareOfHp(int value, int hp)
{
    const double h = static_cast<double>(std::min(value, hp)) / hp;
    return h == 1 ? 1.5 : h;
}

// A later position replaces the choice only when rated strictly higher;
// when none rates above 0 the first position is taken.
int BestPosition(int count, const std::function<double(int)>& rate)
{
    int best = 0;
    double highest = 0;
    for (int position = 0; position < count; ++position)
        if (const double r = rate(position); r > highest) {
            highest = r;
            best = position;
        }
    return best;
}

bool AgainstEnemies(const TLcfSkillItem& skill)
{
    return skill.Scope == scOneEnemy || skill.Scope == scAllEnemies;
}

} // namespace

const THeroSurroundings* TLcfgPlayerItem::Surroundings() const
{
    return FOwner ? FOwner->Battle() : nullptr;
}

double TLcfgPlayerItem::RandomFraction() const
{
    return Context->Random->Next(100) / 100.0;
}

bool TLcfgPlayerItem::IsFirstAliveEnemy(const TLcfgUnitItem& target) const
{
    const THeroSurroundings* battle = Surroundings();
    for (int position = 0; battle && position < battle->EnemyCount(); ++position)
        if (const TLcfgUnitItem* enemy = battle->Enemy(position); enemy && enemy->IsAlive())
            return enemy == &target;
    return false;
}

void TLcfgPlayerItem::ChooseAction()
{
    Action.Reset();
    if (!CanAct())
        return;
    // A condition that drives the hero wild decides before any tactics, and
    // striking at the enemies wins over striking at the party.
    if (AttacksEnemies() || AttacksAllies()) {
        AttackAtRandom(!AttacksEnemies());
        return;
    }
    const TLcfSkillItem* chosen = nullptr;
    double best = 0;
    for (int k = 0; k < SkillCount(); ++k) {
        const TLcfSkillItem* skill = Context->DataBase->Skills.Find(SkillAt(k));
        if (const double r = skill ? SkillRating(*skill) : 0; r > best) {
            best = r;
            chosen = skill;
        }
    }
    if (AttackRating() < best) {
        Action.Kind = akSkill;
        Action.SkillId = chosen->Id();
        AimSkill(*chosen);
        return;
    }
    Action.Kind = akBasic;
    Action.Subkind = baAttack;
    AimAttack();
}

// Aimed at any position of the side, standing or not: the battle turns a
// blow at a fallen battler onto a standing one when it comes.
void TLcfgPlayerItem::AttackAtRandom(bool ownSide)
{
    const THeroSurroundings* battle = Surroundings();
    Action.Kind = akBasic;
    Action.Subkind = baAttack;
    Action.TargetType = ownSide ? ttOneHero : ttOneEnemy;
    const int count = !battle ? 0 : ownSide ? battle->PartySize() : battle->EnemyCount();
    Action.TargetIndex = Context->Random->Next(count);
}

void TLcfgPlayerItem::AimSkill(const TLcfSkillItem& skill)
{
    const THeroSurroundings* battle = Surroundings();
    switch (skill.Scope) {
    case scOneEnemy:
        Action.TargetType = ttOneEnemy;
        Action.TargetIndex = BestPosition(battle->EnemyCount(), [&](int position) {
            const TLcfgUnitItem* enemy = battle->Enemy(position);
            return enemy ? SkillRatingOn(skill, *enemy) : 0;
        });
        break;
    case scAllEnemies: Action.TargetType = ttAllEnemies; break;
    case scUser:
        Action.TargetType = ttOneHero;
        for (int position = 0; position < battle->PartySize(); ++position)
            if (battle->Hero(position) == this)
                Action.TargetIndex = position;
        break;
    case scOneAlly:
        Action.TargetType = ttOneHero;
        Action.TargetIndex = BestPosition(battle->PartySize(), [&](int position) {
            const TLcfgUnitItem* member = battle->Hero(position);
            return member ? SkillRatingOn(skill, *member) : 0;
        });
        break;
    default: Action.TargetType = ttAllHeroes;
    }
}

void TLcfgPlayerItem::AimAttack()
{
    const THeroSurroundings* battle = Surroundings();
    if (HasAttackAll()) {
        Action.TargetType = ttAllEnemies;
        return;
    }
    Action.TargetType = ttOneEnemy;
    Action.TargetIndex = BestPosition(battle ? battle->EnemyCount() : 0, [&](int position) {
        const TLcfgUnitItem* enemy = battle->Enemy(position);
        return enemy ? AttackRatingOn(*enemy) : 0;
    });
}

double TLcfgPlayerItem::SkillRating(const TLcfSkillItem& skill) const
{
    const THeroSurroundings* battle = Surroundings();
    if (!battle || !IsNormalSkill(skill) || !CanUseSkill(skill.Id()))
        return 0;
    const bool enemies = AgainstEnemies(skill);
    const int count = enemies ? battle->EnemyCount() : battle->PartySize();
    double r = 0;
    if (skill.Scope == scUser) {
        r = SkillRatingOn(skill, *this);
    } else {
        // One target: the best of them; all of them: their sum.
        const bool single = skill.Scope == scOneEnemy || skill.Scope == scOneAlly;
        for (int position = 0; position < count; ++position) {
            const TLcfgUnitItem* target = enemies ? battle->Enemy(position) : battle->Hero(position);
            const double on = target ? SkillRatingOn(skill, *target) : 0;
            r = single ? std::max(r, on) : r + on;
        }
    }
    return r > 0 ? r + RandomFraction() : 0;
}

double TLcfgPlayerItem::SkillRatingOn(const TLcfSkillItem& skill, const TLcfgUnitItem& target) const
{
    const THeroSurroundings* battle = Surroundings();
    if (!battle)
        return 0;
    const double costShare = MaxSp() > 0 ? static_cast<double>(PlainSpCost(*this, skill)) / MaxSp() : 0;
    if (AgainstEnemies(skill)) {
        if (!target.IsAlive() || !skill.AffectsHp)
            return 0;
        double h = ShareOfHp(battle->SkillEffectValue(*this, skill, target), target.Hp);
        if (MaxSp() > 0)
            h = std::max(0.0, h - costShare * 0.25);
        return IsFirstAliveEnemy(target) ? h * 1.5 + 0.5 : h;
    }
    if (target.IsAlive()) {
        if (!skill.AffectsHp)
            return 0;
        const int missing = target.MaxHp() - target.Hp;
        double h = static_cast<double>(std::min(battle->SkillEffectValue(*this, skill, target), missing)) /
                   target.MaxHp();
        if (MaxSp() > 0)
            h = std::max(0.0, h - costShare * 0.125);
        return h;
    }
    // Raising a fallen ally outweighs any healing.
    if (target.Hp <= 0 && skill.HasCondition(KnockOutCondition))
        return skill.BaseValue / 1000.0 + 1;
    return 0;
}

double TLcfgPlayerItem::AttackRating() const
{
    const THeroSurroundings* battle = Surroundings();
    double best = 0;
    for (int position = 0; battle && position < battle->EnemyCount(); ++position)
        if (const TLcfgUnitItem* enemy = battle->Enemy(position))
            best = std::max(best, AttackRatingOn(*enemy));
    return best;
}

double TLcfgPlayerItem::AttackRatingOn(const TLcfgUnitItem& target) const
{
    const THeroSurroundings* battle = Surroundings();
    if (!battle || !target.IsAlive())
        return 0;
    double h = ShareOfHp(battle->AttackDamage(*this, target), target.Hp);
    // The first enemy standing is the one the party is meant to beat first.
    if (IsFirstAliveEnemy(target))
        h = h * 1.5 + 0.5;
    return h > 0 ? h * 1.5 + RandomFraction() : 0;
}

} // namespace tarnwell
