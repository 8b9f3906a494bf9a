#pragma once

#include "data/Catalog.h"

#include <cstdint>

namespace tarnwell {

struct TGameContext;

// A place the party can be sent to by a teleport skill, or (item 0) the
// escape point. The item's id is the destination's map id, 0 for the
// escape point, whose map is then only in Map.
class TLcfgTeleportItem : public TCatalogItem {
public:
    int32_t Map = 0;
    int32_t X = 0;
    int32_t Y = 0;
    bool SwitchOnArrival = false;
    int32_t Switch = 0;

    TLcfgTeleportItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

// The teleport destinations in ascending map id, always after the escape
// point (item 0).
class TLcfgTeleport : public TCatalogList<TLcfgTeleportItem> {
public:
    TLcfgTeleport();

    // The party, the map tree, the switches and the events an entry uses.
    void Attach(TGameContext* context) { Context = context; }

    // Only the escape point, unset.
    void Reset();
    // A stored list without the escape point gets one.
    void LoadFromStream(TStreamReader& stream) override;

    TLcfgTeleportItem& EscapeEntry() const { return *Find(0); }
    // The escape point is index 0, the destinations follow; none past the end.
    TLcfgTeleportItem* EntryAt(size_t index) const { return Items(index); }
    TLcfgTeleportItem* EntryForMap(int map) const { return map > 0 ? Find(map) : nullptr; }
    // A map already in the list gets the new place.
    void AddDestination(int map, int x, int y, bool switchOnArrival, int switchId);
    void RemoveDestination(int map);
    void SetEscape(int map, int x, int y, bool switchOnArrival, int switchId);

    // Sends the party there on foot, facing down (a teleport skill or an
    // escape from the menu).
    void UseEntry(const TLcfgTeleportItem& entry);

private:
    TGameContext* Context = nullptr;
};

} // namespace tarnwell
