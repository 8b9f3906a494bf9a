/*
 * Ties the chunk ids of a weapon animation to its name, its picture and the strip row within it.
 */
#include "data/LD_BattleWeapon.h"

namespace tarnwell {

void TLcfCBAWeaponItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("picture", Picture, true); break;
    case 0x03: field.DefineInteger("row", Row, 0); break;
    }
}

} // namespace tarnwell
