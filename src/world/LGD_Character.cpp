/*
 * Moves, animates and draws one character on the tile map, and fills the list of event characters.
 * In Update a resting character calls UpdateSelfMovement, a moving one has Remaining counted down
 * from 256 to 0, and UpdateAnimation follows. A step or jump writes its destination to PosX and
 * PosY at once; ScreenX and ScreenY work back from Remaining to the place drawn. RunRoute carries
 * out route commands, timed by StopCount, the frames at rest, against MoveWait. Processed must be
 * cleared before each new frame, or Update returns at once.
 */
#include "world/LGD_Character.h"

#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "data/LD_Ground.h"
#include "data/LD_Map.h"
#include "graphics/AuroraBoard.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Screen.h"
#include "world/LGD_System.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnwell {

namespace {

// Distance covered per frame at speeds 1 to 6, where a whole step is 256. Speed 4 covers 32 a
// frame and crosses a cell in 8 frames.
constexpr std::array<int, 6> WalkSteps{4, 8, 16, 32, 64, 128};
// A jump also spends 256, however far it goes. At speed 4 it takes 11 frames: ten of 24 make 240,
// and the last is cut short.
constexpr std::array<int, 6> JumpSteps{8, 12, 16, 24, 32, 64};
// Frames per pattern while moving. Each entry is below the standing one for the same speed, which
// UpdateAnimation needs to hold a resting pose.
constexpr std::array<int, 6> MovingPeriods{12, 10, 8, 6, 5, 4};
constexpr std::array<int, 6> StandingPeriods{16, 12, 10, 8, 7, 6};
constexpr std::array<int, 6> SpinPeriods{24, 16, 12, 8, 6, 4};
constexpr std::array<int, 8> MoveWaits{256, 128, 64, 32, 16, 8, 4, 0};

int BySpeed(const std::array<int, 6>& table, int speed)
{
    return table[std::clamp(speed, 1, 6) - 1];
}

// Indexed by direction: 0 to 3 run clockwise from up, 4 to 7 clockwise from up-right, and y grows
// downwards. The turning arithmetic depends on this order.
constexpr std::array<int, 8> DeltaX{0, 1, 0, -1, 1, 1, -1, -1};
constexpr std::array<int, 8> DeltaY{-1, 0, 1, 0, -1, 1, 1, -1};

// The straight components of a diagonal: vertical, then horizontal.
int VerticalPart(int diagonal)
{
    return diagonal == drUpRight || diagonal == drUpLeft ? drUp : drDown;
}
int HorizontalPart(int diagonal)
{
    return diagonal == drUpRight || diagonal == drDownRight ? drRight : drLeft;
}

} // namespace

int WalkStep(int speed)
{
    return BySpeed(WalkSteps, speed);
}
int JumpStep(int speed)
{
    return BySpeed(JumpSteps, speed);
}
int MovingPeriod(int speed)
{
    return BySpeed(MovingPeriods, speed);
}
int StandingPeriod(int speed)
{
    return BySpeed(StandingPeriods, speed);
}
int SpinPeriod(int speed)
{
    return BySpeed(SpinPeriods, speed);
}
int MoveWaitOf(int frequency)
{
    return MoveWaits[std::clamp(frequency, 1, 8) - 1];
}
int DirectionDX(int direction)
{
    return direction >= 0 && direction < 8 ? DeltaX[direction] : 0;
}
int DirectionDY(int direction)
{
    return direction >= 0 && direction < 8 ? DeltaY[direction] : 0;
}

// Adding 2 modulo 4 within each group of four gives the opposite: up (0) becomes down (2),
// up-right (4) becomes down-left (6).
int ReverseDirection(int direction)
{
    if (direction < 4)
        return (direction + 2) % 4;
    return 4 + (direction - 4 + 2) % 4;
}

// ----- record -----

void TLcfgCharacter::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    constexpr int32_t AlwaysWritten = 2147483647;
    switch (id) {
    case 0x01: field.DefineFlag("active", Active, true); break;
    case 0x0B: field.DefineInteger("mapId", MapId, AlwaysWritten); break;
    case 0x0C: field.DefineInteger("x", PosX, AlwaysWritten); break;
    case 0x0D: field.DefineInteger("y", PosY, AlwaysWritten); break;
    case 0x15: field.DefineBlock<uint8_t>("direction", Direction, drDown); break;
    case 0x16: field.DefineBlock<uint8_t>("facing", Facing, drDown); break;
    case 0x17: field.DefineInteger("pattern", Pattern, 1); break;
    case 0x18: field.DefineInteger("transparency", Transparency, 0); break;
    case 0x1F: field.DefineInteger("remaining", Remaining, 0); break;
    case 0x20: field.DefineInteger("frequency", Frequency, 2); break;
    case 0x21: field.DefineBlock<uint8_t>("layer", Layer, clSame); break;
    case 0x22: field.DefineFlag("overlapForbidden", OverlapForbidden, false); break;
    case 0x23: field.DefineBlock<uint8_t>("animationType", AnimationType, 0); break;
    case 0x24: field.DefineFlag("facingLocked", FacingLocked, false); break;
    case 0x25: field.DefineInteger("speed", Speed, AlwaysWritten); break;
    case 0x29: field.DefineRecord("route", Route); break;
    case 0x2A: field.DefineFlag("routeActive", RouteActive, false); break;
    case 0x2B: field.DefineInteger("routeIndex", RouteIndex, 0); break;
    case 0x2C: field.DefineFlag("routeDone", RouteDone, false); break;
    case 0x2E: field.DefineFlag("hidden", Hidden, false); break;
    case 0x2F: field.DefineFlag("routeThrough", RouteThrough, false); break;
    case 0x30: field.DefineFlag("animationStopped", AnimationStopped, false); break;
    case 0x33: field.DefineFlag("through", Through, false); break;
    case 0x34: field.DefineInteger("stopCount", StopCount, 0); break;
    case 0x35: field.DefineInteger("animCount", AnimCount, 0); break;
    case 0x36: field.DefineInteger("moveWait", MoveWait, 0); break;
    case 0x3D: field.DefineFlag("jumping", Jumping, false); break;
    case 0x3E: field.DefineInteger("jumpStartX", JumpStartX, 0); break;
    case 0x3F: field.DefineInteger("jumpStartY", JumpStartY, 0); break;
    case 0x47: field.DefineFlag("paused", Paused, false); break;
    case 0x48: field.DefineFlag("flying", Flying, false); break;
    case 0x49: field.DefineText("spriteName", SpriteName, true); break;
    case 0x4A: field.DefineInteger("spriteIndex", SpriteIndex, 0); break;
    case 0x4B: field.DefineFlag("processed", Processed, false); break;
    case 0x51: field.DefineInteger("flashRed", FlashRed, 100); break;
    case 0x52: field.DefineInteger("flashGreen", FlashGreen, 100); break;
    case 0x53: field.DefineInteger("flashBlue", FlashBlue, 100); break;
    case 0x54: field.DefineReal("flashLevel", FlashLevel, 0); break;
    case 0x55: field.DefineInteger("flashFrames", FlashFrames, 0); break;
    default: break;
    }
}

void TLcfgCharacter::Clear()
{
    TCatalogItem::Clear();
    // The always-written fields describe 2147483647 as their default so
    // that they are written whatever they hold; cleared they are these.
    MapId = 0;
    PosX = 0;
    PosY = 0;
    Speed = 3;
    // The saved frequency has no field in the record, so it is taken from Frequency after the base
    // class has reset that.
    SavedFrequency = Frequency;
}

// ----- geometry -----

bool TLcfgCharacter::IsOnScreen() const
{
    return OnScreenAt(ScreenX(), ScreenY());
}

// Horizontal centre of the sprite in pixels. ScrollX and Remaining count sixteenths of a pixel, so
// a full step of 256 is one cell of 16 pixels; the 8 leads from the cell's left edge to its
// middle.
int TLcfgCharacter::ScreenX() const
{
    const TLcfgMap& map = *Context->Map;
    const int r = Remaining;
    int x;
    if (r > 0 && Jumping) {
        x = ((256 - r) * PosX + r * JumpStartX) / 16 - map.ScrollX / 16 + 8;
    } else {
        x = PosX * 16 - map.ScrollX / 16 + 8;
        // PosX is already the destination, so the offset leads back towards the old cell. Both
        // directions round to the lower pixel: with 8 remaining, moving right gives x - 1 and
        // moving left x + 0.
        if (r > 0) {
            if (Direction == drRight || Direction == drUpRight || Direction == drDownRight)
                x -= (r + 15) / 16;
            else if (Direction == drLeft || Direction == drDownLeft || Direction == drUpLeft)
                x += r / 16;
        }
    }
    if (map.LoopsHorizontally()) {
        const int span = map.MapWidth() * 16;
        while (x < -8)
            x += span;
        while (x >= span + 8)
            x -= span;
    }
    return x;
}

int TLcfgCharacter::ScreenY() const
{
    const TLcfgMap& map = *Context->Map;
    const int r = Remaining;
    int y;
    if (r > 0 && Jumping) {
        y = ((256 - r) * PosY + r * JumpStartY) / 16 - map.ScrollY / 16 + 16;
    } else {
        y = PosY * 16 - map.ScrollY / 16 + 16;
        if (r > 0) {
            if (Direction == drUp || Direction == drUpRight || Direction == drUpLeft)
                y += r / 16;
            else if (Direction == drDown || Direction == drDownRight || Direction == drDownLeft)
                y -= (r + 15) / 16;
        }
    }
    if (map.LoopsVertically()) {
        const int span = map.MapHeight() * 16;
        while (y < 0)
            y += span;
        while (y >= span)
            y -= span;
    }
    return y;
}

// Height in pixels along a parabola: 256 remaining gives 16 - 16 = 0, 192 gives 16 - 4 = 12, and
// 128, halfway, gives the peak of 16.
int TLcfgCharacter::JumpHeight() const
{
    if (!Jumping)
        return 0;
    const int d = std::abs(Remaining - 128);
    return 16 - d * d / 1024;
}

int TLcfgCharacter::TerrainUnder() const
{
    const TLcfgMap& map = *Context->Map;
    return map.TerrainOfTile(map.LowerTileAt(PosX, PosY));
}

// Only a grounded character on the clSame layer takes the terrain's SpriteDisplay; with an unknown
// terrain or no database it is drawn whole.
int TLcfgCharacter::TerrainDisplay() const
{
    if (Jumping || Flying || Layer != clSame || !Context->DataBase)
        return cdWhole;
    const TLcfGroundItem* terrain = Context->DataBase->Grounds.Find(TerrainUnder());
    return terrain ? static_cast<int>(terrain->SpriteDisplay) : static_cast<int>(cdWhole);
}

// The side of the first cell that faces the second, for neighbours. A diagonal or the same cell
// has no single side and gives sdStanding.
int TLcfgCharacter::SideTowards(int fromX, int fromY, int toX, int toY) const
{
    const TLcfgMap& map = *Context->Map;
    int dx = toX - fromX;
    int dy = toY - fromY;
    // A gap wider than one cell means the pair straddles the seam of a looping map: at width 20,
    // from 19 to 0 is -19, which becomes 1, the right side.
    if (map.LoopsHorizontally() && std::abs(dx) > 1)
        dx += dx > 0 ? -map.MapWidth() : map.MapWidth();
    if (map.LoopsVertically() && std::abs(dy) > 1)
        dy += dy > 0 ? -map.MapHeight() : map.MapHeight();
    if (dx != 0 && dy != 0)
        return sdStanding;
    if (dy > 0)
        return sdLower;
    if (dy < 0)
        return sdUpper;
    if (dx > 0)
        return sdRight;
    if (dx < 0)
        return sdLeft;
    return sdStanding;
}

bool TLcfgCharacter::SameCellStanding(const TLcfgCharacter& other) const
{
    return PosX == other.PosX && PosY == other.PosY && Remaining == 0 && other.Remaining == 0;
}

int TLcfgCharacter::AheadX(int direction) const
{
    return Context->Map->WrapX(PosX + DirectionDX(direction));
}

int TLcfgCharacter::AheadY(int direction) const
{
    return Context->Map->WrapY(PosY + DirectionDY(direction));
}

int TLcfgCharacter::OwnChipPassage() const
{
    return Context->Map->UpperPassage(crUpperBase + SpriteIndex);
}

// ----- passage and movement -----

bool TLcfgCharacter::CollidesWith(const TLcfgCharacter& other, bool tileBlocks) const
{
    if (!Active || !other.Active || Flying || other.Flying || Through || other.Through)
        return false;
    // Between two characters with positive ids, a forbidden overlap on either one blocks even
    // across different layers.
    if (Id() > 0 && other.Id() > 0 && (OverlapForbidden || other.OverlapForbidden))
        return true;
    return Layer == other.Layer || (tileBlocks && other.Layer == clSame);
}

// Tests one step, or a landing when fromX is NoOrigin, which leaves out the side tests. Not const
// in effect either: it may update the characters found in the target cell.
bool TLcfgCharacter::CanMove(int fromX, int fromY, int toX, int toY)
{
    TLcfgMap& map = *Context->Map;
    if (!map.IsValidPosition(toX, toY))
        return false;
    if (Through)
        return true;
    bool tileBlocks = false;
    const bool hasOrigin = fromX != NoOrigin;
    if (hasOrigin) {
        fromX = map.WrapX(fromX);
        fromY = map.WrapY(fromY);
        const int leaving = SideTowards(fromX, fromY, toX, toY);
        // A tile graphic below the characters carries its chip's own
        // passage: it may block like a wall where the party stands level.
        if (Layer == clBelow && SpriteName.empty())
            tileBlocks = leaving < sdStanding && (OwnChipPassage() & (1 << leaving)) == 0;
        if (!map.IsPassable(fromX, fromY, Id(), leaving))
            return false;
    }
    toX = map.WrapX(toX);
    toY = map.WrapY(toY);
    for (int i = 0; i < map.CharacterCount(); ++i) {
        TLcfgCharacter* other = map.CharacterAt(i);
        if (other == this || other->PosX != toX || other->PosY != toY)
            continue;
        // Update sets Processed before it moves anything, so two characters heading for each
        // other's cells cannot call each other endlessly, and nobody moves twice in a frame.
        other->Update(); // it may step away in this very frame
        if (other->PosX == toX && other->PosY == toY && CollidesWith(*other, tileBlocks))
            return false;
    }
    // Both cells must agree: the origin lets the character out by one side, and the target lets it
    // in by the side facing back.
    const int entering = hasOrigin ? SideTowards(toX, toY, fromX, fromY) : sdStanding;
    return map.IsPassable(toX, toY, Id(), entering);
}

void TLcfgCharacter::Move(int direction)
{
    // A step under way is finished first. Otherwise the direction is taken even if the way proves
    // blocked, so the character still turns towards the obstacle.
    if (Remaining > 0)
        return;
    Direction = static_cast<uint8_t>(direction);
    UpdateFacing();
    if (direction < 4)
        MoveStraight(direction);
    else
        MoveDiagonal(direction);
}

bool TLcfgCharacter::MoveStraight(int direction)
{
    const int toX = PosX + DirectionDX(direction);
    const int toY = PosY + DirectionDY(direction);
    if (!CanMove(PosX, PosY, toX, toY))
        return false;
    PosX = Context->Map->WrapX(toX);
    PosY = Context->Map->WrapY(toY);
    Remaining = 256;
    return true;
}

// A diagonal needs one open way round the corner, tested as two straight steps. Going up-right
// from (5, 5), the way to (6, 4) may lead through (5, 4) or (6, 5); one blocked corner does not
// stop it.
bool TLcfgCharacter::MoveDiagonal(int direction)
{
    const int vertical = VerticalPart(direction);
    const int horizontal = HorizontalPart(direction);
    const int x = PosX;
    const int y = PosY;
    const int dx = DirectionDX(horizontal);
    const int dy = DirectionDY(vertical);
    const bool viaVertical = CanMove(x, y, x, y + dy) && CanMove(x, y + dy, x + dx, y + dy);
    const bool viaHorizontal = viaVertical || (CanMove(x, y, x + dx, y) && CanMove(x + dx, y, x + dx, y + dy));
    if (!viaHorizontal)
        return false;
    PosX = Context->Map->WrapX(x + dx);
    PosY = Context->Map->WrapY(y + dy);
    Remaining = 256;
    return true;
}

// Only the landing cell is tested, so whatever lies in between is jumped over, and a jump on the
// spot needs no test. A refused jump has already changed Direction and perhaps Facing; RouteJump
// puts them back when it skips.
bool TLcfgCharacter::JumpTo(int x, int y)
{
    TurnTowards(x, y);
    if (x != PosX || y != PosY) {
        if (!FacingLocked)
            Facing = Direction;
        if (!CanMove(NoOrigin, NoOrigin, x, y))
            return false;
    }
    const TLcfgMap& map = *Context->Map;
    // The start is shifted along with the wrapped target to keep the path short: on a width of 20,
    // a jump from 19 to 21 lands on 1 and starts at -1.
    JumpStartX = map.WrapX(x) + PosX - x;
    JumpStartY = map.WrapY(y) + PosY - y;
    Jumping = true;
    Remaining = 256;
    PosX = map.WrapX(x);
    PosY = map.WrapY(y);
    return true;
}

void TLcfgCharacter::Advance(int amount)
{
    Remaining -= amount;
    if (Remaining <= 0) {
        Remaining = 0;
        Jumping = false;
        // A forced route that ended with this step finishes only on landing. A repeating one
        // starts over with RouteDone left set; otherwise EndRoute clears it again.
        if (RouteActive && RouteIndex >= static_cast<int32_t>(Route.Commands.size())) {
            RouteDone = true;
            RouteIndex = 0;
            if (!Route.Repeat)
                EndRoute();
        }
    }
    StopCount = 0;
}

int TLcfgCharacter::StepAmount() const
{
    return Jumping ? JumpStep(Speed) : WalkStep(Speed);
}

void TLcfgCharacter::Update()
{
    if (!Active || Processed)
        return;
    Processed = true;
    if (Remaining == 0)
        UpdateSelfMovement();
    if (FlashFrames > 0)
        --FlashFrames;
    // Fades evenly by taking an equal share each frame: level 20 over 4 frames goes 15, 10, 5, 0.
    // With no frames left the divisor is 1, which clears the level.
    FlashLevel -= FlashLevel / (FlashFrames + 1);
    if (Remaining > 0) {
        Advance(StepAmount());
    } else {
        const bool interpreterRunning = Context->MapInterpreterRunning();
        const bool mayMove = !Paused && (!interpreterRunning || Context->System->ContinueMoving);
        // A forced route keeps its clock running through a pause or a running event. The first
        // frame at rest counts in any case, because UpdateAnimation reads a StopCount above 0 as
        // standing.
        if (RouteActive || mayMove || StopCount == 0)
            ++StopCount;
    }
    UpdateAnimation();
}

void TLcfgCharacter::UpdateAnimation()
{
    const bool standing = StopCount > 0;
    switch (AnimationType) {
    case 0:
    case 2:
        // At rest, counting halts on an odd pattern one short of the moving period. At speed 4 it
        // holds at 5, below the standing period of 8, and the first walking frame reaches 6 and
        // changes the pattern at once. An even pattern runs on to the next odd one.
        if (!Jumping && !(standing && Pattern % 2 == 1 && AnimCount >= MovingPeriod(Speed) - 1))
            ++AnimCount;
        break;
    case 1:
    case 3:
        if (!Jumping)
            ++AnimCount;
        break;
    case 5: ++AnimCount; break;
    default: break;
    }
    if (AnimationType <= 3) {
        if ((!standing && AnimCount >= MovingPeriod(Speed)) || (standing && AnimCount >= StandingPeriod(Speed))) {
            Pattern = (Pattern + 1) % 4;
            AnimCount = 0;
        }
        if (Jumping || AnimationStopped) {
            Pattern = 1;
            AnimCount = 0;
        }
    } else if (AnimationType == 5 && AnimCount >= SpinPeriod(Speed)) {
        Facing = static_cast<uint8_t>((Facing + 1) % 4);
        AnimCount = 0;
    }
}

void TLcfgCharacter::UpdateFacing()
{
    if (FacingLocked)
        return;
    if (Direction < 4) {
        Facing = Direction;
        return;
    }
    const int vertical = VerticalPart(Direction);
    const int horizontal = HorizontalPart(Direction);
    // Only a facing that points away from both components turns.
    if (Facing == ReverseDirection(vertical))
        Facing = static_cast<uint8_t>(vertical);
    else if (Facing == ReverseDirection(horizontal))
        Facing = static_cast<uint8_t>(horizontal);
}

void TLcfgCharacter::SetSprite(const std::string& name, int index)
{
    if (!name.empty())
        Context->Map->CharSetGraphic().Acquire(name);
    SpriteName = name;
    SpriteIndex = index;
}

void TLcfgCharacter::SetPosition(int map, int x, int y)
{
    MapId = map;
    PosX = x;
    PosY = y;
    Remaining = 0;
}

void TLcfgCharacter::FlashSprite(int red, int green, int blue, double level, int frames)
{
    FlashRed = red;
    FlashGreen = green;
    FlashBlue = blue;
    FlashLevel = level;
    FlashFrames = frames;
}

void TLcfgCharacter::SetHidden(bool flag)
{
    Hidden = flag;
    // Whether shown or hidden, the character goes back to the through setting last chosen by its
    // route commands.
    Through = RouteThrough;
}

// ----- turning -----

void TLcfgCharacter::TurnTowards(int x, int y)
{
    const TLcfgMap& map = *Context->Map;
    // On a looping map the nearest copy of the target counts: at width 20, from x 1 to x 18 the
    // copy at -2 is 3 cells away instead of 17, so the turn is to the left.
    auto nearer = [](int candidate, int current, int own) {
        return std::abs(candidate - own) < std::abs(current - own);
    };
    if (map.LoopsHorizontally()) {
        const int w = map.MapWidth();
        if (nearer(x + w, x, PosX))
            x += w;
        if (nearer(x - w, x, PosX))
            x -= w;
    }
    if (map.LoopsVertically()) {
        const int h = map.MapHeight();
        if (nearer(y + h, y, PosY))
            y += h;
        if (nearer(y - h, y, PosY))
            y -= h;
    }
    // Equal distances go to the vertical axis, and the character's own cell gives down. Only
    // Direction is set here; Facing is left to the caller.
    if (std::abs(PosX - x) > std::abs(PosY - y))
        Direction = x < PosX ? drLeft : drRight;
    else
        Direction = y < PosY ? drUp : drDown;
}

void TLcfgCharacter::TurnLeft()
{
    // Adding 3 modulo 4 steps back a quarter turn within the group: up (0) gives left (3), and
    // up-right (4) gives up-left (7).
    Direction = static_cast<uint8_t>(Direction < 4 ? (Direction + 3) % 4 : 4 + (Direction - 4 + 3) % 4);
}

void TLcfgCharacter::TurnRight()
{
    Direction = static_cast<uint8_t>(Direction < 4 ? (Direction + 1) % 4 : 4 + (Direction - 4 + 1) % 4);
}

void TLcfgCharacter::TurnAround()
{
    Direction = static_cast<uint8_t>(ReverseDirection(Direction));
}

void TLcfgCharacter::TurnRandomly()
{
    if (Context->Random->Next(2) == 0)
        TurnRight();
    else
        TurnLeft();
}

void TLcfgCharacter::FaceRandom()
{
    Direction = static_cast<uint8_t>(Context->Random->Next(4));
}

void TLcfgCharacter::FaceParty()
{
    const TLcfgParty& party = *Context->Party;
    TurnTowards(party.PosX, party.PosY);
}

void TLcfgCharacter::FaceAwayFromParty()
{
    FaceParty();
    TurnAround();
}

// ----- move routes -----

void TLcfgCharacter::StartRoute(const TLcfMoveRoute& route, int frequency)
{
    // A route that replaces a running one must not save the borrowed frequency, or EndRoute would
    // bring that back instead of the character's own.
    if (!RouteActive)
        SavedFrequency = Frequency;
    Paused = false;
    RouteIndex = 0;
    RouteActive = true;
    RouteDone = false;
    StopCount = 65535; // the first command runs at once
    Frequency = frequency;
    if (Frequency != SavedFrequency)
        MoveWait = MoveWaitOf(Frequency);
    Route = route;
    if (Route.Commands.empty())
        EndRoute();
}

void TLcfgCharacter::EndRoute()
{
    if (RouteActive) {
        Frequency = std::clamp(SavedFrequency, 1, 8);
        MoveWait = MoveWaitOf(Frequency);
    }
    RouteActive = false;
    RouteDone = false;
}

// Runs commands until one starts a step or sets a wait, so a row of instant ones is done in a
// single frame. With forced set, nothing runs unless a route is active.
void TLcfgCharacter::RunRoute(const TLcfMoveRoute& route, int32_t& index, bool forced)
{
    if ((forced && !RouteActive) || route.Commands.empty())
        return;
    const int32_t entry = index;
    const auto length = static_cast<int32_t>(route.Commands.size());
    for (;;) {
        if (Remaining > 0 || StopCount < MoveWait)
            return;
        if (index >= length || index < 0) {
            if (forced)
                RouteDone = true;
            if (!route.Repeat) {
                if (forced)
                    EndRoute();
                return;
            }
            // Entered at 0, a repeating route has now been run through once and stops for this
            // frame. Entered later, it carries on from the top to its entry point.
            index = 0;
            if (index == entry)
                return;
        }
        const int32_t before = index;
        if (!RunRouteCommand(route, index, Direction, Facing))
            return;
        // An unchanged index is a command to try again, such as a blocked step. Stopping at the
        // entry point keeps a repeating route of instant commands from looping forever.
        if (index == before || index == entry)
            return;
    }
}

// Carries out one command and moves index on. False tells RunRoute to stop because the route was
// restarted. The saved direction and facing are copies from before the command, used to undo a
// skipped move or jump.
bool TLcfgCharacter::RunRouteCommand(const TLcfMoveRoute& route, int32_t& index, uint8_t savedDirection,
                                     uint8_t savedFacing)
{
    const TLcfMoveRouteItem& command = route.Commands[index];
    const int code = command.Code;
    if (code >= 0 && code <= mrMoveForward) {
        int direction = Direction;
        if (code < 8)
            direction = code;
        else if (code == mrMoveRandom)
            FaceRandom(), direction = Direction;
        else if (code == mrMoveTowardsParty)
            FaceParty(), direction = Direction;
        else if (code == mrMoveAwayFromParty)
            FaceAwayFromParty(), direction = Direction;
        RouteMove(code, direction, route.SkipImpossible, savedDirection, savedFacing, index);
        return true;
    }
    if (code >= mrFaceUp && code <= mrFaceAwayFromParty) {
        RouteTurn(code, index);
        return true;
    }
    if (code == mrBeginJump) {
        RouteJump(route, index, savedDirection, savedFacing);
        return true;
    }
    switch (code) {
    case mrWait:
        // At frequency 3 this is 64 / 2 + 20 = 52 frames of rest; at frequency 8 it is still 20.
        MoveWait = MoveWaitOf(Frequency) / 2 + 20;
        StopCount = 0;
        break;
    case mrLockFacing: FacingLocked = true; break;
    case mrUnlockFacing:
        if (AnimationType != 2 && AnimationType != 3 && AnimationType != 4)
            FacingLocked = false;
        break;
    case mrSpeedUp: Speed = std::min(Speed + 1, 6); break;
    case mrSpeedDown: Speed = std::max(Speed - 1, 1); break;
    // Takes hold at the next command that works out MoveWait, such as a move or turn. The end of a
    // forced route restores the old frequency.
    case mrFrequencyUp: Frequency = std::min(Frequency + 1, 8); break;
    case mrFrequencyDown: Frequency = std::max(Frequency - 1, 1); break;
    case mrSwitchOn:
    case mrSwitchOff: {
        const int32_t before = index;
        Context->System->SetSwitch(command.Integer, code == mrSwitchOn ? 1 : 0);
        Context->Map->RefreshPages();
        // A page change restarts the page's route: it begins anew next time.
        if (index != before)
            return false;
        break;
    }
    case mrChangeSprite: SetSprite(command.Text, command.Integer); break;
    case mrPlaySound: {
        TLcfSound sound;
        sound.Name = command.Text;
        sound.Volume = command.Integers[0];
        sound.Tempo = command.Integers[1];
        sound.Balance = command.Integers[2];
        Context->System->PlaySound(sound);
        break;
    }
    case mrThroughOn: RouteThrough = Through = true; break;
    case mrThroughOff: RouteThrough = Through = false; break;
    case mrStopAnimation: AnimationStopped = true; break;
    case mrResumeAnimation: AnimationStopped = false; break;
    case mrMoreTransparent: Transparency = std::min(Transparency + 1, 7); break;
    case mrLessTransparent: Transparency = std::max(Transparency - 1, 0); break;
    default: break; // end jump on its own and unknown codes are skipped
    }
    ++index;
    return true;
}

void TLcfgCharacter::RouteMove(int code, int direction, bool skip, uint8_t savedDirection, uint8_t savedFacing,
                               int32_t& index)
{
    Move(direction);
    // Move returns nothing, but RunRoute never gets here during a step, so a Remaining above 0
    // means this one succeeded.
    const bool started = Remaining > 0;
    if (code == mrMoveForward)
        Facing = savedFacing;
    if (started || skip)
        ++index;
    // A skipped step leaves the character as it was; an unskipped one is
    // tried again after the move wait.
    if (!started && skip) {
        Direction = savedDirection;
        Facing = savedFacing;
    }
    MoveWait = MoveWaitOf(Frequency);
}

void TLcfgCharacter::ApplyTurn(int code)
{
    // Turns start from the way the sprite faces, not from the last, perhaps diagonal, movement.
    // The result is written to Facing without asking FacingLocked, so turn commands work on a
    // locked sprite too.
    Direction = Facing;
    switch (code) {
    case mrTurnRight: TurnRight(); break;
    case mrTurnLeft: TurnLeft(); break;
    case mrTurnAround: TurnAround(); break;
    case mrTurnRandomly: TurnRandomly(); break;
    case mrFaceRandom: FaceRandom(); break;
    case mrFaceParty: FaceParty(); break;
    case mrFaceAwayFromParty: FaceAwayFromParty(); break;
    default: Direction = static_cast<uint8_t>(code - mrFaceUp); break; // face up .. left
    }
    Facing = Direction;
}

void TLcfgCharacter::RouteTurn(int code, int32_t& index)
{
    ApplyTurn(code);
    ++index;
    MoveWait = MoveWaitOf(Frequency) / 2;
    StopCount = 0;
}

// Adds up the moves between begin and end jump and makes one jump of them: right, right, up from
// (5, 5) aims at (7, 4). Without an end command, index stops at the route's end and no jump is
// made.
void TLcfgCharacter::RouteJump(const TLcfMoveRoute& route, int32_t& index, uint8_t savedDirection, uint8_t savedFacing)
{
    const int32_t begin = index;
    const auto length = static_cast<int32_t>(route.Commands.size());
    int targetX = PosX;
    int targetY = PosY;
    ++index;
    for (;; ++index) {
        if (index >= length)
            return;
        const int code = route.Commands[index].Code;
        if (code == mrEndJump)
            break;
        // Inside a jump the moves only turn; every move adds a step.
        if (code < 8)
            Direction = static_cast<uint8_t>(code);
        else if (code == mrMoveRandom)
            FaceRandom();
        else if (code == mrMoveTowardsParty)
            FaceParty();
        else if (code == mrMoveAwayFromParty)
            FaceAwayFromParty();
        else if (code >= mrFaceUp && code <= mrFaceAwayFromParty)
            ApplyTurn(code);
        // A forward move has no case above, so it adds a step in the direction last set. The
        // target stays unwrapped, as JumpTo expects.
        if (code >= 0 && code <= mrMoveForward) {
            targetX += DirectionDX(Direction);
            targetY += DirectionDY(Direction);
        }
    }
    // Moves past the end command before trying. A refused jump that may not be skipped goes back
    // to begin, which RunRoute sees as an unchanged index and tries again in a later frame.
    ++index;
    MoveWait = MoveWaitOf(Frequency);
    if (JumpTo(targetX, targetY))
        return;
    if (route.SkipImpossible) {
        Direction = savedDirection;
        Facing = savedFacing;
    } else {
        index = begin;
    }
}

// ----- drawing -----

void TLcfgCharacter::DrawSpriteAt(TAuroraBoard& board, int x, int y)
{
    TLcfgMap& map = *Context->Map;
    if (SpriteName.empty()) {
        TLcfChipSetGraphic& chips = map.ChipSetGraphic();
        // The level is set on the map's chip set graphic, not on this character, so it returns to
        // 0 afterwards, or later chips would be drawn with it.
        chips.SetOpacityLevel(Transparency);
        chips.DrawChip(board, x - 8, y - 16, 16, crUpperBase + SpriteIndex, Context->System->FrameCount);
        chips.SetOpacityLevel(0);
        return;
    }
    TLcfCharSetGraphic& sprites = map.CharSetGraphic();
    // A character read from a saved game gets its SpriteName without SetSprite, so its sheet may
    // have to be acquired here.
    int slot = sprites.IndexOf(SpriteName);
    if (slot < 0)
        slot = sprites.Acquire(SpriteName);
    TAuroraSheet& sheet = sprites.SheetAt(slot);
    // The sprite's own flash on the first control, the screen's tone and
    // flash on the second.
    sheet.ColorControl1.SetFlash(FlashRed, FlashGreen, FlashBlue, static_cast<int>(std::nearbyint(FlashLevel)));
    if (Context->Screen)
        Context->Screen->ApplyScreenTone(sheet);
    sprites.Transparent = true;
    sprites.TransparencyLevel = std::clamp(Transparency, 0, 7);
    sprites.DrawCharacter(board, x, y, slot, SpriteIndex, Facing, Pattern, TerrainDisplay());
}

void TLcfgCharacter::DrawCopiesOnLoopingMap(TAuroraBoard& board, int x, int y)
{
    const TLcfgMap& map = *Context->Map;
    const int w = map.MapWidth();
    const int h = map.MapHeight();
    // A map this small can show both of its edges at once, so the character is drawn again one map
    // further on, at x + 320 for 20 cells. If both axes qualify, it is drawn four times.
    const bool smallH = map.LoopsHorizontally() && w <= 21;
    const bool smallV = map.LoopsVertically() && h <= 16;
    DrawSpriteAt(board, x, y);
    if (smallH) {
        DrawSpriteAt(board, x + w * 16, y);
        if (smallV)
            DrawSpriteAt(board, x + w * 16, y + h * 16);
    }
    if (smallV)
        DrawSpriteAt(board, x, y + h * 16);
}

void TLcfgCharacter::Draw(TAuroraBoard& board)
{
    if (!Active)
        return;
    const int shakeX = Context->Screen ? Context->Screen->ShakeX : 0;
    const int shakeY = Context->Screen ? Context->Screen->ShakeY : 0;
    DrawCopiesOnLoopingMap(board, ScreenX() + shakeX, ScreenY() + shakeY - JumpHeight());
}

// ----- the event list -----

TLcfgCharacter& TLcfgCharacterList::AddCharacter(int32_t id)
{
    auto& character = static_cast<TLcfgCharacter&>(Add(id));
    character.Attach(Context);
    character.Clear();
    return character;
}

void TLcfgCharacterList::LoadFromStream(TStreamReader& stream)
{
    // Saved events fit only the map they were saved with. If the party's count differs from the
    // map file's, the whole block is skipped, which leaves the list as it was and the stream at
    // its end. The party and map file must be loaded first for this test to mean anything.
    if (Context && Context->Party && Context->MapFile && Context->Party->MapSaveCount != Context->MapFile->SaveCount) {
        stream.Skip(stream.Remaining());
        return;
    }
    TCatalog::LoadFromStream(stream);
}

void TLcfgCharacterList::LoadItem(size_t index, TStreamReader& stream)
{
    auto& character = *CharacterAt(index);
    // The context is attached before the fields are read, as a character made by the catalog's
    // loading does not pass through AddCharacter.
    character.Attach(Context);
    TCatalog::LoadItem(index, stream);
}

} // namespace tarnwell
