/*
 * Runs event scripts line by line for three drivers: one for the map, one that repeats its bottom
 * script, and one for battle. On each call a driver counts down frame waits and holds for
 * messages, then has ExecuteCommand run lines until one must wait or the line budget is spent.
 * ExecuteCommand settles pending waits, moves the top frame past its line and dispatches it.
 * Commands that take time leave flags in the shared State, which later calls check before going
 * on. The drivers differ mainly in when they hold and in how they end a frame.
 */
#include "script/LGD_Scripter.h"

#include "data/LD_CmnEvent.h"
#include "data/LD_Event.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "platform/KeyCodes.h"
#include "script/BattleCommandHandler.h"
#include "script/EventCode.h"
#include "script/SceneCommandHandler.h"
#include "ui/MessagePool.h"
#include "ui/MessageWindow.h"
#include "world/GameContext.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"

#include <cstdio>

namespace tarnwell {

void TScriptContext::ReportSkipped(int32_t code, const TLcfgScriptData& frame)
{
    // The place is passed as a function, so its text is built just when Count asks for it.
    Skipped.Count(code, [&] { return PlaceOf(frame); });
}

// Tries the frame's map event first, then a common event with an equal script, and falls back to
// the map and line alone.
std::string TScriptContext::PlaceOf(const TLcfgScriptData& frame) const
{
    // The frame has moved past the line it runs: its position is the line's
    // number counted from 1.
    const std::string line = "line " + std::to_string(frame.Position);
    const int32_t mapId = Game && Game->Party ? Game->Party->MapId : 0;
    const TLcfgEventItem* event = frame.EventId > 0 && Game && Game->Map ? FindEvent(Game->Map->Events(), frame.EventId)
                                                                         : nullptr;
    if (event) {
        // A called page need not be the event's current one.
        int page = event->CurrentPageId();
        // The page is found by comparing scripts. If several pages are equal the last one is
        // named; if none is, the current page stays.
        if (event->Template())
            for (const TLcfEventPageItem& candidate : event->Template()->Pages)
                if (candidate.Script == frame.Script)
                    page = candidate.Id();
        return "map " + std::to_string(mapId) + ", event " + std::to_string(frame.EventId) + ", page " +
               std::to_string(page) + ", " + line;
    }
    // Frames of common events carry event id 0 and no id of their own, so the owner is found by
    // its script; the first equal one is named.
    if (Game && Game->CommonEvents)
        for (const TLcfgCommonEventItem& common : *Game->CommonEvents)
            if (common.Template() && common.Template()->Script == frame.Script)
                return "common event " + std::to_string(common.Id()) + ", " + line;
    return "map " + std::to_string(mapId) + ", " + line;
}

// --- TLcfgBaseScripter -------------------------------------------------------

const TLcfgCharacterList* TLcfgBaseScripter::MapEvents() const
{
    const TGameContext* game = Context.Game;
    return game && game->Map ? &game->Map->Events() : nullptr;
}

bool TLcfgBaseScripter::MessageVisible() const
{
    return Context.Message && Context.Message->IsOpen();
}

bool TLcfgBaseScripter::MessageClosing() const
{
    return Context.Message && Context.Message->ClosingState() > 0;
}

// Open when no message is visible, or at the moment a window that was open before starts to close.
// The next message can then take over that window instead of waiting for it to vanish.
bool TLcfgBaseScripter::MessageGateOpen() const
{
    return !MessageVisible() || (Context.Message->JustStartedClosing() && Context.Message->OpenedBefore());
}

void TLcfgBaseScripter::RefreshPages() const
{
    if (Context.Game->Map)
        Context.Game->Map->RefreshPages();
}

void TLcfgBaseScripter::ClearFace() const
{
    // The name is emptied before the rebuild, which would otherwise still find the old face.
    Context.Game->System->MessageFaceName.clear();
    Context.Game->System->RebuildFacePicture();
}

void TLcfgBaseScripter::ClearPressedKeys() const
{
    if (Context.Game->Input)
        Context.Game->Input->Flush();
}

// Returns a reference, so it cannot report a missing character by null. A party or vehicle code
// with no object behind it falls through and is looked up as an event id.
TLcfgCharacter& TLcfgBaseScripter::ResolveCharacter(int32_t reference) const
{
    const TGameContext& game = *Context.Game;
    switch (reference) {
    case crParty:
        if (game.Party)
            return *game.Party;
        break;
    case crBoat:
    case crShip:
    case crAirship:
        // Vehicles are addressed by their distance from the party's code.
        if (TLcfgShip* ship = game.Ship(reference - crParty))
            return *ship;
        break;
    case crThisEvent: {
        const TLcfgScriptData* frame = State.TopFrame();
        // This event means the owner of the top frame, so inside a called event it is the called
        // one.
        reference = frame ? frame->EventId : 0;
        break;
    }
    default: break;
    }
    const TLcfgCharacterList* events = MapEvents();
    if (!events)
        throw ELookupError("Event script referenced an event that does not exist.");
    return EventById(*events, reference);
}

// The event is released before the pop, because frame points into the stack and its id is needed.
void TLcfgBaseScripter::EndFrame()
{
    const TLcfgScriptData* frame = State.TopFrame();
    // Just the last frame on the stack releases its event. While a caller remains below, the
    // script is still running and the event must stay paused.
    if (frame && State.Stack.Count() == 1 && frame->EventId > 0) {
        if (const TLcfgCharacterList* events = MapEvents()) {
            if (TLcfgEventItem* event = FindEvent(*events, frame->EventId)) {
                event->UpdateFacing();
                event->Paused = false;
            }
        }
        ClearFace();
    }
    State.PopFrame();
    // Pending waits are dropped with the frame, also when a caller goes on, so that the caller is
    // not held by a wait the ended script left.
    State.WaitMessage = false;
    State.WaitRoutes = false;
    State.WaitKeyInput = false;
    State.WaitKeyPress = false;
    State.MeasureTime = false;
    State.TimeCount = 0;
    State.WaitFrames = 0;
}

// Stops at the first line that is not indented deeper, without running it. For a branch at index 4
// with a body at 5 to 7, the position goes from 5 to 8. If the lines run out it stops at their
// count, and ExecuteCommand then ends the frame.
void TLcfgBaseScripter::SkipToSameIndent(TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    const auto& lines = frame.Script.Lines;
    while (frame.Position < static_cast<int32_t>(lines.size()) &&
           lines[static_cast<size_t>(frame.Position)].Indent > line.Indent)
        ++frame.Position;
}

// Checks just the key groups switched on in State. A later group overwrites an earlier one, so
// with several keys down operators win over digits, digits over cancel, cancel over decision, and
// decision over directions.
int TLcfgBaseScripter::ReadKey(bool pressed) const
{
    const TMultiInput* input = Context.Game->Input;
    if (!input)
        return skNone;
    const uint32_t keys = pressed ? input->Trigger() : input->Press();
    // The shift binds tighter than the bit test, so this reads the single bit of the given button.
    const auto down = [keys](int button) { return (keys >> button & 1) != 0; };
    int result = skNone;
    if (State.KeyDirections) {
        if (pressed) {
            // With several directions at once the order is up, right, left, down.
            result = down(ibUp)      ? skUp
                     : down(ibRight) ? skRight
                     : down(ibLeft)  ? skLeft
                     : down(ibDown)  ? skDown
                                     : result;
        } else {
            // Dir4 answers in numeric pad digits: 2 down, 4 left, 6 right, 8 up.
            switch (input->Dir4()) {
            case 2: result = skDown; break;
            case 4: result = skLeft; break;
            case 6: result = skRight; break;
            case 8: result = skUp; break;
            default: break;
            }
        }
    }
    if (State.KeyDecision && down(ibDecision))
        result = skDecision;
    if (State.KeyCancel && down(ibCancel))
        result = skCancel;
    if (State.KeyDigits) {
        // Counts down and stops at the first hit, so the highest digit held wins.
        for (int digit = 9; digit >= 0; --digit) {
            if (down(ibDigit0 + digit)) {
                result = skDigit0 + digit;
                break;
            }
        }
    }
    if (State.KeyOperators) {
        if (down(ibPeriod))
            result = skPoint;
        else if (down(ibDivide))
            result = skDivide;
        else if (down(ibMultiply))
            result = skTimes;
        else if (down(ibMinus))
            result = skMinus;
        else if (down(ibPlus))
            result = skPlus;
    }
    return result;
}

// Looks at every character on the map, whichever script started its route. Without a map nothing
// runs, so a wait for routes ends.
bool TLcfgBaseScripter::RoutesRunning() const
{
    const TLcfgMap* map = Context.Game->Map;
    if (!map)
        return false;
    for (int i = 0; i < map->CharacterCount(); ++i) {
        const TLcfgCharacter* character = map->CharacterAt(i);
        if (character && character->RouteActive && !character->RouteDone)
            return true;
    }
    return false;
}

// The wait states a command left; false while one still holds this frame.
bool TLcfgBaseScripter::ResolveWaits()
{
    // While a scene's follow-up holds, none of the waits below is looked at.
    if (Context.Scenes && !Context.Scenes->ResolveFollowUp(MessageVisible()))
        return false;
    if (State.EscapeEndsEvent) {
        // The battle command's escape mode 1: an escape ends the script
        // right after the battle.
        State.EscapeEndsEvent = false;
        const TLcfgScriptData* frame = State.TopFrame();
        // Position is one past the battle line, so that line is at Position - 1; the range check
        // keeps this index valid.
        if (frame && frame->Position >= 1 && frame->Position <= static_cast<int32_t>(frame->Script.Lines.size())) {
            const TLcfEventScriptLine& battle = frame->Script.Lines[static_cast<size_t>(frame->Position - 1)];
            // Result 1 is the one the escape block asks for. The frame ends before that block
            // could run, and false ends this pass.
            if (battle.Code == ecBattle && frame->BranchResult(battle.Indent) == 1) {
                EndFrame();
                return false;
            }
        }
    }
    if (State.WaitRoutes) {
        if (RoutesRunning())
            return false;
        State.WaitRoutes = false;
    }
    if (State.WaitKeyInput) {
        if (MessageVisible())
            return false;
        const int key = ReadKey(true);
        // Written on each pass, with skNone while no key is down, so pages and other scripts can
        // see the variable during the wait.
        Context.Game->System->SetVariable(State.KeyVariable, key);
        RefreshPages();
        if (key == skNone)
            return false;
        State.WaitKeyInput = false;
        // Whole sixths of the count are stored: a count of 125 gives 20.
        if (State.MeasureTime)
            Context.Game->System->SetVariable(State.TimeVariable, State.TimeCount / 6);
    }
    if (State.WaitKeyPress) {
        if (MessageVisible())
            return false;
        const TMultiInput* input = Context.Game->Input;
        // The decision button is tested directly because ReadKey reports it just when its group is
        // switched on.
        if (!(input && input->Triggered(ibDecision)) && ReadKey(true) == skNone)
            return false;
        State.WaitKeyPress = false;
    }
    return true;
}

// True means the driver may go on with another line in this pass; false means it must stop and try
// again later.
bool TLcfgBaseScripter::ExecuteCommand()
{
    if (!ResolveWaits())
        return false;
    TLcfgScriptData* frame = State.TopFrame();
    if (!frame)
        return false;
    const auto& lines = frame->Script.Lines;
    if (frame->Position < 0 || frame->Position >= static_cast<int32_t>(lines.size())) {
        // A script without its end line ends where its lines end.
        EndFrame();
        // Counts as progress, so a caller below can go on in the same pass.
        return true;
    }
    const TLcfEventScriptLine& line = lines[static_cast<size_t>(frame->Position)];
    // Both message checks come before the position moves, so a line that has to wait is tried
    // again on the next pass.
    if (WaitsForMessageGate(line.Code) && !MessageGateOpen())
        return false;
    if (WaitsForClosedMessage(line.Code) && MessageVisible())
        return false;
    // Moves on before the command runs. Skips start from the line after the command, jumps
    // overwrite the position, and the line number in PlaceOf counts on this step too.
    ++frame->Position;
    Dispatch(*frame, line);
    return true;
}

// Block markers are commands too: reached from above, each compares the result stored at its
// indent with its own number and either enters or skips its body.
void TLcfgBaseScripter::Dispatch(TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    switch (line.Code) {
    case ecEndOfScript: EndFrame(); break;
    case ecShowMessage: ShowMessage(frame, line); break;
    case ecMessageOptions: MessageOptions(line); break;
    case ecFaceGraphic: FaceGraphic(line); break;
    case ecControlSwitches: ControlSwitches(line); break;
    case ecControlVariables: ControlVariables(line); break;
    case ecTimer: Timer(line); break;
    case ecChangeMoney: ChangeMoney(line); break;
    case ecChangeItems: ChangeItems(line); break;
    case ecChangeParty: ChangeParty(line); break;
    case ecChangeExperience:
    case ecChangeLevel:
    case ecChangeParameters:
    case ecChangeSkills:
    case ecChangeEquipment:
    case ecChangeHp:
    case ecChangeSp:
    case ecChangeCondition:
    case ecFullRecovery:
    case ecDamageHeroes:
    case ecChangeClass:
    case ecChangeBattleCommands: ChangeHeroes(line); break;
    case ecCombo: Combo(line); break;
    case ecChangeHeroName:
    case ecChangeHeroTitle:
    case ecChangeHeroSprite:
    case ecChangeHeroFace: ChangeLooks(line); break;
    case ecChangeVehicleGraphic:
    case ecChangeSystemMusic:
    case ecChangeSystemSound:
    case ecChangeSystemGraphic:
    case ecChangeTransition:
    case ecTeleportPermission:
    case ecEscapePermission:
    case ecSavePermission:
    case ecMenuPermission: ChangeSystemSettings(line); break;
    case ecShowChoices: ShowChoices(frame, line); break;
    case ecChoiceOption: EnterIfResult(frame, line, line.Param(0)); break;
    case ecInputNumber: InputNumber(line); break;
    case ecKeyInput: KeyInput(line); break;
    case ecWait: Wait(line); break;
    case ecComment: Comment(frame); break;
    case ecConditionalBranch: ConditionalBranch(frame, line); break;
    case ecBattleBranch: BattleBranch(frame, line); break;
    case ecElse:
    // A false condition is stored as 1, so else lines ask for 1.
    case ecBattleBranchElse: EnterIfResult(frame, line, 1); break;
    case ecVictoryBlock:
    case ecTransactionBlock:
    // Results of battles, shops and inns share one numbering: 0 for victory, a transaction or a
    // stay, 1 for escape, no transaction or cancelling, and 2 for defeat.
    case ecStayBlock: EnterIfResult(frame, line, 0); break;
    case ecEscapeBlock:
    case ecNoTransactionBlock:
    case ecCancelBlock: EnterIfResult(frame, line, 1); break;
    case ecDefeatBlock: EnterIfResult(frame, line, 2); break;
    case ecJumpToLabel: JumpToLabel(frame, line); break;
    case ecEndOfLoop: EndOfLoop(frame, line); break;
    case ecBreakLoop: BreakLoop(frame); break;
    case ecEndEventProcessing: EndFrame(); break;
    case ecEraseEvent: EraseEvent(frame); break;
    case ecCallEvent: CallEvent(frame, line.Param(0), line.Param(1), line.Param(2)); break;
    // Kind 0 is the common event call, so the page is not used.
    case ecCallCommonEvent: CallEvent(frame, 0, line.Param(0), 0); break;
    case ecMessageContinuation:
    case ecCommentContinuation:
    // Labels and loop starts do nothing when reached; they are marks that JumpToLabel and
    // EndOfLoop search for.
    case ecLabel:
    case ecLoop: break;
    default:
        // Each handler is asked in turn until one accepts the line. A line nobody takes is
        // reported if its code has a name; block ends and foreign codes pass silently.
        if (!MapCommand(line) && !ScreenCommand(line) &&
            !(Context.Battle && Context.Battle->BattleCommand(State, frame, line)) &&
            !(Context.Scenes && Context.Scenes->SceneCommand(State, frame, line)) && CommandName(line.Code))
            Context.ReportSkipped(line.Code, frame);
        break;
    }
}

// --- TLcfgScripter -----------------------------------------------------------

bool TLcfgScripter::ShowPoolMessage()
{
    TLcfMessagePool& pool = *Context.Pool;
    TLcfMessageWindow& window = *Context.Message;
    // While the window still shows text the pool is left untouched. True tells RunMap to end its
    // pass here.
    if (window.IsOpen() && !window.JustStartedClosing())
        return true;
    Context.Game->System->EventMessage = false;
    window.OpenMessage();
    while (pool.Count() && window.LineCount() < TLcfMessageWindow::MaxLines) {
        std::string line = pool.Take();
        // An empty line after text ends this message and is used up: the lines A, empty, B make
        // two windows. A leading empty line is added as a blank one.
        if (line.empty() && window.LineCount() > 0)
            break;
        window.AddLine(line);
    }
    if (window.LineCount() == 0)
        window.Close();
    else
        State.WaitMessage = true;
    return true;
}

// Starts at most one common event and one map event. If both start, the map event's frame lies on
// top and runs first.
void TLcfgScripter::StartReadyEvents()
{
    const TGameContext& game = *Context.Game;
    if (game.CommonEvents) {
        for (const TLcfgCommonEventItem& common : *game.CommonEvents) {
            if (common.ReadyToAutorun()) {
                State.PushFrame(0, common.Template()->Script);
                ClearFace();
                break;
            }
        }
    }
    if (const TLcfgCharacterList* events = MapEvents()) {
        for (size_t i = 0; i < events->Count(); ++i) {
            TLcfgEventItem& event = EventAt(*events, i);
            if (!event.StartRequest)
                continue;
            // The request is used up even if the event turns out to be inactive or without a page,
            // so it cannot start it later. Events after the one started keep their requests.
            event.StartRequest = false;
            if (!event.Active || !event.Page())
                continue;
            TLcfgScriptData& frame = State.PushFrame(event.Id(), event.Page()->Script);
            // Belongs to the new frame, where the action key condition reads it.
            frame.ActionKeyStart = event.StartedByActionKey;
            ClearFace();
            break;
        }
    }
}

bool TLcfgScripter::PartyBusyWithVehicle() const
{
    const TGameContext& game = *Context.Game;
    if (game.Party && (game.Party->Boarding || game.Party->Leaving))
        return true;
    const TLcfgShip* airship = game.Ship(vkAirship);
    return airship && (airship->Ascent > 0 || airship->Descent > 0);
}

bool TLcfgScripter::BreakKeyHeld() const
{
    const TGameContext& game = *Context.Game;
    // Function key codes are consecutive, so F1 plus 9 is F10. It works in test play alone.
    return game.TestPlay && game.Display && game.Display->InputState().KeyDown(platform::vk::F1 + 9);
}

// Ends just the top frame. If the script was called, its caller goes on, and holding the key ends
// another frame on each pass.
void TLcfgScripter::BreakOff()
{
    if (!State.IsRunning())
        return;
    if (Context.Message)
        Context.Message->Close();
    if (Context.Game->Party)
        Context.Game->Party->EndRoute();
    EndFrame();
}

void TLcfgScripter::RunMap()
{
    // The budget keeps a script that loops without waiting from freezing the game; it goes on from
    // the same place at the next call.
    for (int budget = LineBudget; budget > 0; --budget) {
        // One wait frame is used per call, since the pass ends here.
        if (State.WaitFrames > 0) {
            --State.WaitFrames;
            return;
        }
        // Tested before messages, so a script can also be broken off while its message is open.
        if (BreakKeyHeld()) {
            BreakOff();
            return;
        }
        if (Context.Pool && Context.Pool->Count() && ShowPoolMessage())
            return;
        // Also reached after a script ends within the pass, so the next ready event can start
        // without a frame between.
        if (!State.IsRunning()) {
            StartReadyEvents();
            if (!State.IsRunning())
                return;
        }
        if ((MessageVisible() && !MessageClosing()) || PartyBusyWithVehicle())
            return;
        if (State.MeasureTime)
            ++State.TimeCount;
        // A command may have switched the scene; further lines must then wait until the field is
        // back.
        if (!ExecuteCommand() || Context.Game->System->SceneNumber != snField)
            return;
    }
}

// --- TLcfgRegularScripter ----------------------------------------------------

void TLcfgRegularScripter::EndFrame()
{
    // The bottom frame is rewound, not popped, so its script starts over. Called frames above it
    // end normally.
    if (State.Stack.Count() < 2) {
        if (TLcfgScriptData* frame = State.TopFrame())
            frame->Position = 0;
        return;
    }
    TLcfgBaseScripter::EndFrame();
}

// Judged by the top frame, so inside a called event it is that event that counts. An event no
// longer on the map counts as erased; a frame with id 0 has no owner to lose.
bool TLcfgRegularScripter::OwnerErased() const
{
    const TLcfgScriptData* frame = State.TopFrame();
    if (!frame || frame->EventId <= 0)
        return false;
    const TLcfgCharacterList* events = MapEvents();
    const TLcfgEventItem* event = events ? FindEvent(*events, frame->EventId) : nullptr;
    return !event || !event->Active;
}

void TLcfgRegularScripter::RunPass()
{
    for (int budget = LineBudget; budget > 0; --budget) {
        if (!State.IsRunning())
            return;
        if (State.WaitFrames > 0) {
            --State.WaitFrames;
            return;
        }
        // Holds just for a message this script is waiting on; other open messages do not stop it
        // here.
        if (State.WaitMessage && MessageVisible())
            return;
        State.WaitMessage = false;
        if (State.MeasureTime)
            ++State.TimeCount;
        if (!ExecuteCommand() || !State.IsRunning() || OwnerErased() || Context.Game->System->SceneNumber != snField)
            return;
        // Jumps and loops set a position of at least 1, so 0 means EndFrame has rewound the
        // script. Stopping here limits it to one run per call.
        if (State.Stack.Count() == 1 && State.TopFrame()->Position == 0)
            return;
    }
}

// --- TLcfgBattleScripter -----------------------------------------------------

void TLcfgBattleScripter::Clear()
{
    State.Clear();
    FPageDone.fill(false);
}

// Pages count from 1 and are stored from 0. A number out of range reads as not done, and
// SetPageDone ignores it.
bool TLcfgBattleScripter::PageDone(int page) const
{
    return page >= 1 && page <= PageCount && FPageDone[static_cast<size_t>(page - 1)];
}

void TLcfgBattleScripter::SetPageDone(int page)
{
    if (page >= 1 && page <= PageCount)
        FPageDone[static_cast<size_t>(page - 1)] = true;
}

void TLcfgBattleScripter::EndFrame()
{
    TLcfgBaseScripter::EndFrame();
    // Keys pressed during the script are flushed so that they do not carry over into what follows
    // it.
    ClearPressedKeys();
}

// Pool lines come before script lines, and stopped is called just when ExecuteCommand has to
// yield, not when a wait, a message or the spent budget ends the call. A script that finishes also
// gets there, because the next ExecuteCommand finds no frame.
void TLcfgBattleScripter::RunBattle(const std::function<void()>& stopped)
{
    if (!State.IsRunning())
        return;
    if (State.WaitFrames >= 1) {
        --State.WaitFrames;
        return;
    }
    TLcfMessageWindow& window = *Context.Message;
    if (Context.Pool && Context.Pool->Count()) {
        if (window.IsOpen() && !window.JustStartedClosing())
            return;
        Context.Game->System->EventMessage = false;
        window.OpenLineWindow();
        // Shows one pool line per window. An empty line is taken out and leaves the window without
        // text, so it is closed again.
        while (Context.Pool->Count() && window.LineCount() == 0) {
            std::string line = Context.Pool->Take();
            if (line.empty())
                break;
            window.AddLine(line);
        }
        if (window.LineCount() == 0)
            window.Close();
        else
            State.WaitMessage = true;
        return;
    }
    if (State.WaitMessage && MessageVisible())
        return;
    State.WaitMessage = false;
    // Counted once per call, before the line loop, so the number of lines run does not affect the
    // measured time.
    if (State.MeasureTime)
        ++State.TimeCount;
    for (int budget = LineBudget; budget > 0; --budget) {
        if (!ExecuteCommand()) {
            if (stopped)
                stopped();
            return;
        }
    }
}

} // namespace tarnwell
