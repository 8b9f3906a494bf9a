#pragma once

// The event interpreters. TLcfgBaseScripter executes script lines on the
// call stack of an interpreter state (TLcfgScriptState, saved with the game
// by its owner) and never blocks: a command that must wait (a message, a
// wait, a key) sets a wait state that the next frame's run checks first.
//   TLcfgScripter         the one map interpreter: autorun common events and
//                         started map events, one script at a time; it is
//                         the one that stops the party.
//   TLcfgRegularScripter  the parallel interpreter of an event page or a
//                         common event; its script restarts when it ends.
//   TLcfgBattleScripter   troop battle pages during a battle.

#include "data/LD_EventScript.h"
#include "script/ScriptContext.h"
#include "world/LGD_ScriptState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tarnwell {

class TLcfgCharacter;
class TLcfgCharacterList;
class TLcfgPlayerItem;

// Key codes stored by key input processing.
enum TScriptKey : int {
    skNone = 0,
    skDown = 1,
    skLeft = 2,
    skRight = 3,
    skUp = 4,
    skDecision = 5,
    skCancel = 6,
    skDigit0 = 10,
    skPlus = 20,
    skMinus = 21,
    skTimes = 22,
    skDivide = 23,
    skPoint = 24,
};

// Character references in command parameters.
enum TCharacterReference : int32_t {
    crParty = 10001,
    crBoat = 10002,
    crShip = 10003,
    crAirship = 10004,
    crThisEvent = 10005,
};

class TLcfgBaseScripter {
public:
    // Lines one run may execute in a frame before the rest waits for the next.
    static constexpr int LineBudget = 10000;
    // Frames the stack may hold when a script calls another.
    static constexpr size_t MaxFrames = 1000;

    TLcfgBaseScripter(TScriptContext& context, TLcfgScriptState& state) : Context(context), State(state) {}
    virtual ~TLcfgBaseScripter() = default;
    TLcfgBaseScripter(const TLcfgBaseScripter&) = delete;
    TLcfgBaseScripter& operator=(const TLcfgBaseScripter&) = delete;

    TLcfgScriptState& ScriptState() const { return State; }
    bool IsRunning() const { return State.IsRunning(); }

    // Runs the line at the top frame's position; false to stop for this frame.
    bool ExecuteCommand();
    virtual void EndFrame();
    // Moves the frame's position to the next line at the indent of `line`
    // (or shallower, so a damaged script cannot leave its block).
    void SkipToSameIndent(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    // The key code of the accepted keys: pressed this frame or held now.
    int ReadKey(bool pressed) const;
    TLcfgCharacter& ResolveCharacter(int32_t reference) const;

protected:
    TScriptContext& Context;
    TLcfgScriptState& State;

    const TLcfgCharacterList* MapEvents() const;
    bool MessageVisible() const;
    bool MessageClosing() const;
    // Hidden, or just begun to close while its opened-before flag is set.
    bool MessageGateOpen() const;
    void RefreshPages() const;
    void ClearFace() const;
    void ClearPressedKeys() const;
    // Parallel interpreters leave a teleport to the end of the field's frame.
    virtual bool RunsInParallel() const { return false; }

private:
    bool ResolveWaits();
    bool RoutesRunning() const;
    void Dispatch(TLcfgScriptData& frame, const TLcfEventScriptLine& line);

    // ----- message, input and wait commands -----
    void ShowMessage(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void AttachInput(TLcfgScriptData& frame);
    void MessageOptions(const TLcfEventScriptLine& line);
    void FaceGraphic(const TLcfEventScriptLine& line);
    void ControlSwitches(const TLcfEventScriptLine& line);
    void ControlVariables(const TLcfEventScriptLine& line);
    int32_t VariableOperand(const TLcfEventScriptLine& line) const;
    void ShowChoices(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void InputNumber(const TLcfEventScriptLine& line);
    void KeyInput(const TLcfEventScriptLine& line);
    void Wait(const TLcfEventScriptLine& line);
    void Comment(TLcfgScriptData& frame);
    void OpenEventMessage();
    void TargetBranchResult(TLcfgScriptData& frame, int indent);

    // ----- game data commands -----
    // A value given as (kind, value): kind 0 the value, else the variable.
    int32_t ValueOperand(const TLcfEventScriptLine& line, int index) const;
    bool PartyPresent() const;
    int32_t PartyOperand(int32_t kind, int32_t a, int32_t b) const;
    // The heroes a command of the hero group applies to (party, hero, hero
    // in a variable).
    std::vector<TLcfgPlayerItem*> SelectHeroes(const TLcfEventScriptLine& line) const;
    struct TChangeArguments {
        const TLcfEventScriptLine& Line;
        const TLcfgBaseScripter& Scripter;
        int32_t Value(int index) const { return Scripter.ValueOperand(Line, index); }
    };
    void ForEachHero(const TLcfEventScriptLine& line, void (*change)(TLcfgPlayerItem&, const TChangeArguments&));
    // After a change to the members or their HP: on the field, a party with
    // nobody left standing ends the game.
    void PartyChanged();
    void Timer(const TLcfEventScriptLine& line);
    void ChangeMoney(const TLcfEventScriptLine& line);
    void ChangeItems(const TLcfEventScriptLine& line);
    void ChangeParty(const TLcfEventScriptLine& line);
    void ChangeHeroes(const TLcfEventScriptLine& line);
    int32_t EventDamage(const TLcfgPlayerItem& hero, const TLcfEventScriptLine& line) const;
    void Combo(const TLcfEventScriptLine& line);
    void ChangeLooks(const TLcfEventScriptLine& line);
    void ChangeSystemSettings(const TLcfEventScriptLine& line);

    // ----- flow control -----
    void ConditionalBranch(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void BattleBranch(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    bool Condition(const TLcfgScriptData& frame, const TLcfEventScriptLine& line) const;
    bool HeroCondition(const TLcfEventScriptLine& line) const;
    void EnterIfResult(TLcfgScriptData& frame, const TLcfEventScriptLine& line, int value);
    void JumpToLabel(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void EndOfLoop(TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void BreakLoop(TLcfgScriptData& frame);
    void EraseEvent(const TLcfgScriptData& frame);
    void CallEvent(const TLcfgScriptData& frame, int32_t kind, int32_t target, int32_t page);

    // ----- map, movement and teleport commands -----
    // Runs the line when it is one of these commands; false otherwise.
    bool MapCommand(const TLcfEventScriptLine& line);
    void Teleport(int32_t map, int32_t x, int32_t y, int32_t direction);
    void MemoriseLocation(const TLcfEventScriptLine& line);
    void SetVehicleLocation(const TLcfEventScriptLine& line);
    void SetEventLocation(const TLcfEventScriptLine& line);
    void SwapEventLocations(const TLcfEventScriptLine& line);
    void QueryCell(const TLcfEventScriptLine& line);
    void PanScreen(const TLcfEventScriptLine& line);
    void FlashSprite(const TLcfEventScriptLine& line);
    void SetMoveRoute(const TLcfEventScriptLine& line);
    void HaltAllMovement();
    void ChangePanorama(const TLcfEventScriptLine& line);
    // The teleport skills' destinations and the escape point.
    void ChangeTeleportList(const TLcfEventScriptLine& line);
    // A coordinate pair given directly (mode 0) or by variables (mode 1).
    std::pair<int32_t, int32_t> CellOperand(int32_t mode, int32_t x, int32_t y) const;

    // ----- screen, picture, sound and movie commands -----
    // Runs the line when it is one of these commands; false otherwise.
    bool ScreenCommand(const TLcfEventScriptLine& line);
    void EraseOrShowScreen(const TLcfEventScriptLine& line, bool erase);
    void FlashScreen(const TLcfEventScriptLine& line);
    void ShakeScreen(const TLcfEventScriptLine& line);
    void ShowPicture(const TLcfEventScriptLine& line);
    void MovePicture(const TLcfEventScriptLine& line);
    void ShowMapAnimation(const TLcfEventScriptLine& line);
    void SoundCommand(const TLcfEventScriptLine& line);
    void PlayMovie(const TLcfEventScriptLine& line);
};

class TLcfgScripter : public TLcfgBaseScripter {
public:
    using TLcfgBaseScripter::TLcfgBaseScripter;

    // Once per frame from the field scene.
    void RunMap();

private:
    // Feeds the message pool into the window; false when nothing was due.
    bool ShowPoolMessage();
    void StartReadyEvents();
    bool PartyBusyWithVehicle() const;
    // Test play's F10 breaks off the running event, one frame per frame held.
    bool BreakKeyHeld() const;
    void BreakOff();
};

class TLcfgRegularScripter : public TLcfgBaseScripter {
public:
    using TLcfgBaseScripter::TLcfgBaseScripter;

    // One frame's pass, from the owning event's Update or the common
    // event's RunParallel.
    void RunPass();
    // The bottom frame starts again instead of ending.
    void EndFrame() override;

protected:
    bool RunsInParallel() const override { return true; }

private:
    bool OwnerErased() const;
};

class TLcfgBattleScripter : public TLcfgBaseScripter {
public:
    static constexpr int PageCount = 100;

    using TLcfgBaseScripter::TLcfgBaseScripter;

    // Called by the battle scene; `stopped` is told when a command makes
    // the battle's event processing stop for this frame.
    void RunBattle(const std::function<void()>& stopped);
    void EndFrame() override;

    bool PageDone(int page) const;
    void SetPageDone(int page);
    void ClearPageFlags() { FPageDone.fill(false); }
    // The state cleared and every page undone.
    void Clear();

private:
    std::array<bool, PageCount> FPageDone{};
};

} // namespace tarnwell
