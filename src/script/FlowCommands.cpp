// The commands that steer the script itself: conditional branches and the
// result blocks, labels and jumps, loops, ending, erasing and calling.

#include "data/Comparison.h"
#include "data/DataBaseObj.h"
#include "data/LD_Event.h"
#include "data/LD_Map.h"
#include "script/BattleCommandHandler.h"
#include "script/EventCode.h"
#include "script/LGD_Scripter.h"
#include "world/GameContext.h"
#include "world/HeroNames.h"
#include "world/LGD_Event.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"
#include "world/PartyQueries.h"

namespace tarnwell {

namespace {

// Results of a branch entry (a true condition enters at once, so only the
// false result and the entered mark are stored).
constexpr uint8_t BranchFalse = 1;
// Differs from the results 0, 1 and 2 that the result blocks ask for, so once one block has been
// entered, the sibling blocks after it at the same indent no longer match and are skipped.
constexpr uint8_t BranchEntered = 255;

enum TConditionKind : int32_t {
    cdSwitch = 0,
    cdVariable = 1,
    cdTimer1 = 2,
    cdMoney = 3,
    cdItem = 4,
    cdHero = 5,
    cdFacing = 6,
    cdVehicle = 7,
    cdActionKey = 8,
    cdMusicLooped = 9,
    cdTimer2 = 10,
};

enum THeroTest : int32_t {
    htInParty = 0,
    htName = 1,
    htLevel = 2,
    htHp = 3,
    htSkill = 4,
    htWears = 5,
    htCondition = 6,
};

// Both directions include the bound: with value 500 and bound 500 the test holds in either mode. A
// mode other than 0 means at most.
bool AtLeastOrAtMost(int value, int32_t mode, int32_t bound)
{
    return mode == 0 ? value >= bound : value <= bound;
}

} // namespace

// The name test comes first because it needs just the name list and the line's text. The other
// tests go through the party queries and are false without them.
bool TLcfgBaseScripter::HeroCondition(const TLcfEventScriptLine& line) const
{
    const TPartyQueries* services = Context.Game->PartyQueries;
    const int32_t hero = line.Param(1);
    const int32_t value = line.Param(3);
    if (line.Param(2) == htName) {
        const THeroNames* names = Context.Game->HeroNames;
        return names && names->HeroName(hero) == line.Text;
    }
    if (!services)
        return false;
    switch (line.Param(2)) {
    case htInParty: return services->HeroInParty(hero);
    case htLevel: return services->HeroLevel(hero) >= value;
    case htHp: return services->HeroHp(hero) >= value;
    case htSkill: return services->HeroKnowsSkill(hero, value);
    case htWears: return services->HeroWears(hero, value);
    case htCondition: return services->HeroHasCondition(hero, value);
    default: return false;
    }
}

// Without party queries, timers and money read 0 and no item counts as owned. A test for at most
// some amount, or for an item not being owned, can therefore still hold.
bool TLcfgBaseScripter::Condition(const TLcfgScriptData& frame, const TLcfEventScriptLine& line) const
{
    const TGameContext& game = *Context.Game;
    const TLcfgSystem& system = *game.System;
    const TPartyQueries* services = game.PartyQueries;
    switch (line.Param(0)) {
    case cdSwitch: return system.Switch(line.Param(1)) == (line.Param(2) == 0 ? 1 : 0);
    case cdVariable: {
        // Parameter 2 tells whether parameter 3 is the number itself (0) or the id of a variable
        // to read it from.
        const int32_t operand = line.Param(2) == 0 ? line.Param(3) : system.Variable(line.Param(3));
        return CompareByCode(system.Variable(line.Param(1)), line.Param(4), operand);
    }
    case cdTimer1:
    case cdTimer2: {
        const int seconds = services ? services->TimerSeconds(line.Param(0) == cdTimer1 ? 1 : 2) : 0;
        return AtLeastOrAtMost(seconds, line.Param(2), line.Param(1));
    }
    case cdMoney: return AtLeastOrAtMost(services ? services->Money() : 0, line.Param(2), line.Param(1));
    case cdItem: {
        const bool owned = services && services->OwnsItem(line.Param(1));
        return line.Param(2) == 0 ? owned : !owned;
    }
    case cdHero: return HeroCondition(line);
    case cdFacing: {
        const int32_t direction = line.Param(2);
        // The direction is checked before the character is looked up, so a value outside 0 to 3
        // gives false without the lookup, which can throw.
        return direction >= 0 && direction <= 3 && ResolveCharacter(line.Param(1)).Facing == direction;
    }
    // The parameter counts vehicles from 0 and VehicleType from 1: parameter 2 holds for type 3.
    case cdVehicle: return game.Party && game.Party->VehicleType == line.Param(1) + 1;
    case cdActionKey: return frame.ActionKeyStart;
    case cdMusicLooped: return system.MusicEndedOrLooped();
    default: return false;
    }
}

// The frame already stands on the first line of the body, so a true condition simply returns and
// the body runs next. A false one stores 1 and skips to the next line at this indent; if that is
// an else line, it asks for 1 and lets its own body run.
void TLcfgBaseScripter::ConditionalBranch(TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    if (Condition(frame, line)) {
        frame.SetBranchResult(line.Indent, BranchEntered);
        return;
    }
    frame.SetBranchResult(line.Indent, BranchFalse);
    SkipToSameIndent(frame, line);
}

// Switches and variables as in the conditional branch; the battle's own
// conditions are the battle's to judge.
void TLcfgBaseScripter::BattleBranch(TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    // Kinds 0 and 1 mean the same here as in the conditional branch. A higher kind is false
    // outside battle.
    const bool holds = line.Param(0) <= 1 ? Condition(frame, line)
                                          : Context.Battle && Context.Battle->BattleBranchHolds(line);
    frame.SetBranchResult(line.Indent, holds ? BranchEntered : BranchFalse);
    if (!holds)
        SkipToSameIndent(frame, line);
}

// Shared by choices, else lines and result blocks. With result 1 stored, option 0 is skipped,
// option 1 runs and overwrites the result with the entered mark, and option 2 is then skipped as
// well.
void TLcfgBaseScripter::EnterIfResult(TLcfgScriptData& frame, const TLcfEventScriptLine& line, int value)
{
    if (frame.BranchResult(line.Indent) == value) {
        frame.SetBranchResult(line.Indent, BranchEntered);
        return;
    }
    SkipToSameIndent(frame, line);
}

// Searches from the top of the script, so jumps work in both directions and the first of several
// equal labels wins. Without a match the position stays, and the script goes on after the jump
// line.
void TLcfgBaseScripter::JumpToLabel(TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    const auto& lines = frame.Script.Lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Code == ecLabel && lines[i].Param(0) == line.Param(0)) {
            frame.Position = static_cast<int32_t>(i) + 1;
            return;
        }
    }
}

void TLcfgBaseScripter::EndOfLoop(TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    const auto& lines = frame.Script.Lines;
    // Position is already one past the end marker, so the line before the marker is at Position -
    // 2. For a marker at index 7 the search starts at 6; a loop line found at 3 sets the position
    // to 4, the first line of the body.
    for (int32_t i = frame.Position - 2; i >= 0; --i) {
        const TLcfEventScriptLine& start = lines[static_cast<size_t>(i)];
        if (start.Code == ecLoop && start.Indent == line.Indent) {
            frame.Position = i + 1;
            return;
        }
    }
}

void TLcfgBaseScripter::BreakLoop(TLcfgScriptData& frame)
{
    const auto& lines = frame.Script.Lines;
    while (frame.Position < static_cast<int32_t>(lines.size())) {
        const int32_t code = lines[static_cast<size_t>(frame.Position)].Code;
        // The end line is left in place, so the next command runs it and closes the frame in the
        // usual way.
        if (code == ecEndOfScript)
            return;
        // Steps over the line before testing it. Stopping on the end marker would run it next and
        // send the script back to the loop's start.
        ++frame.Position;
        if (code == ecEndOfLoop)
            return;
    }
}

// Clears just the Active flag; this script's own frame stays on the stack. Frames with event id 0
// belong to no map event and have nothing to erase.
void TLcfgBaseScripter::EraseEvent(const TLcfgScriptData& frame)
{
    if (frame.EventId == 0)
        return;
    if (const TLcfgCharacterList* events = MapEvents())
        if (TLcfgEventItem* event = FindEvent(*events, frame.EventId))
            event->Active = false;
}

void TLcfgBaseScripter::CallEvent(const TLcfgScriptData& frame, int32_t kind, int32_t target, int32_t page)
{
    // Tested before a new frame is pushed, so events that call each other without end stop with an
    // error instead of growing the stack without bound.
    if (State.Stack.Count() > MaxFrames)
        throw EGameError("Event call stack overflow.");
    const TGameContext& game = *Context.Game;
    if (kind == 0) {
        const TLcfCommonEventItem& common = game.DataBase->CommonEvents.Lookup(target);
        State.PushFrame(0, common.Script);
        return;
    }
    // Kind 1 gives event and page directly; other kinds give the ids of two variables that hold
    // them.
    if (kind != 1) {
        target = game.System->Variable(target);
        page = game.System->Variable(page);
    }
    // Comes after the variables are read, so a variable may also hold the code for this event.
    if (target == crThisEvent)
        target = frame.EventId;
    if (!game.MapFile)
        throw ELookupError("Event script referenced an event that does not exist.");
    // The page is picked by number from the map's data, whatever page the event currently shows.
    const TLcfEventPageItem& called = game.MapFile->Events.Lookup(target).Pages.Lookup(page);
    State.PushFrame(target, called.Script);
}

} // namespace tarnwell
