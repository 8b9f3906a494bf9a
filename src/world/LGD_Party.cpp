/*
 * Moves the party over the map and turns its steps and keys into touched events, encounters,
 * vehicle rides and camera movement. UpdateSelfMovement decides what a frame may do, in a fixed
 * order: airship, route, interpreter, encounter, menu, events, keys. Advance moves the view along
 * and touches events when a step ends; Update completes boarding and leaving, and glides the
 * camera pan. Boarding a vessel takes a step, so VehicleType is set before Aboard, while the
 * airship is boarded on the spot. SetPosition places the party and, on another map, loads that map
 * and its inherited settings.
 */
#include "world/LGD_Party.h"

#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "media/MultiInput.h"
#include "world/FieldControl.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Panorama.h"
#include "world/LGD_Screen.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"
#include "world/PartyMembers.h"

#include <algorithm>
#include <cstdlib>

namespace tarnwell {

namespace {

// The side of the party's own cell it leaves by when walking in a direction.
int SideOfDirection(int direction)
{
    switch (direction) {
    case drUp: return sdUpper;
    case drRight: return sdRight;
    case drDown: return sdLower;
    default: return sdLeft;
    }
}

// Rounds up for values of 0 or more: a distance of 100 at 16 a frame takes 7 frames.
int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

} // namespace

void TLcfgParty::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x65: field.DefineFlag("boarding", Boarding, false); break;
    case 0x66: field.DefineFlag("aboard", Aboard, false); break;
    case 0x67: field.DefineInteger("vehicleType", VehicleType, vkNone); break;
    case 0x68: field.DefineFlag("leaving", Leaving, false); break;
    case 0x69: field.DefineInteger("walkSpeed", WalkSpeed, 4); break;
    case 0x6C: field.DefineFlag("menuRequested", MenuRequested, false); break;
    case 0x6F: field.DefineFlag("cameraFollows", CameraFollows, true); break;
    case 0x70: field.DefineInteger("panX", PanX, CentredPanX); break;
    case 0x71: field.DefineInteger("panY", PanY, CentredPanY); break;
    case 0x72: field.DefineInteger("panTargetX", PanTargetX, CentredPanX); break;
    case 0x73: field.DefineInteger("panTargetY", PanTargetY, CentredPanY); break;
    case 0x79: field.DefineInteger("panSpeed", PanSpeed, 16); break;
    case 0x7C: field.DefineInteger("encounterCounter", EncounterCounter, 0); break;
    case 0x7D: field.DefineFlag("encounterPending", EncounterPending, false); break;
    case 0x83: field.DefineInteger("mapSaveCount", MapSaveCount, 0); break;
    case 0x84: field.DefineInteger("databaseSaveCount", DatabaseSaveCount, 0); break;
    // Ids not handled here go to TLcfgCharacter, so a new party id must not be one that it uses.
    default: TLcfgCharacter::DefineField(id, field, reading); break;
    }
}

void TLcfgParty::Clear()
{
    TLcfgCharacter::Clear();
    // Set after the base Clear, so that the party's 4 stands whatever the base sets.
    Speed = 4;
}

void TLcfgParty::SaveToStream(TStreamWriter& stream) const
{
    // On loading, the events and interpreters use these to tell whether the
    // project's data changed since the game was saved.
    if (Context && Context->MapFile)
        MapSaveCount = Context->MapFile->SaveCount;
    if (Context && Context->DataBase)
        DatabaseSaveCount = Context->DataBase->System.SaveCount;
    TLcfgCharacter::SaveToStream(stream);
}

void TLcfgParty::LoadFromStream(TStreamReader& stream)
{
    // LoadMap reads MapId and the position, so the party's record has to be in place first.
    TLcfgCharacter::LoadFromStream(stream);
    // Outside a running game (a save read on its own) there is no map to enter.
    if (Context && Context->Map)
        Context->Map->LoadMap(true);
}

TLcfgShip* TLcfgParty::Vehicle() const
{
    // VehicleType is set as soon as boarding starts but Aboard when the step ends, so a vehicle
    // here does not mean the party is riding it. The result has to be tested for null.
    return Context->Ship(VehicleType);
}

// ----- character overrides -----

bool TLcfgParty::CollidesWith(const TLcfgCharacter& other, bool tileBlocks) const
{
    // The airship never stands in the party's way.
    if (&other == Context->Ship(vkAirship))
        return false;
    return TLcfgCharacter::CollidesWith(other, tileBlocks);
}

bool TLcfgParty::CanMove(int fromX, int fromY, int toX, int toY)
{
    // While riding, the vehicle's rules decide where the party can go. During boarding Aboard is
    // still false and the walking rules hold.
    if (Aboard)
        if (TLcfgShip* vehicle = Vehicle())
            return vehicle->CanMove(fromX, fromY, toX, toY);
    return TLcfgCharacter::CanMove(fromX, fromY, toX, toY);
}

void TLcfgParty::Move(int direction)
{
    const bool standing = Remaining == 0;
    TLcfgCharacter::Move(direction);
    // Terrain acts once per step: a call in mid-step, or a move that leaves Remaining at 0, brings
    // no effect. The airship passes over it.
    if (standing && Remaining > 0 && VehicleType != vkAirship)
        ApplyTerrainEffects();
}

void TLcfgParty::ApplyTerrainEffects()
{
    const TLcfGroundItem* terrain = Context->DataBase->Grounds.Find(TerrainUnder());
    if (!terrain)
        return;
    int damaged = 0;
    if (terrain->Damage != 0 && Context->Members)
        damaged = Context->Members->ApplyTerrainDamage(terrain->Damage);
    // The result of ApplyTerrainDamage serves as a count of flashes, and also decides whether a
    // sound tied to damage plays.
    if (Context->Screen)
        for (int i = 0; i < damaged; ++i)
            Context->Screen->FlashScreen(31, 10, 10, 20, 6, fmOnce);
    if (!terrain->StepSound.IsOff() && (!terrain->SoundOnlyOnDamage || damaged > 0))
        Context->System->PlaySound(terrain->StepSound);
}

void TLcfgParty::Advance(int amount)
{
    const bool jumping = Jumping;
    TLcfgCharacter::Advance(amount);
    // The jump state of the step just taken, so the view still follows the
    // jump on its last frame.
    FollowWithCamera(amount, jumping);
    // With the step over and no route in charge, events on the reached cell start, those for party
    // touch before those for event touch.
    if (!RouteActive && Remaining == 0) {
        TouchEventsHere(trPartyTouch, false);
        TouchEventsHere(trEventTouch, false);
    }
}

void TLcfgParty::UpdateSelfMovement()
{
    TLcfgSystem& system = *Context->System;
    // A climbing or sinking airship takes the whole frame, and neither route nor keys are looked
    // at.
    if (UpdateAirship())
        return;
    RunRoute(Route, RouteIndex, true);
    // A running map interpreter also drops a menu request, so the menu does not pop up once the
    // event ends.
    if (Context->MapInterpreterRunning()) {
        MenuRequested = false;
        return;
    }
    if (Paused || RouteActive || Context->MessageShowing())
        return;
    // StartEncounter may find no fitting troop. The scene then is not a battle, and the frame goes
    // on to events and keys.
    if (EncounterPending) {
        MenuRequested = false;
        StartEncounter();
        if (system.SceneNumber == snBattle)
            return;
    }
    if (MenuRequested) {
        MenuRequested = false;
        system.SceneNumber = snMenu;
        ResetAnimation();
        system.PlaySound(system.SystemSound(ssDecision));
        return;
    }
    TouchEventsHere(trEventTouch, false);
    if (Context->CommonEventAutorunReady())
        return;
    TLcfgCharacterList& events = Context->Map->Events();
    // An event waiting to start holds the party still, so a key cannot walk it away first.
    for (size_t i = 0; i < events.Count(); ++i)
        if (events.CharacterAt(i)->StartRequested())
            return;

    const TMultiInput* input = Context->Input;
    const bool ctrlThrough = Context->TestPlay && input && input->Pressed(ibCtrl);
    // Through is changed for this one move and put back below, so walking through walls with Ctrl
    // in test play does not outlast the key.
    Through = RouteThrough || ctrlThrough;
    const int dir4 = input ? input->Dir4() : 0;
    switch (dir4) {
    case 2: Move(drDown); break;
    case 4: Move(drLeft); break;
    case 6: Move(drRight); break;
    case 8: Move(drUp); break;
    default: break;
    }
    Through = RouteThrough;
    // A step has begun: it counts for the members and for encounters, and the decision key is not
    // looked at.
    if (Remaining > 0) {
        if (Context->Members)
            Context->Members->Stepped();
        CountEncounter();
        return;
    }
    // A direction was held but no step began, so touch events on the cell ahead get their chance.
    if (dir4 != 0) {
        TouchEventsAhead(trPartyTouch, false);
        TouchEventsAhead(trEventTouch, false);
    }
    // Vehicles come first: when BoardOrLeave uses the key, no event gets it. Otherwise touch
    // events ahead answer the key too, before the action-key events here and ahead.
    if (input && input->Triggered(ibDecision) && !BoardOrLeave()) {
        TouchEventsAhead(trPartyTouch, true);
        TouchEventsAhead(trEventTouch, true);
        TouchEventsHere(trActionKey, true);
        TouchEventsAhead(trActionKey, true);
    }
}

void TLcfgParty::SetSprite(const std::string& name, int index)
{
    if (Aboard)
        if (TLcfgShip* vehicle = Vehicle()) {
            // Calls TLcfgCharacter's version directly, past any override in TLcfgShip.
            vehicle->TLcfgCharacter::SetSprite(name, index);
            return;
        }
    TLcfgCharacter::SetSprite(name, index);
}

void TLcfgParty::SetPosition(int map, int x, int y)
{
    // Kept before the base call overwrites MapId, as the comparison below needs it.
    const int oldMap = MapId;
    TLcfgCharacter::SetPosition(map, x, y);
    EncounterCounter = 0;
    MenuRequested = false;
    if (TLcfgShip* vehicle = Vehicle())
        vehicle->SetPosition(map, x, y);
    TLcfgMap& state = *Context->Map;
    if (map == oldMap) {
        // The pan is kept on the same map, while LoadMap centres it on a new one.
        state.SetScrollX(x * 256 - PanX);
        state.SetScrollY(y * 256 - PanY);
        // The view jumped without scrolling: a panorama that does not
        // scroll takes its place for the new view.
        if (Context->Panorama)
            Context->Panorama->ApplyFixedPosition();
    } else {
        ResetAnimation();
        // Reads the MapId and position set above, so the base call has to come first.
        state.LoadMap(true);
        InheritMapSettings();
    }
    RefreshSprite();
}

void TLcfgParty::InheritMapSettings()
{
    const TLcfMapTree* tree = Context->MapTree;
    if (!tree)
        return;
    TLcfgSystem& system = *Context->System;
    // Aboard, the vehicle's music goes on, and the map's is stored as the one to play on leaving.
    if (const TLcfMapTreeItem* node = tree->MusicNode(MapId); node && node->MusicMode == mmPlay) {
        if (Aboard)
            system.VehicleReturnMusic = node->Music;
        else
            system.PlayMusic(node->Music, false);
    }
    auto permission = [&](TLcfTreeSetting setting, bool& flag) {
        // A result of inParent means the tree gave no answer, and the flag keeps its value.
        const uint8_t value = tree->InheritedSetting(MapId, setting);
        if (value != inParent)
            flag = value == inAllowed;
    };
    permission(TLcfTreeSetting::Teleport, system.TeleportAllowed);
    permission(TLcfTreeSetting::Escape, system.EscapeAllowed);
    permission(TLcfTreeSetting::Save, system.SaveAllowed);
    // The backdrop needs the deciding node's picture, so walk the tree here.
    for (const TLcfMapTreeItem* node = tree->Nodes.Find(MapId); node && node->Id() != 0;
         node = node->Parent != node->Id() ? tree->Nodes.Find(node->Parent) : nullptr) {
        // Climbs from the map through its parents until a node decides. Id 0 ends the walk, as
        // does a node that is its own parent. If none decides, the former backdrop stays.
        if (node->BackdropMode == bmParent)
            continue;
        system.MapBattleBackdrop = node->BackdropMode == bmPicture ? node->Backdrop : std::string();
        system.MapBattleTerrain = 0;
        break;
    }
}

void TLcfgParty::Update()
{
    TLcfgCharacter::Update();
    // Boarding ends with the step onto the vessel. From here Aboard hands the movement checks to
    // the vehicle, and its speed replaces the walking speed that BoardVessel saved.
    if (Boarding && Remaining == 0) {
        Boarding = false;
        Aboard = true;
        Facing = drLeft;
        if (TLcfgShip* vehicle = Vehicle())
            Speed = vehicle->Speed;
    }
    if (Leaving && Remaining == 0)
        Leaving = false;
    // Comes after the base update, so the vehicle follows the party's place in this frame.
    if (Aboard)
        if (TLcfgShip* vehicle = Vehicle())
            vehicle->FollowParty(*this);
    PanStep();
    // The key leaves just a request; UpdateSelfMovement later opens the menu or drops it.
    if (Context->Input && Context->Input->Triggered(ibCancel) && Context->System->MenuAllowed &&
        !Context->MessageShowing() && !Context->MapInterpreterRunning())
        MenuRequested = true;
}

void TLcfgParty::Draw(TAuroraBoard& board)
{
    if (Aboard || Hidden)
        return;
    TLcfgCharacter::Draw(board);
}

// ----- sprite -----

void TLcfgParty::ResetAnimation()
{
    Pattern = 1;
    AnimCount = 0;
}

void TLcfgParty::RefreshSprite()
{
    const TPartyMembers* members = Context->Members;
    if (!members || members->Size() == 0) {
        SpriteName.clear();
        SpriteIndex = 0;
        Transparency = 0;
        return;
    }
    const TMemberSprite sprite = members->FirstMemberSprite();
    // LoadMap keeps the sheets of the map's events and may evict others, so the party's own is
    // acquired again here.
    if (!sprite.Name.empty())
        Context->Map->CharSetGraphic().Acquire(sprite.Name);
    SpriteName = sprite.Name;
    SpriteIndex = sprite.Index;
    Transparency = sprite.Transparency;
}

// ----- events -----

bool TLcfgParty::StartTouched(TLcfgCharacter& event, bool byActionKey)
{
    // Start can have no effect, so StartRequested is read back. An event that does start cancels a
    // pending encounter.
    event.Start();
    if (!event.StartRequested())
        return false;
    event.SetStartedByActionKey(byActionKey);
    EncounterPending = false;
    return true;
}

bool TLcfgParty::TouchEventsHere(int trigger, bool byActionKey)
{
    if (VehicleType == vkAirship)
        return false;
    bool started = false;
    TLcfgCharacterList& events = Context->Map->Events();
    for (size_t i = 0; i < events.Count(); ++i) {
        TLcfgCharacter& event = *events.CharacterAt(i);
        // Events on the party's own layer are left to TouchEventsAhead. The |= runs StartTouched
        // for all matches, not just the first.
        if (event.Active && event.HasPage() && event.Trigger() == trigger && event.PosX == PosX && event.PosY == PosY &&
            event.Layer != clSame)
            started |= StartTouched(event, byActionKey);
    }
    return started;
}

bool TLcfgParty::TouchEventsAhead(int trigger, bool byActionKey)
{
    if (VehicleType == vkAirship)
        return false;
    const TLcfgMap& map = *Context->Map;
    TLcfgCharacterList& events = map.Events();
    int x = PosX;
    int y = PosY;
    // A counter tile lets the action key reach across it, up to four cells.
    for (int cells = 0; cells < 4; ++cells) {
        x = map.WrapX(x + DirectionDX(Direction));
        y = map.WrapY(y + DirectionDY(Direction));
        bool started = false;
        for (size_t i = 0; i < events.Count(); ++i) {
            TLcfgCharacter& event = *events.CharacterAt(i);
            if (event.Active && event.HasPage() && event.Trigger() == trigger && event.PosX == x && event.PosY == y &&
                event.Layer == clSame)
                started |= StartTouched(event, byActionKey);
        }
        if (started)
            return true;
        // With counters at x 6 and 7, a party at 5 facing right looks at 6, 7 and 8. Other
        // triggers stop after the first cell.
        if (trigger != trActionKey || (map.UpperPassage(map.UpperTileAt(x, y)) & pbCounter) == 0)
            return false;
    }
    return false;
}

// ----- encounters -----

void TLcfgParty::CountEncounter()
{
    const bool ctrlHeld = Context->TestPlay && Context->Input && Context->Input->Pressed(ibCtrl);
    const int steps = Context->Map->GetEncounterSteps();
    if (ctrlHeld || Flying || steps <= 0)
        return;
    const TLcfGroundItem* terrain = Context->DataBase->Grounds.Find(TerrainUnder());
    const int percent = terrain ? terrain->EncounterRate : 0;
    // The counter grows by the terrain's percentage, so a step on 100 adds 100. With 25 encounter
    // steps the limits are 500, 1250, 2500 and 5000: the first four such steps use factor 0.5, and
    // the fifth, at 500, uses 1 / 1.5.
    EncounterCounter += percent;
    const int64_t counter = EncounterCounter;
    double factor = 1.5;
    if (counter < 20LL * steps)
        factor = 0.5;
    else if (counter < 50LL * steps)
        factor = 1 / 1.5;
    else if (counter < 100LL * steps)
        factor = 1 / 1.2;
    else if (counter < 200LL * steps)
        factor = 1.2;
    // 100 percent, factor 0.5 and 25 steps give 0.02, so 20 draws in 1000 start a battle. Terrain
    // at 0 percent never does.
    const double chance = percent * factor / steps / 100;
    if (chance * 1000 > Context->Random->Next(1000)) {
        EncounterCounter = 0;
        EncounterPending = true;
    }
}

void TLcfgParty::StartEncounter()
{
    EncounterPending = false;
    if (!Context->MapTree)
        return;
    const TLcfDataBase& database = *Context->DataBase;
    const int terrainId = TerrainUnder();
    std::vector<int32_t> troops;
    // The troops of this spot are narrowed to those met on its terrain. An empty result means no
    // battle, and the pending flag is already spent.
    for (const int32_t troop : Context->MapTree->EncounterTroops(MapId, PosX, PosY))
        if (const auto* group = database.MonGroups.Find(troop); group && group->MetOnTerrain(terrainId))
            troops.push_back(troop);
    if (troops.empty())
        return;
    TBattleSetup setup;
    setup.TroopId = troops[Context->Random->Next(static_cast<int>(troops.size()))];
    const TLcfgSystem& system = *Context->System;
    // A backdrop from the map tree wins over the terrain's own.
    if (!system.MapBattleBackdrop.empty()) {
        setup.Backdrop = system.MapBattleBackdrop;
        setup.TerrainId = system.MapBattleTerrain;
    } else if (const TLcfGroundItem* terrain = database.Grounds.Find(terrainId)) {
        setup.Backdrop = terrain->Backdrop;
        setup.TerrainId = terrainId;
    }
    setup.FirstStrike = Context->Random->Next(32) == 0;
    Context->System->Battle = setup;
    if (Context->Field)
        Context->Field->EnterBattle();
}

// ----- vehicles -----

void TLcfgParty::PlayVehicleMusic(int kind)
{
    TLcfgSystem& system = *Context->System;
    // Saved before the switch, or the vehicle's own music would come back after leaving.
    system.VehicleReturnMusic = system.CurrentMusic;
    const TSystemMusic slot = kind == vkBoat ? smBoat : kind == vkShip ? smShip : smAirship;
    system.PlayMusic(system.Music(slot), false);
}

void TLcfgParty::PlayReturnMusic()
{
    TLcfMusic music = Context->System->VehicleReturnMusic;
    // A copy is changed, so the stored music keeps its fade-in.
    music.FadeIn = 0;
    Context->System->PlayMusic(music, false);
}

void TLcfgParty::SetOnFoot(TLcfgShip& vehicle)
{
    // Serves where the party gets off on the spot, and expects WalkSpeed to have been saved at
    // boarding. LeaveVessel takes a step ashore and does its own resets.
    Aboard = false;
    VehicleType = vkNone;
    Speed = WalkSpeed;
    Flying = false;
    vehicle.Flying = false;
    vehicle.Direction = vehicle.Facing = drLeft;
    PlayReturnMusic();
}

bool TLcfgParty::BoardOrLeave()
{
    if (Aboard && VehicleType == vkAirship) {
        TLcfgShip& airship = *Context->Ship(vkAirship);
        // The key is refused while the airship climbs or sinks. The 256 set below is counted down
        // by UpdateAirship, which lands the party at 0.
        if (airship.Ascent > 0 || airship.Descent > 0)
            return false;
        Facing = drLeft;
        airship.Descent = 256;
        return true;
    }
    if (Aboard)
        return LeaveVessel();
    TLcfgShip* airship = Context->Ship(vkAirship);
    if (airship && airship->OnPartyMap() && airship->PosX == PosX && airship->PosY == PosY && Remaining == 0 &&
        airship->Remaining == 0) {
        BoardAirship(*airship);
        return true;
    }
    return BoardVessel();
}

bool TLcfgParty::LeaveVessel()
{
    // Directions from 4 up are not among the four sides of a cell, so Facing serves instead.
    const int direction = Direction < 4 ? Direction : Facing;
    const TLcfgMap& map = *Context->Map;
    const int x = map.WrapX(PosX + DirectionDX(direction));
    const int y = map.WrapY(PosY + DirectionDY(direction));
    // The cell to step on is asked about its side towards the vessel; the party's own cell is not
    // asked.
    if (!map.IsValidPosition(x, y) || !map.IsPassable(x, y, 0, SideTowards(x, y, PosX, PosY)))
        return false;
    TLcfgCharacterList& events = map.Events();
    for (size_t i = 0; i < events.Count(); ++i) {
        const TLcfgCharacter& event = *events.CharacterAt(i);
        if (event.Active && event.HasPage() && event.Layer == clSame && event.PosX == x && event.PosY == y)
            return false;
    }
    TLcfgShip* vehicle = Vehicle();
    if (vehicle)
        vehicle->Direction = vehicle->Facing = drLeft;
    Aboard = false;
    Leaving = true;
    Speed = WalkSpeed;
    // Through lets the step leave a cell that walking rules may close, and those rules hold
    // because Aboard is already false. The base Move is called directly, which skips the terrain
    // effects.
    Through = true;
    TLcfgCharacter::Move(direction);
    Through = RouteThrough;
    VehicleType = vkNone;
    PlayReturnMusic();
    return true;
}

bool TLcfgParty::BoardVessel()
{
    const int direction = Direction < 4 ? Direction : Facing;
    const TLcfgMap& map = *Context->Map;
    if (!map.IsPassable(PosX, PosY, 0, SideOfDirection(direction)))
        return false;
    const int x = map.WrapX(PosX + DirectionDX(direction));
    const int y = map.WrapY(PosY + DirectionDY(direction));
    auto standsAhead = [&](int kind) {
        const TLcfgShip* vessel = Context->Ship(kind);
        return vessel && vessel->OnPartyMap() && vessel->PosX == x && vessel->PosY == y;
    };
    // The ship is taken when both vessels stand ahead.
    const int kind = standsAhead(vkShip) ? vkShip : standsAhead(vkBoat) ? vkBoat : vkNone;
    if (kind == vkNone)
        return false;
    VehicleType = kind;
    Through = true;
    TLcfgCharacter::Move(direction);
    Through = Hidden || RouteThrough;
    // Update turns this into Aboard when the step ends. WalkSpeed is saved while Speed is still
    // the walking one.
    Boarding = true;
    WalkSpeed = Speed;
    PlayVehicleMusic(kind);
    return true;
}

void TLcfgParty::BoardAirship(TLcfgShip& airship)
{
    VehicleType = vkAirship;
    // No step is needed, so the party is aboard at once. WalkSpeed has to be saved below before
    // Speed is replaced.
    Aboard = true;
    Facing = drLeft;
    airship.Ascent = 256;
    Flying = true;
    airship.Flying = true;
    WalkSpeed = Speed;
    Speed = airship.Speed;
    PlayVehicleMusic(vkAirship);
}

bool TLcfgParty::UpdateAirship()
{
    if (!Flying)
        return false;
    TLcfgShip* airship = Context->Ship(vkAirship);
    if (!airship)
        return false;
    bool running = false;
    if (airship->Ascent >= 1) {
        // 256 at 8 a frame takes 32 frames. The last one still returns true, so keys wait until
        // the frame after.
        airship->Ascent = std::max(airship->Ascent - 8, 0);
        running = true;
    }
    if (airship->Descent >= 1) {
        airship->Descent = std::max(airship->Descent - 8, 0);
        running = true;
        if (airship->Descent == 0) {
            // Judged at the bottom of the descent; on failure a full climb begins and the party
            // stays aboard.
            if (CanLandAirship()) {
                SetOnFoot(*airship);
                Facing = drDown;
            } else {
                airship->Ascent = 256; // no place to land: it climbs again
            }
        }
    }
    return running;
}

bool TLcfgParty::CanLandAirship() const
{
    const TLcfgMap& map = *Context->Map;
    // Landing needs terrain that allows it, no active event with a page and no vessel on the cell,
    // and an open side on both layers. The star bit plays no part, unlike in IsPassable.
    const TLcfGroundItem* terrain = Context->DataBase->Grounds.Find(TerrainUnder());
    if (!terrain || !terrain->AirshipLanding)
        return false;
    TLcfgCharacterList& events = map.Events();
    for (size_t i = 0; i < events.Count(); ++i) {
        const TLcfgCharacter& event = *events.CharacterAt(i);
        if (event.Active && event.HasPage() && event.PosX == PosX && event.PosY == PosY)
            return false;
    }
    for (const int kind : {vkBoat, vkShip}) {
        const TLcfgShip* vessel = Context->Ship(kind);
        if (vessel && vessel->OnPartyMap() && vessel->PosX == PosX && vessel->PosY == PosY)
            return false;
    }
    return (map.UpperPassage(map.UpperTileAt(PosX, PosY)) & pbSides) != 0 &&
           (map.LowerPassage(map.LowerTileAt(PosX, PosY)) & pbSides) != 0;
}

void TLcfgParty::ForceLeaveVehicle()
{
    if (!Aboard)
        return;
    TLcfgShip* vehicle = Vehicle();
    if (!vehicle) {
        Aboard = false;
        VehicleType = vkNone;
        return;
    }
    // A descent left over would run on at the next boarding.
    vehicle->Descent = 0;
    SetOnFoot(*vehicle);
}

// ----- camera -----

void TLcfgParty::FollowWithCamera(int amount, bool jumping)
{
    if (!CameraFollows)
        return;
    TLcfgMap& map = *Context->Map;
    if (jumping) {
        // The view moves by the jump's displacement in step with the jump.
        if (PosY < JumpStartY)
            map.ScrollDown(amount * (PosY - JumpStartY));
        // The amounts are negative here: a jump from x 5 to 7 calls ScrollLeft with amount * -2,
        // which moves the view right.
        if (JumpStartX < PosX)
            map.ScrollLeft(amount * (JumpStartX - PosX));
        if (PosX < JumpStartX)
            map.ScrollRight(amount * (PosX - JumpStartX));
        if (JumpStartY < PosY)
            map.ScrollUp(amount * (JumpStartY - PosY));
        return;
    }
    // h and v tell how far the view is from its place for the party's cell; a positive h means it
    // has to go right.
    int h = PosX * 256 - map.ScrollX - PanX;
    int v = PosY * 256 - map.ScrollY - PanY;
    if (map.LoopsHorizontally()) {
        // Takes the short way round: a step from column 19 to 0 on a map of 20 makes h -4864, and
        // adding 5120 gives 256.
        const int span = map.MapWidth() * 256;
        while (h < -span / 2)
            h += span;
        while (h >= span / 2)
            h -= span;
    }
    if (map.LoopsVertically()) {
        const int span = map.MapHeight() * 256;
        while (v < -span / 2)
            v += span;
        while (v >= span / 2)
            v -= span;
    }
    const int dx = DirectionDX(Direction);
    const int dy = DirectionDY(Direction);
    // The sign has to agree with the walking direction, so near the map's edge the view waits
    // until the party reaches its usual place on the screen.
    if (dx > 0 && h > 0)
        map.ScrollRight(amount);
    else if (dx < 0 && h < 0)
        map.ScrollLeft(amount);
    if (dy < 0 && v < 0)
        map.ScrollUp(amount);
    else if (dy > 0 && v > 0)
        map.ScrollDown(amount);
}

void TLcfgParty::PanStep()
{
    TLcfgMap& map = *Context->Map;
    if (PanTargetX < PanX) {
        const int next = std::max(PanX - PanSpeed, PanTargetX);
        // Scroll is position minus pan, so lowering PanX moves the view right. PanX follows just
        // when the view moved; at the map's edge it keeps its value.
        if (map.ScrollRight(PanX - next))
            PanX = next;
    } else if (PanX < PanTargetX) {
        const int next = std::min(PanX + PanSpeed, PanTargetX);
        if (map.ScrollLeft(next - PanX))
            PanX = next;
    }
    if (PanTargetY < PanY) {
        const int next = std::max(PanY - PanSpeed, PanTargetY);
        if (map.ScrollDown(PanY - next))
            PanY = next;
    } else if (PanY < PanTargetY) {
        const int next = std::min(PanY + PanSpeed, PanTargetY);
        if (map.ScrollUp(next - PanY))
            PanY = next;
    }
}

namespace {
int PanSpeedOf(int speed)
{
    // Speed 1 gives 4, speed 3 gives 16 and speed 6 gives 128 units a frame; at 16, a tile of 256
    // takes 16 frames.
    return 2 << std::clamp(speed, 1, 6);
}
} // namespace

void TLcfgParty::PanScreen(int direction, int tiles, int speed)
{
    // Targets add up, so a pan ordered during another extends it. Two tiles right lower PanTargetX
    // by 512.
    switch (direction) {
    case drUp: PanTargetY += tiles * 256; break;
    case drRight: PanTargetX -= tiles * 256; break;
    case drDown: PanTargetY -= tiles * 256; break;
    case drLeft: PanTargetX += tiles * 256; break;
    default: break;
    }
    PanSpeed = PanSpeedOf(speed);
}

void TLcfgParty::ResetPan(int speed)
{
    PanTargetX = CentredPanX;
    PanTargetY = CentredPanY;
    PanSpeed = PanSpeedOf(speed);
}

int TLcfgParty::PanFramesLeft() const
{
    // At least 1, so that a saved speed of 0 does not divide by zero.
    const int speed = std::max(PanSpeed, 1);
    // Both axes move in the same frames, so the longer one counts: 512 and 100 at speed 16 need 32
    // and 7, giving 32.
    return std::max(CeilDiv(std::abs(PanTargetX - PanX), speed), CeilDiv(std::abs(PanTargetY - PanY), speed));
}

void TLcfgParty::SetPanX(int value)
{
    // Setting both leaves PanStep nothing to glide. The view is not moved here; LoadMap sets the
    // scroll afterwards.
    PanX = PanTargetX = value;
}
void TLcfgParty::SetPanY(int value)
{
    PanY = PanTargetY = value;
}

} // namespace tarnwell
