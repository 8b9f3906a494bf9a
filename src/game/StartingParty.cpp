/*
 * Answers questions about the party by rebuilding it from the database at each call, so nothing is
 * cached between calls. StartingParty turns the system table's member ids into hero records, and
 * the class's methods read size, sprite, membership and the leader's name from that list.
 */
#include "game/StartingParty.h"

#include "data/DataBaseObj.h"

namespace tarnwell {

namespace {

// A translucent hero sprite is drawn at transparency level 3.
constexpr int kTranslucentLevel = 3;

} // namespace

std::vector<const TLcfPlayerItem*> StartingParty(const TLcfDataBase& dataBase)
{
    std::vector<const TLcfPlayerItem*> party;
    // An id without a hero record is skipped, so three listed members with one unknown give a
    // party of two.
    for (int i = 0; i < dataBase.System.StartPartySize; ++i)
        if (const TLcfPlayerItem* hero = dataBase.Players.Find(dataBase.System.StartPartyMember(i)))
            party.push_back(hero);
    return party;
}

int TStartingParty::Size() const
{
    return static_cast<int>(StartingParty(DataBase).size());
}

TMemberSprite TStartingParty::FirstMemberSprite() const
{
    const auto party = StartingParty(DataBase);
    if (party.empty())
        return {};
    const TLcfPlayerItem& hero = *party.front();
    return {hero.CharSet, hero.CharIndex, hero.Translucent ? kTranslucentLevel : 0};
}

bool TStartingParty::HeroInParty(int hero) const
{
    for (const TLcfPlayerItem* member : StartingParty(DataBase))
        if (member->Id() == hero)
            return true;
    return false;
}

std::string TStartingParty::HeroName(int hero) const
{
    // Hero 0 means the party's first member; an empty party or an unknown id gives an empty name.
    if (hero == 0) {
        const auto party = StartingParty(DataBase);
        return party.empty() ? std::string() : party.front()->Name;
    }
    const TLcfPlayerItem* found = DataBase.Players.Find(hero);
    return found ? found->Name : std::string();
}

} // namespace tarnwell
