#pragma once

// The party's answers to the map world: the sprite of the first member,
// steps and terrain damage, who is dead, and what event pages and branches
// ask about money, items, heroes and timers.

#include "world/HeroNames.h"
#include "world/PartyMembers.h"
#include "world/PartyQueries.h"

#include <functional>

namespace tarnwell {

class TLcfgPartyInfo;
class TLcfgPlayer;
class TLcfgPlayerItem;

class TPartyServices : public TPartyMembers, public TPartyQueries, public THeroNames {
public:
    // `flash` starts the reddish screen flash of a hurting step.
    TPartyServices(TLcfgPlayer& heroes, TLcfgPartyInfo& party, std::function<void()> flash)
        : Heroes(heroes), Party(party), Flash(std::move(flash))
    {
    }

    int Size() const override;
    TMemberSprite FirstMemberSprite() const override;
    void Stepped() override;
    int ApplyTerrainDamage(int damage) override;
    bool AllDead() const override;
    void Recover() override;

    int Money() const override;
    bool OwnsItem(int item) const override;
    bool HeroInParty(int hero) const override;
    int TimerSeconds(int timer) const override;
    int HeroLevel(int hero) const override;
    int HeroHp(int hero) const override;
    bool HeroKnowsSkill(int hero, int skill) const override;
    bool HeroWears(int hero, int item) const override;
    bool HeroHasCondition(int hero, int condition) const override;

    std::string HeroName(int hero) const override;

private:
    // The hero by id (a lookup error for an id the database lacks).
    const TLcfgPlayerItem& Hero(int hero) const;

    TLcfgPlayer& Heroes;
    TLcfgPartyInfo& Party;
    std::function<void()> Flash;
};

} // namespace tarnwell
