#pragma once

// The poses of a battler animation set: which strip of a "BattleCharSet"
// picture, or which battle animation, shows a hero in each pose.

#include "data/Catalog.h"

#include <string>

namespace tarnwell {

class TLcfBattleMyCharacterItem : public TCatalogItem {
public:
    std::string Name;
    std::string Picture;          // folder "BattleCharSet"
    int32_t Row = 0;              // strip at y = row x 48
    int32_t ShownAsAnimation = 0; // the pose plays Animation instead of the picture
    int32_t Animation = 0;

    TLcfBattleMyCharacterItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfBattleMyCharacter : public TCatalogList<TLcfBattleMyCharacterItem> {
public:
    TLcfBattleMyCharacter() : TCatalogList("Event script referenced a battle pose that does not exist.") {}
};

} // namespace tarnwell
