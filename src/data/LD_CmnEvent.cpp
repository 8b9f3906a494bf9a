/*
 * Ties the chunk ids of a common event to its members, leaving the script to the base class.
 */
#include "data/LD_CmnEvent.h"

namespace tarnwell {

void TLcfCommonEventItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x0B: field.DefineBlock<uint8_t>("trigger", Trigger, 5); break;
    case 0x0C: field.DefineFlag("switchCondition", SwitchCondition, false); break;
    case 0x0D: field.DefineInteger("switch", Switch, 1); break;
    // Only the chunk ids of the script pair are chosen here; map event pages use 0x33 and 0x34 for
    // the same two calls.
    case 0x15: DefineScriptSize(field); break;
    case 0x16: DefineScriptBytes(field); break;
    }
}

} // namespace tarnwell
