#include "game/StartingParty.h"

#include "data/DataBaseObj.h"

namespace tarnwell {

std::vector<const TLcfPlayerItem*> StartingParty(const TLcfDataBase& dataBase)
{
    std::vector<const TLcfPlayerItem*> party;
    for (int i = 0; i < dataBase.System.StartPartySize; ++i)
        if (const TLcfPlayerItem* hero = dataBase.Players.Find(dataBase.System.StartPartyMember(i)))
            party.push_back(hero);
    return party;
}

} // namespace tarnwell
