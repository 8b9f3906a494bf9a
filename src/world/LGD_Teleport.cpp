/*
 * Keeps the places the party can be sent to, keyed by map id, and carries out the move itself. Id
 * 0 is reserved for the escape point and is put back after each clear or load, because EscapeEntry
 * dereferences its lookup without a test. UseEntry drives party, switch and map in that order and
 * needs Attach to have been called first.
 */
#include "world/LGD_Teleport.h"

#include "data/LD_MapTree.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"

namespace tarnwell {

namespace {

void SetPlace(TLcfgTeleportItem& item, int map, int x, int y, bool switchOnArrival, int switchId)
{
    item.Map = map;
    item.X = x;
    item.Y = y;
    item.SwitchOnArrival = switchOnArrival;
    item.Switch = switchId;
}

} // namespace

void TLcfgTeleportItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineInteger("map", Map, 0); break;
    case 0x02: field.DefineInteger("x", X, 0); break;
    case 0x03: field.DefineInteger("y", Y, 0); break;
    case 0x04: field.DefineFlag("switchOnArrival", SwitchOnArrival, false); break;
    case 0x05: field.DefineInteger("switch", Switch, 0); break;
    default: break;
    }
}

TLcfgTeleport::TLcfgTeleport() : TCatalogList("Event script referenced a teleport destination that does not exist.")
{
    Reset();
}

void TLcfgTeleport::Reset()
{
    Clear();
    Add(0);
}

void TLcfgTeleport::LoadFromStream(TStreamReader& stream)
{
    TCatalogList::LoadFromStream(stream);
    // Ids below 0 name no map and would stand before the escape point.
    while (Count() > 0 && Items(0)->Id() < 0)
        Remove(Items(0)->Id());
    // Follows the removal of negative ids, so the escape point ends up as index 0, where EntryAt
    // expects it.
    Add(0);
}

void TLcfgTeleport::AddDestination(int map, int x, int y, bool switchOnArrival, int switchId)
{
    // A map of 0 would reach the escape point's item and overwrite it; SetEscape is the way to
    // change that one.
    if (map <= 0)
        return;
    SetPlace(Add(map), map, x, y, switchOnArrival, switchId);
}

void TLcfgTeleport::RemoveDestination(int map)
{
    if (map > 0)
        Remove(map);
}

void TLcfgTeleport::SetEscape(int map, int x, int y, bool switchOnArrival, int switchId)
{
    SetPlace(EscapeEntry(), map, x, y, switchOnArrival, switchId);
}

void TLcfgTeleport::UseEntry(const TLcfgTeleportItem& entry)
{
    // Taken first: what the arrival runs may change the entry.
    const int x = entry.X;
    const int y = entry.Y;
    const bool switchOnArrival = entry.SwitchOnArrival;
    const int switchId = entry.Switch;
    int map = entry.Map;
    // A destination that names an area is replaced by the area's parent, one level up. An id the
    // tree does not hold is used as it is.
    if (Context->MapTree)
        if (const TLcfMapTreeItem* node = Context->MapTree->Nodes.Find(map); node && node->NodeType == ntArea)
            map = node->Parent;
    TLcfgParty& party = *Context->Party;
    party.ForceLeaveVehicle();
    party.SetPosition(map, x, y);
    party.Direction = party.Facing = drDown;
    if (switchOnArrival)
        Context->System->SetSwitch(switchId, 1);
    // Comes last, so pages are refreshed with the party in its new place and the switch already
    // set.
    Context->Map->RefreshPages();
}

} // namespace tarnwell
