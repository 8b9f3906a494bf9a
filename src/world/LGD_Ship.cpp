/*
 * Gives a map character the behaviour of a boat, ship or airship: its own start position, sprite,
 * passability rules, animation and drawing. The kind fixed at construction drives nearly every
 * choice here and is put back after each clear and load. A sprite override, when present, wins
 * over the database's graphic, and ApplyVehicleSprite copies the winner into the fields of the
 * base character. While the party rides, FollowParty copies the party's place and direction
 * instead of letting the vehicle move by itself.
 */
#include "world/LGD_Ship.h"

#include "data/DataBaseObj.h"
#include "data/LD_MapTree.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Screen.h"
#include "world/LGD_System.h"

namespace tarnwell {

TLcfgShip::TLcfgShip(int kind) : FKind(kind)
{
    Clear();
}

void TLcfgShip::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x65: field.DefineInteger("vehicleKind", VehicleKind, 0); break;
    case 0x6A: field.DefineInteger("ascent", Ascent, 0); break;
    case 0x6B: field.DefineInteger("descent", Descent, 0); break;
    case 0x6F: field.DefineText("spriteNameOverride", SpriteNameOverride, true); break;
    case 0x70: field.DefineInteger("spriteIndexOverride", SpriteIndexOverride, 0); break;
    // Ids not listed here belong to the base character, so its chunks and the vehicle's share one
    // id space.
    default: TLcfgCharacter::DefineField(id, field, reading); break;
    }
}

void TLcfgShip::Clear()
{
    TLcfgCharacter::Clear();
    // The field's described default is 0, which is no vehicle, so the kind is set again once the
    // base class has cleared. Speed and the start position below depend on it.
    VehicleKind = FKind;
    Speed = VehicleKind == vkAirship ? 5 : 4;
    Direction = Facing = drLeft;
    // Without a game context there is neither a map tree nor a database to ask, so only the plain
    // values are reset.
    if (!Context)
        return;
    if (Context->MapTree) {
        const auto& start = Context->MapTree->StartPosition;
        SetPosition(start.MapId(VehicleKind), start.X(VehicleKind), start.Y(VehicleKind));
    }
    ApplyVehicleSprite();
}

void TLcfgShip::LoadFromStream(TStreamReader& stream)
{
    TLcfgCharacter::LoadFromStream(stream);
    // The kind given at construction wins over the stored one, and must be back before the sprite
    // is chosen by kind.
    VehicleKind = FKind;
    // Outside a running game (the dump tool) the sprite stays as stored.
    if (Context)
        ApplyVehicleSprite();
}

std::string TLcfgShip::DefaultSpriteName() const
{
    if (!Context || !Context->DataBase)
        return {};
    const auto& system = Context->DataBase->System;
    switch (VehicleKind) {
    case vkBoat: return system.BoatGraphic;
    case vkShip: return system.ShipGraphic;
    // Any kind other than boat and ship is treated as the airship, here and in the index lookup,
    // so name and index stay a matching pair.
    default: return system.AirshipGraphic;
    }
}

int TLcfgShip::DefaultSpriteIndex() const
{
    if (!Context || !Context->DataBase)
        return 0;
    const auto& system = Context->DataBase->System;
    switch (VehicleKind) {
    case vkBoat: return system.BoatIndex;
    case vkShip: return system.ShipIndex;
    default: return system.AirshipIndex;
    }
}

void TLcfgShip::ApplyVehicleSprite()
{
    // The sheet is loaded when first drawn; a vehicle far away costs nothing.
    if (!SpriteNameOverride.empty()) {
        SpriteName = SpriteNameOverride;
        SpriteIndex = SpriteIndexOverride;
    } else {
        SpriteName = DefaultSpriteName();
        SpriteIndex = DefaultSpriteIndex();
    }
}

void TLcfgShip::SetVehicleSprite(const std::string& name, int index)
{
    // Both name and index must match the default to drop the override. The same sheet with another
    // index is still a replacement and is stored whole.
    if (name == DefaultSpriteName() && index == DefaultSpriteIndex()) {
        SpriteNameOverride.clear();
        SpriteIndexOverride = 0;
    } else {
        SpriteNameOverride = name;
        SpriteIndexOverride = index;
    }
    ApplyVehicleSprite();
}

bool TLcfgShip::OnPartyMap() const
{
    return Context->Party && MapId == Context->Party->MapId;
}

bool TLcfgShip::IsOnScreen() const
{
    return OnPartyMap() && TLcfgCharacter::IsOnScreen();
}

bool TLcfgShip::CollidesWith(const TLcfgCharacter& other, bool tileBlocks) const
{
    // The party is recognised by address and does not block a vehicle, which shares its square
    // while carrying it.
    if (&other == Context->Party)
        return false;
    return TLcfgCharacter::CollidesWith(other, tileBlocks);
}

bool TLcfgShip::CanMove(int fromX, int fromY, int toX, int toY)
{
    TLcfgMap& map = *Context->Map;
    // Checked before Through, so even a vehicle that passes through everything cannot leave a map
    // that does not loop.
    if (!map.IsValidPosition(toX, toY))
        return false;
    if (Through)
        return true;
    toX = map.WrapX(toX);
    toY = map.WrapY(toY);
    // An airship ignores the characters on the target square; boat and ship are stopped by them.
    if (VehicleKind != vkAirship) {
        for (int i = 0; i < map.CharacterCount(); ++i) {
            TLcfgCharacter* other = map.CharacterAt(i);
            if (other == this || other->PosX != toX || other->PosY != toY)
                continue;
            // The other character may leave the square during its own update, so its position is
            // compared again before it counts as an obstacle.
            other->Update();
            if (other->PosX == toX && other->PosY == toY && CollidesWith(*other, false))
                return false;
        }
    }
    const TLcfGroundItem* terrain = Context->DataBase->Grounds.Find(map.TerrainOfTile(map.LowerTileAt(toX, toY)));
    const bool allowed = terrain && (VehicleKind == vkBoat   ? terrain->BoatPassable
                                     : VehicleKind == vkShip ? terrain->ShipPassable
                                                             : terrain->AirshipPassable);
    if (!allowed)
        return false;
    if (VehicleKind == vkAirship)
        return true;
    // Boat and ship sail only under star tiles (water has no upper tile).
    int upper = map.UpperTileAt(toX, toY);
    const int eventTile = map.EventTileAt(toX, toY, 0);
    // An event tile without the star flag takes the place of the map's upper tile and so blocks
    // the way. One with the flag changes nothing: the map's own upper tile still decides.
    if (eventTile > 0 && (map.UpperPassage(eventTile) & pbStar) == 0)
        upper = eventTile;
    return (map.UpperPassage(upper) & pbStar) != 0;
}

void TLcfgShip::UpdateAnimation()
{
    // Only an airship can be grounded. It then holds pattern 1, while boat and ship keep animating
    // even when they stand still.
    const bool grounded = VehicleKind == vkAirship && !Flying;
    if (Jumping || grounded) {
        Pattern = 1;
        AnimCount = 0;
        return;
    }
    ++AnimCount;
    // The count is raised first, so the pattern advances on the 12th count while moving and on the
    // 16th while standing, cycling through 0 to 3.
    if ((StopCount == 0 && AnimCount > 11) || (StopCount > 0 && AnimCount > 15)) {
        Pattern = (Pattern + 1) % 4;
        AnimCount = 0;
    }
}

void TLcfgShip::UpdateSelfMovement()
{
    RunRoute(Route, RouteIndex, true);
}

void TLcfgShip::FollowParty(TLcfgParty& party)
{
    Processed = true;
    MapId = party.MapId;
    PosX = party.PosX;
    PosY = party.PosY;
    Direction = party.Direction;
    Facing = party.Facing;
    Remaining = party.Remaining;
    // Runs after the party's state has been copied, as this vehicle's own update is replaced while
    // it is carried along.
    UpdateAnimation();
    EndRoute();
}

void TLcfgShip::Draw(TAuroraBoard& board)
{
    if (!OnPartyMap())
        return;
    if (VehicleKind != vkAirship || !Flying) {
        TLcfgCharacter::Draw(board);
        return;
    }
    // Aloft: raised over its shadow while it climbs or sinks.
    const int x = ScreenX() + (Context->Screen ? Context->Screen->ShakeX : 0);
    const int y = ScreenY() - JumpHeight() + (Context->Screen ? Context->Screen->ShakeY : 0);
    // Full height is 16 pixels with a shadow strength of 256. Both countdowns run to 0: Ascent 256
    // gives strength 0 and raise 0, Ascent 64 gives 192 and 12, while Descent 64 gives 64 and 4.
    int strength = 256;
    int raise = 16;
    if (Ascent > 0) {
        strength = 256 - Ascent;
        raise = (256 - Ascent) / 16;
    } else if (Descent > 0) {
        strength = Descent;
        raise = Descent / 16;
    }
    // The shadow on the ground darkens as the airship rises.
    if (Context->System->HasGraphic())
        Context->System->Graphic().DrawShipShadow(board, x - 8, y - 16, strength);
    // Drawn after the shadow so that it covers it. Only the airship is shifted by the raise; the
    // shadow keeps to the ground position.
    DrawCopiesOnLoopingMap(board, x, y - raise);
}

} // namespace tarnwell
