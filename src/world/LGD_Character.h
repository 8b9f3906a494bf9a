#pragma once

// TLcfgCharacter: everything that walks on a map - the party's sprite, the
// three vehicles and every run-time map event. It owns the cell, direction,
// facing, step-by-step movement (256 sub-units per cell), jumps, passage and
// collision rules, forced move routes and sprite drawing.
//
// How a map event hooks in (TLcfgEventItem derives from this class):
// - It is an item of the map's event list (TLcfgCharacterList below), which
//   gives it the game context with Attach before it is cleared or loaded, so
//   its Clear can read its map-file template. Its constructor's Clear runs
//   without a context (Context is null then) and must tolerate that.
// - Its record id is the event id (> 0); the party and the vehicles have id 0.
// - It overrides UpdateSelfMovement (page movement types), Move (touch ahead),
//   UpdateFacing, Update (its parallel interpreter before the base Update),
//   Draw (only with a page) and the event queries in the "map event" section:
//   HasPage, Trigger, Start, StartRequested, SetStartedByActionKey,
//   RefreshPage. The map, the party and the field scene use only those.
// - Route command 32/33 (switch on/off) calls TLcfgMap::RefreshPages, which
//   calls RefreshPage on every event.

#include "data/Catalog.h"
#include "data/LD_MoveRoute.h"

#include <cstdint>
#include <string>

namespace tarnwell {

class TAuroraBoard;
class TAuroraSheet;
struct TGameContext;

// Movement directions; facings use only the first four.
enum TDirection : int {
    drUp = 0,
    drRight = 1,
    drDown = 2,
    drLeft = 3,
    drUpRight = 4,
    drDownRight = 5,
    drDownLeft = 6,
    drUpLeft = 7,
};

// Passage sides: the bit of a passage byte and the side a cell is left or
// entered by; sdStanding is the landing rule.
enum TSide : int { sdLower = 0, sdLeft = 1, sdRight = 2, sdUpper = 3, sdStanding = 4 };

// Event triggers (a character without a selected page reports trNone).
enum TTrigger : int {
    trActionKey = 0,
    trPartyTouch = 1,
    trEventTouch = 2,
    trAutorun = 3,
    trParallel = 4,
    trNone = 5,
};

// Layers: below, level with and above the party.
enum TCharacterLayer : int { clBelow = 0, clSame = 1, clAbove = 2 };

// "No origin" for CanMove: only the destination is tested.
inline constexpr int32_t NoOrigin = 2147483647;

// The speed and frequency tables of map characters; indices outside the
// tables are clamped to them, so damaged save data cannot read past them.
int WalkStep(int speed);
int JumpStep(int speed);
int MovingPeriod(int speed);
int StandingPeriod(int speed);
int SpinPeriod(int speed);
int MoveWaitOf(int frequency);

int DirectionDX(int direction);
int DirectionDY(int direction);
int ReverseDirection(int direction);

class TLcfgCharacter : public TCatalogItem {
public:
    TLcfgCharacter() { Clear(); }

    // The world this character lives in; the owner sets it before use.
    void Attach(TGameContext* context) { Context = context; }
    TGameContext* GameContext() const { return Context; }

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;

    // ----- saved fields (chunk table) -----
    bool Active = true;
    int32_t MapId = 0;
    int32_t PosX = 0;
    int32_t PosY = 0;
    uint8_t Direction = drDown;
    uint8_t Facing = drDown;
    int32_t Pattern = 1;
    int32_t Transparency = 0;
    int32_t Remaining = 0;
    int32_t Frequency = 2;
    uint8_t Layer = clSame;
    bool OverlapForbidden = false;
    uint8_t AnimationType = 0;
    bool FacingLocked = false;
    int32_t Speed = 3;
    TLcfMoveRoute Route;
    bool RouteActive = false;
    int32_t RouteIndex = 0;
    bool RouteDone = false;
    bool Hidden = false;
    bool RouteThrough = false;
    bool AnimationStopped = false;
    bool Through = false;
    int32_t StopCount = 0;
    int32_t AnimCount = 0;
    int32_t MoveWait = 0;
    bool Jumping = false;
    int32_t JumpStartX = 0;
    int32_t JumpStartY = 0;
    bool Paused = false;
    bool Flying = false;
    std::string SpriteName;
    int32_t SpriteIndex = 0;
    bool Processed = false;
    int32_t FlashRed = 100;
    int32_t FlashGreen = 100;
    int32_t FlashBlue = 100;
    double FlashLevel = 0;
    int32_t FlashFrames = 0;

    // Not saved: the frequency before the forced route began.
    int32_t SavedFrequency = 2;

    // ----- virtual operations, in the order of their slots -----
    virtual bool IsOnScreen() const;
    virtual bool CollidesWith(const TLcfgCharacter& other, bool tileBlocks) const;
    virtual bool CanMove(int fromX, int fromY, int toX, int toY);
    virtual void Move(int direction);
    virtual void Advance(int amount);
    virtual void UpdateAnimation();
    // What a standing character does next.
    virtual void UpdateSelfMovement() = 0;
    virtual void UpdateFacing();
    virtual void SetSprite(const std::string& name, int index);
    virtual void SetPosition(int map, int x, int y);
    virtual void Update();
    virtual void Draw(TAuroraBoard& board);

    // ----- map event queries (overridden by the event class) -----
    // Whether a page is selected (the party and the vehicles always "have" one).
    virtual bool HasPage() const { return true; }
    virtual int Trigger() const { return trNone; }
    // Asks the map interpreter to run this event's page.
    virtual void Start() {}
    virtual bool StartRequested() const { return false; }
    virtual void SetStartedByActionKey(bool flag) {}
    // Chooses the page again after a condition may have changed.
    virtual void RefreshPage() {}

    // ----- move routes -----
    void StartRoute(const TLcfMoveRoute& route, int frequency);
    void EndRoute();
    // Runs the route from Index (updated in place) as far as this frame
    // allows; forced routes pass Route and RouteIndex.
    void RunRoute(const TLcfMoveRoute& route, int32_t& index, bool forced);

    // ----- turning -----
    void TurnTowards(int x, int y);
    void TurnLeft();
    void TurnRight();
    void TurnAround();
    void TurnRandomly();
    void FaceRandom();
    void FaceParty();
    void FaceAwayFromParty();

    // ----- geometry and looks -----
    int ScreenX() const;
    int ScreenY() const;
    // Whether a character at that screen position shows (the test of IsOnScreen).
    static bool OnScreenAt(int x, int y) { return x >= -32 && x <= 352 && y >= -32 && y <= 272; }
    int TerrainUnder() const;
    int JumpHeight() const;
    int TerrainDisplay() const;
    int SideTowards(int fromX, int fromY, int toX, int toY) const;
    bool SameCellStanding(const TLcfgCharacter& other) const;
    bool JumpTo(int x, int y);
    void FlashSprite(int red, int green, int blue, double level, int frames);
    void SetHidden(bool flag);
    bool IsMoving() const { return Remaining > 0; }

protected:
    // The step or jump of this frame; kept apart so that vehicles and the
    // party can share the base Update.
    int StepAmount() const;
    // The cell ahead in a direction, wrapped on looping maps.
    int AheadX(int direction) const;
    int AheadY(int direction) const;
    // Draws a sheet sprite or upper chip with its anchor at (X, Y) on the
    // board, and its copies on small looping maps.
    void DrawSpriteAt(TAuroraBoard& board, int x, int y);
    void DrawCopiesOnLoopingMap(TAuroraBoard& board, int x, int y);
    // The upper chip passage flags of the tile this character shows.
    int OwnChipPassage() const;

    TGameContext* Context = nullptr;

private:
    bool MoveStraight(int direction);
    bool MoveDiagonal(int direction);
    void RouteMove(int code, int direction, bool skip, uint8_t savedDirection, uint8_t savedFacing, int32_t& index);
    void RouteJump(const TLcfMoveRoute& route, int32_t& index, uint8_t savedDirection, uint8_t savedFacing);
    void RouteTurn(int code, int32_t& index);
    // Runs one command; false when the route must return at once.
    bool RunRouteCommand(const TLcfMoveRoute& route, int32_t& index, uint8_t savedDirection, uint8_t savedFacing);
    void ApplyTurn(int code);
};

// The map's run-time event list: attaches the game context to every event
// before it is cleared or loaded, and hands its items out as characters.
class TLcfgCharacterList : public TCatalog {
public:
    TLcfgCharacterList(TItemFactory factory, const char* lookupMessage) : TCatalog(factory, lookupMessage) {}

    void Attach(TGameContext* context) { Context = context; }
    TGameContext* GameContext() const { return Context; }

    TLcfgCharacter* CharacterAt(size_t index) const { return static_cast<TLcfgCharacter*>(Items(index)); }
    // Adds an event with this id, attached and cleared with its context.
    TLcfgCharacter& AddCharacter(int32_t id);

    void LoadItem(size_t index, TStreamReader& stream) override;
    // The saved events replace the ones LoadMap built only while the map
    // file is the one they were saved with (the party's saved counter);
    // otherwise the chunk is passed over.
    void LoadFromStream(TStreamReader& stream) override;

protected:
    TGameContext* Context = nullptr;
};

} // namespace tarnwell
