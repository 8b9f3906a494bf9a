/*
 * Answers the map's questions about the party by passing them to Party and Heroes, which hold the
 * state. Line-up, money and timers come from Party. A hero's level, HP, skills, gear and
 * conditions come from Heroes through Hero(), which does not check membership, so the hero need
 * not be in the party. Steps and terrain damage walk the members in order and may call Flash.
 */
#include "party/PartyServices.h"

#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"

namespace tarnwell {

const TLcfgPlayerItem& TPartyServices::Hero(int hero) const
{
    return Heroes.Lookup(hero);
}

int TPartyServices::Size() const
{
    return Party.MemberCount();
}

TMemberSprite TPartyServices::FirstMemberSprite() const
{
    const TLcfgPlayerItem* leader = Party.Member(0);
    if (!leader)
        return {};
    return {leader->CharSetName(), leader->CharSetIndex(), leader->CharSetTransparency()};
}

void TPartyServices::Stepped()
{
    // Counted before the members are visited, because their condition effects are given StepCount.
    Party.CountStep();
    bool flash = false;
    // The call stands left of ||, so every member's effects still run after an earlier one has
    // asked for the flash.
    for (int i = 0; i < Party.MemberCount(); ++i)
        if (TLcfgPlayerItem* hero = Party.Member(i))
            flash = hero->StepConditionEffects(Party.StepCount) || flash;
    if (flash && Flash)
        Flash();
}

// Returns how many members were hurt. Negative damage heals instead: -5 gives each member 5 HP
// back, with no flash, and the result is 0.
int TPartyServices::ApplyTerrainDamage(int damage)
{
    int damaged = 0;
    for (int i = 0; i < Party.MemberCount(); ++i) {
        TLcfgPlayerItem* hero = Party.Member(i);
        if (!hero)
            continue;
        if (damage < 0) {
            hero->HealHp(-damage);
            continue;
        }
        // Knocked-out members and armour against the ground take nothing.
        if (hero->IgnoresTerrainDamage() || hero->Hp == 0)
            continue;
        hero->DamageHp(damage, false);
        ++damaged;
        if (Flash)
            Flash();
    }
    return damaged;
}

// An empty party counts as all dead, since no living member is found.
bool TPartyServices::AllDead() const
{
    for (int i = 0; i < Party.MemberCount(); ++i)
        if (const TLcfgPlayerItem* hero = Party.Member(i); hero && hero->IsAlive())
            return false;
    return true;
}

void TPartyServices::Recover()
{
    for (int i = 0; i < Party.MemberCount(); ++i)
        if (TLcfgPlayerItem* hero = Party.Member(i))
            hero->RecoverAll();
}

int TPartyServices::Money() const
{
    return Party.Money();
}

bool TPartyServices::OwnsItem(int item) const
{
    return Party.OwnsItem(item);
}

bool TPartyServices::HeroInParty(int hero) const
{
    return Party.IsMember(hero);
}

int TPartyServices::TimerSeconds(int timer) const
{
    // Page conditions and branches count the timers from 1.
    return Party.TimerSeconds(timer == 2 ? 1 : 0);
}

int TPartyServices::HeroLevel(int hero) const
{
    return Hero(hero).Level;
}

int TPartyServices::HeroHp(int hero) const
{
    return Hero(hero).Hp;
}

bool TPartyServices::HeroKnowsSkill(int hero, int skill) const
{
    return Hero(hero).HasSkill(skill);
}

bool TPartyServices::HeroWears(int hero, int item) const
{
    return Hero(hero).IsEquipped(item);
}

bool TPartyServices::HeroHasCondition(int hero, int condition) const
{
    return Hero(hero).HasCondition(condition);
}

std::string TPartyServices::HeroName(int hero) const
{
    // Id 0 stands for the first member. Find is used for the others, so an unknown id gives an
    // empty name.
    if (hero == 0) {
        const TLcfgPlayerItem* leader = Party.Member(0);
        return leader ? leader->GetName() : std::string();
    }
    const TLcfgPlayerItem* found = Heroes.Find(hero);
    return found ? found->GetName() : std::string();
}

} // namespace tarnwell
