/*
 * Turns the state of the running world into JSON: party, vehicles, events, view and, for generated
 * maps, the tiles. DumpWorld is the entry point and calls one helper for each part, leaving out
 * what the context does not hold. Everything is read through const references, so taking a dump
 * leaves the world as it was.
 */
#include "world/WorldDump.h"

#include "data/LD_Map.h"
#include "world/GameContext.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace tarnwell {

namespace {

nlohmann::json DumpParty(const TLcfgParty& party)
{
    return {
        {"x", party.PosX},
        {"y", party.PosY},
        {"direction", party.Direction},
        {"facing", party.Facing},
        {"moving", party.IsMoving()},
        {"vehicle", party.VehicleType},
        {"aboard", party.Aboard},
        {"flying", party.Flying},
        {"encounterCounter", party.EncounterCounter},
        {"encounterPending", party.EncounterPending},
        {"hidden", party.Hidden},
        {"routeActive", party.RouteActive},
    };
}

nlohmann::json DumpVehicles(const TGameContext& context)
{
    static constexpr const char* Names[] = {"boat", "ship", "airship"};
    // Starts as an object, so a world without vehicles gives {} rather than null. A vehicle the
    // context lacks has no key at all.
    nlohmann::json vehicles = nlohmann::json::object();
    for (int kind = vkBoat; kind <= vkAirship; ++kind)
        if (const TLcfgShip* vehicle = context.Ship(kind))
            vehicles[Names[kind - 1]] = {{"map", vehicle->MapId}, {"x", vehicle->PosX}, {"y", vehicle->PosY}};
    return vehicles;
}

// Events of the game carry pages; a world built without the event layer
// (tests, tools) reports page 0.
int PageOf(const TLcfgCharacter& event)
{
    const auto* item = dynamic_cast<const TLcfgEventItem*>(&event);
    return item ? item->CurrentPageId() : 0;
}

nlohmann::json DumpEvents(const TLcfgMap& map)
{
    // An explicit array, so a map without events gives [] rather than null.
    nlohmann::json events = nlohmann::json::array();
    const TLcfgCharacterList& list = map.Events();
    for (size_t i = 0; i < list.Count(); ++i) {
        const TLcfgCharacter& event = *list.CharacterAt(i);
        events.push_back({
            {"id", event.Id()},
            {"x", event.PosX},
            {"y", event.PosY},
            {"direction", event.Direction},
            {"active", event.Active},
            {"page", PageOf(event)},
        });
    }
    return events;
}

// The layers of a map whose generator makes them anew on every entry, so
// runs can see what it made and compare visits.
nlohmann::json DumpGeneratedLayers(const TLcfgMap& map)
{
    // Both layers are lists of rows, so y is the first index: lower[2][5] is the tile at x 5, y 2.
    nlohmann::json lower = nlohmann::json::array();
    nlohmann::json upper = nlohmann::json::array();
    for (int y = 0; y < map.MapHeight(); ++y) {
        std::vector<int> lowerRow;
        std::vector<int> upperRow;
        for (int x = 0; x < map.MapWidth(); ++x) {
            lowerRow.push_back(map.LowerTileAt(x, y));
            upperRow.push_back(map.UpperTileAt(x, y));
        }
        lower.push_back(lowerRow);
        upper.push_back(upperRow);
    }
    // The JSON library reads a list of pairs that each begin with a string as an object, so this
    // yields the keys lower and upper.
    return {{"lower", lower}, {"upper", upper}};
}

} // namespace

nlohmann::json DumpWorld(const TGameContext& context)
{
    nlohmann::json world = nlohmann::json::object();
    // Without a party the result is an empty object, with no mapId to read.
    if (!context.Party)
        return world;
    const TLcfgParty& party = *context.Party;
    world["mapId"] = party.MapId;
    world["party"] = DumpParty(party);
    world["vehicles"] = DumpVehicles(context);
    // Set before the map is looked at, so the key exists even without a map or at the title. The
    // keys view and generatedLayers, by contrast, may be absent.
    world["events"] = nlohmann::json::array();
    if (context.Map) {
        world["view"] = {{"scrollX", context.Map->ScrollX},
                         {"scrollY", context.Map->ScrollY},
                         {"panX", party.PanX},
                         {"panY", party.PanY},
                         {"cameraFollows", party.CameraFollows}};
        // Back at the title the list still holds the last map's events.
        if (party.MapId != 0)
            world["events"] = DumpEvents(*context.Map);
        // Written only when the map file's Generate is set; the tiles come from the live map, not
        // from the file.
        if (party.MapId != 0 && context.MapFile && context.MapFile->Generate)
            world["generatedLayers"] = DumpGeneratedLayers(*context.Map);
    }
    return world;
}

} // namespace tarnwell
