/*
 * Turns the events of a map file into characters that show one page at a time and act on it. Clear
 * and AfterLoad find the template, RefreshPage picks a page from it, and ApplyPage copies that
 * page into the fields the base class works with. Update gives the parallel script its pass before
 * the base update, while UpdateSelfMovement handles forced routes, autorun, touch and the page's
 * own movement. Start only raises a request and pauses the event; it runs no script itself. The
 * context must be attached before Clear, or no template is found.
 */
#include "world/LGD_Event.h"

#include "core/Random.h"
#include "data/Comparison.h"
#include "data/LD_Event.h"
#include "data/LD_Map.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"
#include "world/ParallelScripts.h"
#include "world/PartyQueries.h"

namespace tarnwell {

namespace {

// Movement types of a page.
enum TMoveType : int {
    mtFixed = 0,
    mtRandom = 1,
    mtVertical = 2,
    mtHorizontal = 3,
    mtTowardsParty = 4,
    mtAwayFromParty = 5,
    mtCustomRoute = 6,
};

// Animation types of a page.
constexpr int AnimationFixedGraphic = 4;
constexpr int AnimationSpin = 5;

// A blocked walker gives up waiting after this many frames beyond its move wait.
constexpr int BlockedPatience = 60;
// Vertical and horizontal walkers turn around after this many.
constexpr int BounceDelay = 20;

} // namespace

// --- TLcfgEventItem ----------------------------------------------------------

TLcfgEventItem::TLcfgEventItem()
{
    // During the base constructor the virtual call reaches only the base Clear, so the fields of
    // this class need their own call.
    Clear();
}

void TLcfgEventItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x65: field.DefineFlag("startRequest", StartRequest, false); break;
    case 0x66: field.DefineInteger("pageRouteIndex", PageRouteIndex, 0); break;
    case 0x67: field.DefineFlag("startedByActionKey", StartedByActionKey, false); break;
    case 0x6C: field.DefineRecord("interpreter", Interpreter); break;
    // Ids not listed here fall through to the character's chunks; an id used in both classes would
    // hide the base field.
    default: TLcfgCharacter::DefineField(id, field, reading); break;
    }
}

void TLcfgEventItem::Clear()
{
    TLcfgCharacter::Clear();
    // Both pointers are dropped before the early return, so none outlives its map file here. With
    // FPage empty, RefreshPage also applies the chosen page in full.
    FTemplate = nullptr;
    FPage = nullptr;
    if (!Context || !Context->MapFile)
        return;
    FTemplate = Context->MapFile->Events.Find(Id());
    MapId = Context->MapFile->Id();
    if (FTemplate) {
        PosX = FTemplate->X;
        PosY = FTemplate->Y;
    }
    RefreshPage();
}

void TLcfgEventItem::AfterLoad()
{
    TLcfgCharacter::AfterLoad();
    // The template pointer is not a saved field, so it is found again by id. RefreshPage then
    // leaves the loaded fields alone if the choice equals FPage, and otherwise applies the new
    // page over them.
    if (Context && Context->MapFile)
        FTemplate = Context->MapFile->Events.Find(Id());
    RefreshPage();
}

int TLcfgEventItem::CurrentPageId() const
{
    return FPage ? FPage->Id() : 0;
}

int TLcfgEventItem::Trigger() const
{
    return FPage ? static_cast<int>(FPage->Trigger) : static_cast<int>(trNone);
}

// Every flagged test must pass, so a condition without flags holds. Item, hero and timer tests
// fail when there are no party queries. Timers hold at or below their limit: with 10 seconds set,
// 10 and 9 pass but 11 does not.
bool TLcfgEventItem::ConditionHolds(const TLcfEventCondition& condition) const
{
    const TLcfgSystem& system = *Context->System;
    const TPartyQueries* party = Context->PartyQueries;
    const uint8_t flags = condition.Flags;
    if ((flags & ecSwitchA) && !system.Switch(condition.SwitchA))
        return false;
    if ((flags & ecSwitchB) && !system.Switch(condition.SwitchB))
        return false;
    if ((flags & ecVariable) &&
        !CompareByCode(system.Variable(condition.Variable), condition.Comparison, condition.Value))
        return false;
    if ((flags & ecItem) && !(party && party->OwnsItem(condition.Item)))
        return false;
    if ((flags & ecHero) && !(party && party->HeroInParty(condition.Hero)))
        return false;
    if ((flags & ecTimer1) && !(party && party->TimerSeconds(1) <= condition.Timer1Seconds))
        return false;
    if ((flags & ecTimer2) && !(party && party->TimerSeconds(2) <= condition.Timer2Seconds))
        return false;
    return true;
}

bool TLcfgEventItem::PageHolds(const TLcfEventPageItem& page) const
{
    return ConditionHolds(page.Condition);
}

const TLcfEventPageItem* TLcfgEventItem::ChoosePage() const
{
    if (!FTemplate)
        return nullptr;
    const TLcfEventPage& pages = FTemplate->Pages;
    // Searches from the last page to the first, so the later page wins when several hold. Testing
    // before the decrement lets the unsigned index end properly: three pages give 2, 1, 0.
    for (size_t i = pages.Count(); i-- > 0;) {
        const TLcfEventPageItem& page = *pages.Items(i);
        if (PageHolds(page))
            return &page;
    }
    return nullptr;
}

void TLcfgEventItem::RefreshPage()
{
    if (!Context || !Context->System)
        return;
    const TLcfEventPageItem* chosen = ChoosePage();
    // An event without a page becomes passable and loses any pending start. Its sprite fields keep
    // their old values, but Draw skips it.
    if (!chosen) {
        StartRequest = false;
        Paused = false;
        FPage = nullptr;
        Through = true;
        return;
    }
    // Refreshing may happen after any switch change; applying the same page again would reset its
    // interpreter, pause and waits.
    if (chosen == FPage)
        return;
    const TLcfEventPageItem* old = FPage;
    FPage = chosen;
    ApplyPage(*chosen, old);
}

int TLcfgEventItem::PageMoveWait(bool randomType) const
{
    const int wait = MoveWaitOf(Frequency);
    // Varies the wait between three and six fifths. For a wait of 20, a draw of 0 gives 12 and a
    // draw of 3 gives 24. Dividing last keeps the rounding loss small.
    if (randomType)
        return (Context->Random->Next(4) + 3) * wait / 5;
    return wait;
}

void TLcfgEventItem::ApplyPage(const TLcfEventPageItem& page, const TLcfEventPageItem* old)
{
    StartRequest = false;
    Paused = false;
    SpriteName = page.Graphic;
    SpriteIndex = page.GraphicIndex;
    // A step under way keeps its direction. A standing event also keeps the way it has turned if
    // both pages have the same direction and pattern.
    if (!IsMoving() && (!old || old->Direction != page.Direction || old->Pattern != page.Pattern)) {
        Direction = page.Direction;
        Facing = page.Direction;
    }
    if (page.AnimationType == AnimationFixedGraphic || page.AnimationType == AnimationSpin)
        Pattern = page.Pattern;
    Transparency = page.Translucent ? 3 : 0;
    Frequency = page.MovementFrequency;
    Layer = page.Layer;
    OverlapForbidden = page.NoOverlap != 0;
    AnimationType = page.AnimationType;
    Speed = page.MovementSpeed;
    // Types 2 to 4 lock the facing, which then takes the page's direction even in the middle of a
    // step.
    FacingLocked = page.AnimationType >= 2 && page.AnimationType <= 4;
    if (FacingLocked)
        Facing = page.Direction;
    // Frequency must already be the new page's here, since both waits derive from it.
    if (page.MovementType == mtCustomRoute)
        MoveWait = MoveWaitOf(Frequency) / 2;
    else
        MoveWait = PageMoveWait(page.MovementType == mtRandom);
    // Equal route commands let the event go on from its place in the route instead of starting
    // over.
    if (!old || !old->Route.SameCommands(page.Route))
        PageRouteIndex = 0;
    // Also undoes the passable state that RefreshPage sets while no page holds.
    Through = RouteThrough;
    // Stops the old page's parallel script; Update loads the new one if that page is parallel.
    Interpreter.Clear();
}

void TLcfgEventItem::Start()
{
    // A pending request is not raised twice, and a script of one command or none never starts.
    if (!Active || StartRequest || !FPage || FPage->Script.Count() <= 1)
        return;
    StartRequest = true;
    Paused = true;
    const int trigger = FPage->Trigger;
    if (trigger == trAutorun || trigger == trParallel || FacingLocked || AnimationType == AnimationSpin)
        return;
    // FaceParty works on Direction, so the result is moved to Facing and the old direction put
    // back. The event looks at the party but later walks on its former way.
    const uint8_t direction = Direction;
    FaceParty();
    Facing = Direction;
    Direction = direction;
}

bool TLcfgEventItem::MapInterpreterRunning() const
{
    return Context->MapInterpreterRunning();
}

bool TLcfgEventItem::TouchStarts()
{
    // Restarts the move wait even if Start declines. The result is also true when a request was
    // already pending.
    StopCount = 0;
    Start();
    StartedByActionKey = false;
    return StartRequest;
}

bool TLcfgEventItem::CheckTouchHere()
{
    const TLcfgParty& party = *Context->Party;
    // Sharing the party's cell counts only for events below or above it; those on its level use
    // CheckTouchAhead. A forced route of the party suppresses this touch.
    if (MapInterpreterRunning() || party.PosX != PosX || party.PosY != PosY || Layer == clSame ||
        Trigger() != trEventTouch || party.RouteActive)
        return false;
    return TouchStarts();
}

bool TLcfgEventItem::CheckTouchAhead()
{
    const TLcfgParty& party = *Context->Party;
    if (MapInterpreterRunning() || Layer != clSame || Trigger() != trEventTouch || AheadX(Direction) != party.PosX ||
        AheadY(Direction) != party.PosY)
        return false;
    return TouchStarts();
}

void TLcfgEventItem::Move(int direction)
{
    TLcfgCharacter::Move(direction);
    // No movement after the base Move means the step was blocked, perhaps by the party standing
    // ahead.
    if (!IsMoving())
        CheckTouchAhead();
}

void TLcfgEventItem::UpdateFacing()
{
    if (FPage && FPage->AnimationType != AnimationSpin)
        TLcfgCharacter::UpdateFacing();
}

void TLcfgEventItem::Update()
{
    // Tested before the interpreter, so an event already processed gets no second parallel pass.
    if (!Active || Processed)
        return;
    if (FPage) {
        // Loading again once the script has ended makes a parallel page loop.
        if (FPage->Trigger == trParallel && !Interpreter.IsRunning())
            Interpreter.LoadScript(Id(), FPage->Script);
        if (Context->ParallelScripts)
            Context->ParallelScripts->RunParallelPass(Interpreter);
    }
    TLcfgCharacter::Update();
}

void TLcfgEventItem::Draw(TAuroraBoard& board)
{
    if (FPage)
        TLcfgCharacter::Draw(board);
}

void TLcfgEventItem::UpdateSelfMovement()
{
    if (!FPage)
        return;
    // The forced route comes first; if it sets the event moving, the touch check and the page's
    // own movement wait.
    RunRoute(Route, RouteIndex, true);
    if (FPage->Trigger == trAutorun) {
        Start();
        StartedByActionKey = false;
    }
    if (IsMoving())
        return;
    CheckTouchHere();
    // StopCount must reach MoveWait before the page's own movement acts, and a pause or forced
    // route holds it back.
    if (!FPage || Paused || RouteActive || FPage->MovementType == mtFixed || StopCount < MoveWait)
        return;
    if (MapInterpreterRunning() && !Context->System->ContinueMoving)
        return;
    MoveByType();
}

void TLcfgEventItem::MoveByType()
{
    const int type = FPage->MovementType;
    // Kept so that a blocked attempt can restore the direction it began with.
    const uint8_t remembered = Direction;
    const int wait = MoveWaitOf(Frequency);
    TRandom& random = *Context->Random;
    switch (type) {
    case mtRandom: {
        // Draws 0 and 1 turn left, 2 and 3 right, 4 around, and 5 to 7 go straight on. From 8 the
        // event stays and StopCount restarts at a random point, which shortens the next wait.
        const int draw = random.Next(10);
        if (draw <= 1)
            TurnLeft();
        else if (draw <= 3)
            TurnRight();
        else if (draw == 4)
            TurnAround();
        else if (draw >= 8) {
            StopCount = random.Next(MoveWait);
            return;
        }
        Move(Direction);
        break;
    }
    case mtVertical:
    case mtHorizontal:
        if (type == mtVertical && Direction != drUp && Direction != drDown)
            Direction = drDown;
        if (type == mtHorizontal && Direction != drRight && Direction != drLeft)
            Direction = drRight;
        Move(Direction);
        // A blocked walker first waits 20 counts beyond its move wait, then turns and tries at
        // once. With a wait of 16 it turns at 36.
        if (!IsMoving() && StopCount >= wait + BounceDelay) {
            TurnAround();
            Move(Direction);
        }
        break;
    case mtTowardsParty:
    case mtAwayFromParty: {
        const int draw = random.Next(10);
        // Off screen the direction is always random. On screen, 0 picks a random one, 1 keeps the
        // current one, and higher draws face to or from the party.
        if (!IsOnScreen() || draw == 0)
            FaceRandom();
        else if (draw != 1) {
            if (type == mtTowardsParty)
                FaceParty();
            else
                FaceAwayFromParty();
        }
        Move(Direction);
        break;
    }
    // Returns at once, so a page route skips the blocked handling and the new wait below.
    case mtCustomRoute: RunRoute(FPage->Route, PageRouteIndex, false); return;
    default: return;
    }
    if (!IsMoving()) {
        // Until patience runs out, the old direction returns and StopCount stays, so the next call
        // can try again. With a wait of 16 it gives up at 76, keeps the new direction and waits
        // afresh.
        if (StartRequest || StopCount >= wait + BlockedPatience) {
            StopCount = 0;
        } else {
            Direction = remembered;
            if (!FacingLocked)
                Facing = remembered;
        }
        return;
    }
    // Reached only when a step has begun, so blocked attempts do not change the wait.
    MoveWait = PageMoveWait(type == mtRandom);
}

// --- the event list -----------------------------------------------------------

namespace {

constexpr const char* MissingEvent = "Event script referenced an event that does not exist.";

} // namespace

std::unique_ptr<TCatalogItem> CreateEventItem()
{
    return std::make_unique<TLcfgEventItem>();
}

TLcfgEventItem* FindEvent(const TLcfgCharacterList& events, int32_t id)
{
    // The cast gives null both for an absent id and for an item of another type, and EventById
    // turns either into the lookup error.
    return dynamic_cast<TLcfgEventItem*>(events.Find(id));
}

TLcfgEventItem& EventById(const TLcfgCharacterList& events, int32_t id)
{
    if (TLcfgEventItem* event = FindEvent(events, id))
        return *event;
    throw ELookupError(MissingEvent);
}

TLcfgEventItem& EventAt(const TLcfgCharacterList& events, size_t index)
{
    if (auto* event = dynamic_cast<TLcfgEventItem*>(events.CharacterAt(index)))
        return *event;
    throw ELookupError(MissingEvent);
}

} // namespace tarnwell
