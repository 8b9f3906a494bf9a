#pragma once

#include "world/HeroNames.h"
#include "world/PartyMembers.h"
#include "world/PartyQueries.h"

#include <vector>

namespace tarnwell {

class TLcfDataBase;
class TLcfPlayerItem;

// The heroes of the system table's starting party that exist, in order.
std::vector<const TLcfPlayerItem*> StartingParty(const TLcfDataBase& dataBase);

// Until the party's members have a state of their own, the party is the
// starting party with the names the database gives them: the field shows
// the first one, the message window names them, page conditions find them.
// Nobody is hurt, dies or carries anything yet.
class TStartingParty : public TPartyMembers, public TPartyQueries, public THeroNames {
public:
    explicit TStartingParty(const TLcfDataBase& dataBase) : DataBase(dataBase) {}

    int Size() const override;
    TMemberSprite FirstMemberSprite() const override;
    void Stepped() override {}
    int ApplyTerrainDamage(int damage) override { return 0; }
    bool AllDead() const override { return false; }
    void Recover() override {}

    int Money() const override { return 0; }
    bool OwnsItem(int item) const override { return false; }
    bool HeroInParty(int hero) const override;
    int TimerSeconds(int timer) const override { return 0; }
    int HeroLevel(int hero) const override { return 0; }
    int HeroHp(int hero) const override { return 0; }
    bool HeroKnowsSkill(int hero, int skill) const override { return false; }
    bool HeroWears(int hero, int item) const override { return false; }
    bool HeroHasCondition(int hero, int condition) const override { return false; }

    std::string HeroName(int hero) const override;

private:
    const TLcfDataBase& DataBase;
};

} // namespace tarnwell
