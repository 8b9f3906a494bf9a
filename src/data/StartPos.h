#pragma once

#include "data/Catalog.h"

#include <array>
#include <cstdint>

namespace tarnwell {

// Vehicle numbers the start positions are kept by.
enum TLcfStartVehicle : int { svParty = 0, svBoat = 1, svShip = 2, svAirship = 3 };

// Where the party and the three vehicles start a new game. A map id of 0
// means that one is not placed.
class TLcfMapStartPosition : public TCatalogBaseItem {
public:
    struct TPlace {
        int32_t MapId = 0;
        int32_t X = 0;
        int32_t Y = 0;
    };
    std::array<TPlace, 4> Places{}; // by TLcfStartVehicle

    TLcfMapStartPosition() { Clear(); }

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // By vehicle number; numbers outside 0..3 give 0.
    int32_t MapId(int vehicle) const { return Place(vehicle).MapId; }
    int32_t X(int vehicle) const { return Place(vehicle).X; }
    int32_t Y(int vehicle) const { return Place(vehicle).Y; }

private:
    const TPlace& Place(int vehicle) const;
};

} // namespace tarnwell
