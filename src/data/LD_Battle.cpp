/*
 * Ties the chunk ids of the battle settings to their members and defaults; an id without a case
 * defines nothing.
 */
#include "data/LD_Battle.h"

namespace tarnwell {

void TLcfBattle::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x02: field.DefineInteger("autoPlacement", AutoPlacement, 0); break;
    // Both chunks hold the one value; the later one read wins.
    case 0x04: field.DefineInteger("defeatContinues04", DefeatContinues, 0); break;
    case 0x06: field.DefineInteger("value06", Value06, 0); break;
    case 0x07: field.DefineInteger("layout", Layout, 0); break;
    // Defaults to true, though the header initialises the member to false.
    case 0x09: field.DefineFlag("flag09", Flag09, true); break;
    // The command table is nested as a list, whose items describe their own chunk ids in
    // TLcfBattleCMDItem.
    case 0x0A: field.DefineList("commands", Commands); break;
    // Shares its storage with chunk 0x04 but has a field name of its own, which keeps the two
    // definitions apart.
    case 0x0F: field.DefineInteger("defeatContinues", DefeatContinues, 0); break;
    case 0x10: field.DefineInteger("defeatCommonEvent", DefeatCommonEvent, 1); break;
    case 0x14: field.DefineInteger("windowStyle", WindowStyle, 0); break;
    case 0x18: field.DefineFlag("transparentWindows", TransparentWindows, false); break;
    case 0x19: field.DefineFlag("teleportAfterDefeat", TeleportAfterDefeat, false); break;
    case 0x1A: field.DefineInteger("defeatMap", DefeatMap, 1); break;
    case 0x1B: field.DefineInteger("defeatX", DefeatX, 0); break;
    case 0x1C: field.DefineInteger("defeatY", DefeatY, 0); break;
    case 0x1D: field.DefineInteger("defeatDirection", DefeatDirection, 0); break;
    }
}

} // namespace tarnwell
