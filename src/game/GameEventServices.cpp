/*
 * Answers questions about heroes from the database alone, building the starting party anew for
 * each question about membership or the leader.
 */
#include "game/GameEventServices.h"

#include "data/DataBaseObj.h"
#include "game/StartingParty.h"

namespace tarnwell {

bool TGameEventServices::HeroInParty(int hero) const
{
    for (const TLcfPlayerItem* member : StartingParty(DataBase))
        if (member->Id() == hero)
            return true;
    return false;
}

std::string TGameEventServices::HeroName(int hero) const
{
    // Hero 0 stands for the first member of the party, and an empty party gives an empty name.
    if (hero == 0) {
        const auto party = StartingParty(DataBase);
        return party.empty() ? std::string() : party.front()->Name;
    }
    // Other numbers are looked up among all heroes, in the party or not; an unknown one gives an
    // empty name.
    const TLcfPlayerItem* found = DataBase.Players.Find(hero);
    return found ? found->Name : std::string();
}

} // namespace tarnwell
