#pragma once

// The battle command table, held by the battle settings: the commands
// heroes choose from in battle.

#include "data/Catalog.h"

#include <string>

namespace tarnwell {

// What a command does (field 0x02); any other value opens the skill choice
// limited to that command.
enum TBattleCommandType : int32_t { bcAttack = 0, bcDefend = 3, bcItem = 4, bcEscape = 5 };

class TLcfBattleCMDItem : public TCatalogItem {
public:
    std::string Name;
    int32_t Type = 0; // TBattleCommandType

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfBattleCMD : public TCatalogList<TLcfBattleCMDItem> {
public:
    TLcfBattleCMD() : TCatalogList("Event script referenced a battle command that does not exist.") {}
};

} // namespace tarnwell
