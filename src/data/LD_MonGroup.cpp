#include "data/LD_MonGroup.h"

namespace tarnwell {

void TLcfMonGroupMonsterItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineInteger("monster", Monster, 1); break;
    case 0x02: field.DefineInteger("x", X, 0); break;
    case 0x03: field.DefineInteger("y", Y, 0); break;
    case 0x04: field.DefineFlag("hidden", Hidden, false); break;
    }
}

void TLcfMonGroupItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineList("members", Members); break;
    case 0x03: field.DefineInteger("autoAlignment", AutoAlignment, 0); break;
    case 0x04: field.DefineInteger("terrainCount", TerrainCount, 0); break;
    case 0x05: field.DefineArray<uint8_t>("terrains", Terrains, TerrainCount); break;
    case 0x06: field.DefineFlag("randomAppearance", RandomAppearance, false); break;
    }
}

} // namespace tarnwell
