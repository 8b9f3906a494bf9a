#pragma once

// The weapon animations of a battler animation set: strips of a
// "BattleWeapon" picture drawn over the hero while attacking.

#include "data/Catalog.h"

#include <string>

namespace tarnwell {

class TLcfCBAWeaponItem : public TCatalogItem {
public:
    std::string Name;
    std::string Picture; // folder "BattleWeapon"
    int32_t Row = 0;     // strip at y = row x 64

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfCBAWeapon : public TCatalogList<TLcfCBAWeaponItem> {
public:
    TLcfCBAWeapon() : TCatalogList("Event script referenced a weapon animation that does not exist.") {}
};

} // namespace tarnwell
