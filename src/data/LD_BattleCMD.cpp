/*
 * Ties a battle command's chunk ids to its name and type; the default type 0 is bcAttack.
 */
#include "data/LD_BattleCMD.h"

namespace tarnwell {

void TLcfBattleCMDItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, false); break;
    case 0x02: field.DefineInteger("type", Type, 0); break;
    }
}

} // namespace tarnwell
