// The commands that move the party, the vehicles and the events, start
// forced move routes, pan the camera, and change the map's run-time
// settings.
#include "script/LGD_Scripter.h"

#include "script/EventCode.h"
#include "world/FieldControl.h"
#include "world/GameContext.h"
#include "world/LGD_Character.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"
#include "world/LGD_Teleport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarnwell {

namespace {

// Reading a cell takes every mode but cmVariables as direct, but a placement direction is applied
// just when the mode is exactly cmDirect.
enum TCoordinateMode : int32_t { cmDirect = 0, cmVariables = 1 };
enum TPanMode : int32_t { pmFix = 0, pmRelease = 1, pmPan = 2, pmPanBack = 3 };
enum TTeleportListChange : int32_t { tlAdd = 0, tlRemove = 1 };

// Placement directions of the location commands: 1 up, 2 right, 3 down,
// 4 left; -1 for a value that leaves the direction alone.
int PlacementDirection(int32_t code)
{
    // Codes 1 to 4 become directions 0 to 3, so 3 (down) gives 2. A 0, a 5 or a negative code
    // gives -1, which callers must test before they cast the result to uint8_t.
    return code >= 1 && code <= 4 ? code - 1 : -1;
}

void WaitAtLeastOneFrame(TLcfgScriptState& state, int64_t frames)
{
    // The count arrives in 64 bits and is clamped before it is narrowed, so a large product cannot
    // wrap to a negative wait. Zero and negative counts become one frame.
    state.WaitFrames = static_cast<int32_t>(std::clamp<int64_t>(frames, 1, INT32_MAX));
}

} // namespace

// Tries the line against this group of commands. False means either that the code belongs to
// another group or that the world has no map or party. The handlers dispatched from here
// dereference Game->Map and Game->Party without a test of their own, so the check at the top must
// stay ahead of the switch.
bool TLcfgBaseScripter::MapCommand(const TLcfEventScriptLine& line)
{
    TGameContext& game = *Context.Game;
    if (!game.Map || !game.Party)
        return false; // a world without a map (tools, some tests) skips them
    const TLcfgSystem& system = *game.System;
    switch (line.Code) {
    case ecTeleport: Teleport(line.Param(0), line.Param(1), line.Param(2), line.Param(3)); break;
    case ecMemoriseLocation: MemoriseLocation(line); break;
    case ecRecallLocation:
        // The first three parameters are variable numbers, the counterpart of MemoriseLocation: a
        // line holding 10, 11 and 12 reads the map from variable 10, x from 11 and y from 12. The
        // direction is taken from the line itself.
        Teleport(system.Variable(line.Param(0)), system.Variable(line.Param(1)), system.Variable(line.Param(2)),
                 line.Param(3));
        break;
    case ecBoardOrLeaveVehicle: game.Party->BoardOrLeave(); break;
    case ecSetVehicleLocation: SetVehicleLocation(line); break;
    case ecSetEventLocation: SetEventLocation(line); break;
    case ecSwapEventLocations: SwapEventLocations(line); break;
    // Both queries share one handler, which looks at the line's code again to choose what it reads
    // from the cell.
    case ecGetTerrain:
    case ecGetEventId: QueryCell(line); break;
    case ecPanScreen: PanScreen(line); break;
    // The sense is inverted: parameter 0 hides the party and any other value shows it.
    case ecPartyTransparency: game.Party->SetHidden(line.Param(0) == 0); break;
    case ecFlashSprite: FlashSprite(line); break;
    case ecSetMoveRoute: SetMoveRoute(line); break;
    // Nothing moves here. The flag makes the script wait, and the routes started earlier run on
    // meanwhile.
    case ecProceedWithMovement: State.WaitRoutes = true; break;
    case ecHaltAllMovement: HaltAllMovement(); break;
    case ecChangeChipSet: game.Map->SetChipSet(line.Param(0)); break;
    case ecChangePanorama: ChangePanorama(line); break;
    case ecChangeEncounterRate: game.Map->SetEncounterSteps(line.Param(0)); break;
    case ecSubstituteTile: game.Map->SubstituteTile(line.Param(0), line.Param(1), line.Param(2)); break;
    case ecChangeTeleportList:
    case ecSetEscapeLocation: ChangeTeleportList(line); break;
    default: return false;
    }
    return true;
}

// In variable mode x and y are variable numbers, not coordinates: (1, 5, 6) returns the values of
// variables 5 and 6, while (0, 5, 6) is the cell 5, 6 itself.
std::pair<int32_t, int32_t> TLcfgBaseScripter::CellOperand(int32_t mode, int32_t x, int32_t y) const
{
    if (mode != cmVariables)
        return {x, y};
    const TLcfgSystem& system = *Context.Game->System;
    return {system.Variable(x), system.Variable(y)};
}

// Files the teleport with the field, then carries it out at once unless the interpreter runs in
// parallel. Without a field the command does nothing.
void TLcfgBaseScripter::Teleport(int32_t map, int32_t x, int32_t y, int32_t direction)
{
    TGameContext& game = *Context.Game;
    if (!game.Field)
        return;
    game.Field->RequestTeleport(map, x, y, direction);
    // A parallel script's teleport waits for the end of the field's frame,
    // which drops the script together with its event's map.
    if (RunsInParallel())
        return;
    // The map id is taken before the teleport so that a move within the same map can be told
    // apart. In that case the events still exist and the frames keep their EventId; after a real
    // change of map every frame on the stack loses it, callers included.
    const int32_t before = game.Party->MapId;
    game.Field->ExecuteTeleport();
    if (game.Party->MapId == before)
        return;
    // The script goes on, but no longer belongs to an event of the new map.
    for (size_t i = 0; i < State.Stack.Count(); ++i)
        State.Stack.Items(i)->EventId = 0;
}

void TLcfgBaseScripter::MemoriseLocation(const TLcfEventScriptLine& line)
{
    TGameContext& game = *Context.Game;
    const TLcfgParty& party = *game.Party;
    // All three variables are written before the one refresh, so pages are not re-evaluated on a
    // half-stored location.
    game.System->SetVariable(line.Param(0), party.MapId);
    game.System->SetVariable(line.Param(1), party.PosX);
    game.System->SetVariable(line.Param(2), party.PosY);
    RefreshPages();
}

void TLcfgBaseScripter::SetVehicleLocation(const TLcfEventScriptLine& line)
{
    TGameContext& game = *Context.Game;
    // The parameter counts vehicles from zero and is shifted onto the vehicle constants, so 0 is
    // vkBoat. A negative one is refused before the lookup, as the shifted value could otherwise
    // name something else.
    const int kind = line.Param(0) + vkBoat;
    TLcfgShip* vehicle = line.Param(0) >= 0 ? game.Ship(kind) : nullptr;
    if (!vehicle)
        return;
    const int32_t mode = line.Param(1);
    const TLcfgSystem& system = *game.System;
    // The map follows the same mode as the cell: in variable mode parameter 2 is the number of the
    // variable that holds the map id.
    const int32_t map = mode == cmVariables ? system.Variable(line.Param(2)) : line.Param(2);
    const auto [x, y] = CellOperand(mode, line.Param(3), line.Param(4));
    TLcfgParty& party = *game.Party;
    // A vehicle the party is in carries the party: the party moves, and the
    // vehicle with it.
    TLcfgCharacter& placed = party.Aboard && party.VehicleType == kind ? static_cast<TLcfgCharacter&>(party)
                                                                       : static_cast<TLcfgCharacter&>(*vehicle);
    placed.SetPosition(map, x, y);
    // A direction is read only from a direct placement whose line has the sixth parameter. A
    // shorter line or a placement by variables leaves the direction as it was.
    if (mode != cmDirect || line.ParamCount() < 6)
        return;
    if (const int direction = PlacementDirection(line.Param(5)); direction >= 0) {
        placed.Direction = static_cast<uint8_t>(direction);
        placed.UpdateFacing();
    }
}

void TLcfgBaseScripter::SetEventLocation(const TLcfEventScriptLine& line)
{
    TLcfgCharacter& event = ResolveCharacter(line.Param(0));
    const int32_t mode = line.Param(1);
    const auto [x, y] = CellOperand(mode, line.Param(2), line.Param(3));
    event.SetPosition(0, x, y);
    // Without the vehicle command's map parameter everything sits one place earlier, so the
    // direction is parameter 4 and needs a count of at least 5.
    if (mode != cmDirect || line.ParamCount() < 5)
        return;
    if (const int direction = PlacementDirection(line.Param(4)); direction >= 0)
        event.Direction = static_cast<uint8_t>(direction);
}

void TLcfgBaseScripter::SwapEventLocations(const TLcfEventScriptLine& line)
{
    TLcfgCharacter& first = ResolveCharacter(line.Param(0));
    TLcfgCharacter& second = ResolveCharacter(line.Param(1));
    // The first character's cell is saved before it moves. Read afterwards, it would already be
    // the second one's cell: with the two at (3, 4) and (8, 2), both would end at (8, 2).
    const int32_t x = first.PosX;
    const int32_t y = first.PosY;
    first.SetPosition(0, second.PosX, second.PosY);
    second.SetPosition(0, x, y);
}

void TLcfgBaseScripter::QueryCell(const TLcfEventScriptLine& line)
{
    const TGameContext& game = *Context.Game;
    const TLcfgMap& map = *game.Map;
    const auto [x, y] = CellOperand(line.Param(0), line.Param(1), line.Param(2));
    // Terrain is found in two steps, from the cell to its lower tile and from the tile to its
    // terrain. The other command stores the id of the event at that cell. Either result goes to
    // the variable named by parameter 3.
    const int32_t value = line.Code == ecGetTerrain ? map.TerrainOfTile(map.LowerTileAt(x, y)) : map.EventIdAt(x, y);
    game.System->SetVariable(line.Param(3), value);
    RefreshPages();
}

void TLcfgBaseScripter::PanScreen(const TLcfEventScriptLine& line)
{
    TLcfgParty& party = *Context.Game->Party;
    // Fixing and releasing the camera return at once, as does an unknown operation, so the wait
    // parameter counts only for the two operations that start a pan.
    switch (line.Param(0)) {
    case pmFix: party.CameraFollows = false; return;
    case pmRelease: party.CameraFollows = true; return;
    case pmPan: party.PanScreen(line.Param(1), line.Param(2), line.Param(3)); break;
    // Panning back needs no direction or distance, but its remaining argument keeps the same place
    // as in a pan, parameter 3.
    case pmPanBack: party.ResetPan(line.Param(3)); break;
    default: return;
    }
    // A pan that has nowhere to go leaves nothing to wait for.
    if (line.Param(4) != 0)
        State.WaitFrames = party.PanFramesLeft();
}

void TLcfgBaseScripter::FlashSprite(const TLcfEventScriptLine& line)
{
    TLcfgCharacter& character = ResolveCharacter(line.Param(0));
    // The parameter counts units of six frames, so 5 gives 30. The product is made in 64 bits
    // because 400000000 units would already exceed an int32_t.
    const int64_t frames = int64_t{line.Param(5)} * 6;
    const int clamped = static_cast<int>(std::clamp<int64_t>(frames, 0, INT32_MAX));
    character.FlashSprite(line.Param(1), line.Param(2), line.Param(3), line.Param(4), clamped);
    // The wait uses the unclamped count with its own lower bound: a duration of 0 flashes for 0
    // frames but still waits for one.
    if (line.Param(6) != 0)
        WaitAtLeastOneFrame(State, frames);
}

void TLcfgBaseScripter::SetMoveRoute(const TLcfEventScriptLine& line)
{
    TGameContext& game = *Context.Game;
    TLcfgCharacter* character = &ResolveCharacter(line.Param(0));
    TLcfgParty& party = *game.Party;
    // A route for the vehicle the party is riding goes to the party instead, the same redirection
    // as in SetVehicleLocation.
    if (party.Aboard && character == party.Vehicle())
        character = &party;
    std::vector<uint8_t> bytes;
    // Parameters 0 to 3 are the character, the frequency, the repeat flag and the skip flag. From
    // 4 on, each parameter carries one byte of the encoded route, which SetRoute turns into steps.
    // A line with no such parameters hands over an empty route.
    for (size_t i = 4; i < line.ParamCount(); ++i)
        bytes.push_back(static_cast<uint8_t>(line.Param(i)));
    TLcfMoveRoute route;
    route.Repeat = line.Param(2) != 0;
    route.SkipImpossible = line.Param(3) != 0;
    route.SetRoute(bytes.data(), bytes.size());
    character->StartRoute(route, std::clamp(line.Param(1), 1, 8));
}

void TLcfgBaseScripter::HaltAllMovement()
{
    const TLcfgMap& map = *Context.Game->Map;
    // Ends the route of each character the map counts, without asking whether it has one.
    for (int i = 0; i < map.CharacterCount(); ++i)
        map.CharacterAt(i)->EndRoute();
}

void TLcfgBaseScripter::ChangeTeleportList(const TLcfEventScriptLine& line)
{
    TLcfgTeleport* list = Context.Game->Teleports;
    if (!list)
        return;
    // The escape point has no operation parameter, so its fields start at 0. The destination list
    // spends parameter 0 on add or remove, which moves the same kind of fields up by one.
    if (line.Code == ecSetEscapeLocation) {
        list->SetEscape(line.Param(0), line.Param(1), line.Param(2), line.Param(3) != 0, line.Param(4));
        return;
    }
    switch (line.Param(0)) {
    case tlAdd:
        list->AddDestination(line.Param(1), line.Param(2), line.Param(3), line.Param(4) != 0, line.Param(5));
        break;
    case tlRemove: list->RemoveDestination(line.Param(1)); break;
    default: break;
    }
}

void TLcfgBaseScripter::ChangePanorama(const TLcfEventScriptLine& line)
{
    TLcfgMap& map = *Context.Game->Map;
    // The six settings first: a changed name then applies them all.
    map.PanoramaHorizontalScroll = line.Param(0) != 0;
    map.PanoramaVerticalScroll = line.Param(1) != 0;
    map.PanoramaHorizontalAutoScroll = line.Param(2) != 0;
    map.PanoramaHorizontalSpeed = line.Param(3);
    map.PanoramaVerticalAutoScroll = line.Param(4) != 0;
    map.PanoramaVerticalSpeed = line.Param(5);
    map.SetPanoramaName(line.Text);
}

} // namespace tarnwell
