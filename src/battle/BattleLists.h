#pragma once

// The skill and item lists of a hero in battle, as the list windows read them.

#include "ui/ItemWindow.h"
#include "ui/SkillWindow.h"

namespace tarnwell {

class TLcfDataBase;
class TLcfgPartyInfo;
class TLcfgPlayerItem;

// The hero's skills, each usable when the hero can use it now.
class THeroSkillSource : public TLcfSkillSource {
public:
    THeroSkillSource(const TLcfgPlayerItem& hero, const TLcfDataBase& dataBase) : Hero(hero), DataBase(dataBase) {}

    std::vector<TLcfSkillEntry> SkillEntries() const override;
    TLcfActorStatus Status() const override;

private:
    const TLcfgPlayerItem& Hero;
    const TLcfDataBase& DataBase;
};

// The party's inventory in its order, then every equipped item that can be
// used as a skill once more (as one more of an entry already listed, up to 99).
class TBattleItemSource : public TLcfItemSource {
public:
    TBattleItemSource(const TLcfgPlayerItem& hero, const TLcfgPartyInfo& party, const TLcfDataBase& dataBase)
        : Hero(hero), Party(party), DataBase(dataBase)
    {
    }

    std::vector<TLcfItemEntry> ItemEntries() const override;

private:
    const TLcfgPlayerItem& Hero;
    const TLcfgPartyInfo& Party;
    const TLcfDataBase& DataBase;
};

} // namespace tarnwell
