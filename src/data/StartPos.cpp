/*
 * Ties the stored fields of the start positions to Places and looks them up by vehicle number.
 */
#include "data/StartPos.h"

namespace tarnwell {

void TLcfMapStartPosition::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    TPlace& party = Places[svParty];
    TPlace& boat = Places[svBoat];
    TPlace& ship = Places[svShip];
    TPlace& airship = Places[svAirship];
    // Ids go up by 10 per vehicle in the order of TLcfStartVehicle, with map, X and Y side by
    // side: ship X is 10 * 2 + 2 = 22, which is 0x16.
    switch (id) {
    case 0x01: field.DefineInteger("partyMap", party.MapId, 0); break;
    case 0x02: field.DefineInteger("partyX", party.X, 0); break;
    case 0x03: field.DefineInteger("partyY", party.Y, 0); break;
    case 0x0B: field.DefineInteger("boatMap", boat.MapId, 0); break;
    case 0x0C: field.DefineInteger("boatX", boat.X, 0); break;
    case 0x0D: field.DefineInteger("boatY", boat.Y, 0); break;
    case 0x15: field.DefineInteger("shipMap", ship.MapId, 0); break;
    case 0x16: field.DefineInteger("shipX", ship.X, 0); break;
    case 0x17: field.DefineInteger("shipY", ship.Y, 0); break;
    case 0x1F: field.DefineInteger("airshipMap", airship.MapId, 0); break;
    case 0x20: field.DefineInteger("airshipX", airship.X, 0); break;
    case 0x21: field.DefineInteger("airshipY", airship.Y, 0); break;
    }
}

const TLcfMapStartPosition::TPlace& TLcfMapStartPosition::Place(int vehicle) const
{
    // Static because the method answers a reference, which must outlive the call.
    static const TPlace nowhere;
    return vehicle >= 0 && vehicle < static_cast<int>(Places.size()) ? Places[vehicle] : nowhere;
}

} // namespace tarnwell
