#pragma once

// The troop table (database chunk 0x0F): the enemies that appear together,
// where they stand, the terrain they are met on, and their battle pages.

#include "data/Catalog.h"

#include <string>

namespace tarnwell {

// A member of a troop; its id is its index in the troop.
class TLcfMonGroupMonsterItem : public TCatalogItem {
public:
    int32_t Monster = 0; // enemy id
    int32_t X = 0;       // position of the picture centre
    int32_t Y = 0;
    bool Hidden = false; // absent until a battle event shows it

    TLcfMonGroupMonsterItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfMonGroupMonster : public TCatalogList<TLcfMonGroupMonsterItem> {
public:
    TLcfMonGroupMonster() : TCatalogList("Event script referenced a monster that does not exist.") {}
};

class TLcfMonGroupItem : public TCatalogItem {
public:
    std::string Name;
    TLcfMonGroupMonster Members;
    int32_t AutoAlignment = 0;
    int32_t TerrainCount = 0;
    TCatalogArray Terrains; // one byte per terrain id from 1
    bool RandomAppearance = false;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Whether random encounters on that terrain can meet this troop.
    bool MetOnTerrain(int32_t terrain) const { return Terrains.Holds(terrain, TerrainCount); }
};

class TLcfMonGroup : public TCatalogList<TLcfMonGroupItem> {
public:
    TLcfMonGroup() : TCatalogList("Event script referenced a monster group that does not exist.") {}
};

} // namespace tarnwell
