/*
 * Ties the chunk ids of a tileset to its members and answers bounds-checked lookups in its
 * per-tile tables. Terrain and lower passage share the index range 0 to 161, while upper passage
 * has its own, 0 to 143.
 */
#include "data/LD_ChipSet.h"

namespace tarnwell {

void TLcfChipSetItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("picture", Picture, true); break;
    case 0x03: field.DefineBlock("terrain", Terrain); break;
    case 0x04: field.DefineBlock("lowerPassage", LowerPassage); break;
    case 0x05: field.DefineBlock("upperPassage", UpperPassage); break;
    case 0x0B: field.DefineInteger("animationType", AnimationType, 0); break;
    case 0x0C: field.DefineInteger("animationSpeed", AnimationSpeed, 0); break;
    }
}

int TLcfChipSetItem::TerrainOf(int index) const
{
    return index >= 0 && index < LowerChipCount ? Terrain[index] : 0;
}

uint8_t TLcfChipSetItem::LowerPassageOf(int index) const
{
    return index >= 0 && index < LowerChipCount ? LowerPassage[index] : 0;
}

uint8_t TLcfChipSetItem::UpperPassageOf(int index) const
{
    // Expects the upper tile number less 10000; a raw number such as 10005 falls outside the table
    // and gives 0.
    return index >= 0 && index < UpperChipCount ? UpperPassage[index] : 0;
}

} // namespace tarnwell
