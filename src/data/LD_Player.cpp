/*
 * Binds the stored fields of a hero to C++ members, and leaves the ids it does not list to the
 * growth code inherited from TLcfGrowthItem. One switch serves both groups, so a hero's own fields
 * and its growth fields share a single id space.
 */
#include "data/LD_Player.h"

namespace tarnwell {

void TLcfPlayerItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("title", Title, true); break;
    case 0x03: field.DefineText("charSet", CharSet, true); break;
    case 0x04: field.DefineInteger("charIndex", CharIndex, 0); break;
    case 0x05: field.DefineFlag("translucent", Translucent, false); break;
    case 0x07: field.DefineInteger("initialLevel", InitialLevel, 1); break;
    case 0x08: field.DefineInteger("maxLevel", MaxLevel, 99); break;
    case 0x09: field.DefineFlag("criticalHits", CriticalHits, true); break;
    case 0x0A: field.DefineInteger("criticalChance", CriticalChance, 30); break;
    case 0x0F: field.DefineText("faceSet", FaceSet, true); break;
    case 0x10: field.DefineInteger("faceIndex", FaceIndex, 0); break;
    // This block is an array of five 16-bit item ids, ten bytes in memory, and no default is
    // passed for it.
    case 0x33: field.DefineBlock("initialEquipment", InitialEquipment); break;
    case 0x38: field.DefineInteger("unarmedAnimation", UnarmedAnimation, 1); break;
    case 0x39: field.DefineInteger("job", Job, 0); break;
    case 0x3A: field.DefineInteger("value3A", Value3A, 0); break;
    case 0x3B: field.DefineInteger("battleX", BattleX, 220); break;
    case 0x3C: field.DefineInteger("battleY", BattleY, 120); break;
    case 0x42: field.DefineFlag("flag42", Flag42, false); break;
    case 0x43: field.DefineText("text43", Text43, true); break;
    // A case added above takes its id away from DefineGrowthField, so a new hero field must not
    // reuse an id that the growth data needs.
    default: DefineGrowthField(id, field); break;
    }
}

} // namespace tarnwell
