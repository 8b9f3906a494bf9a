#pragma once

// The saved state of an event interpreter: its call stack of frames and the
// wait states that suspend a script across frames. The interpreters that run
// scripts live in the script layer above the map world and work on one of
// these; map events and common events own one each for their parallel
// scripts, the save data one for the map interpreter.

#include "data/Catalog.h"
#include "data/LD_EventScript.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tarnwell {

// One frame of the call stack; its id is its place in the stack (1 bottom).
// Its Script is the copy of the script it runs.
class TLcfgScriptData : public TLcfBaseEventPageItem {
public:
    int32_t Position = 0; // next line
    int32_t EventId = 0;  // owning map event, 0 for common events and troop pages
    bool ActionKeyStart = false;

    TLcfgScriptData() { Clear(); }

    // The result of the last branch, choice, battle, shop or inn at an
    // indent level (0 for a level never written).
    uint8_t BranchResult(int indent) const;
    // Grows the results to hold the level first. Levels below 0 or beyond
    // MaxIndent (only damaged scripts have them) are ignored, so no indent
    // can make the results take gigabytes.
    void SetBranchResult(int indent, uint8_t value);
    static constexpr int MaxIndent = 4096;
    size_t BranchResultCount() const { return FBranchResults.Bytes.size(); }

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

private:
    // The count chunk of the results, refreshed whenever it is described
    // for writing.
    mutable int32_t FResultCount = 0;
    TCatalogArray FBranchResults;
};

class TLcfgScriptDataList : public TCatalogList<TLcfgScriptData> {
public:
    TLcfgScriptDataList() : TCatalogList("Event script referenced an event that does not exist.") {}
};

class TLcfgScriptState : public TCatalogBaseItem {
public:
    TLcfgScriptState() { Clear(); }

    TLcfgScriptDataList Stack;
    bool WaitMessage = false;     // until the message window closes
    bool EscapeEndsEvent = false; // after the pending battle, an escape ends the script
    bool WaitRoutes = false;      // until every forced route has run through once
    bool WaitKeyInput = false;
    int32_t KeyVariable = 0;
    bool KeyDirections = false;
    bool KeyDecision = false;
    bool KeyCancel = false;
    bool KeyDigits = false;
    bool KeyOperators = false;
    int32_t WaitFrames = 0;
    int32_t TimeVariable = 0;
    bool MeasureTime = false;
    bool WaitKeyPress = false;
    // Frames counted while measuring; not saved.
    int32_t TimeCount = 0;

    bool IsRunning() const { return Stack.Count() > 0; }
    bool IsWaiting() const { return WaitFrames > 0; }
    TLcfgScriptData* TopFrame() const { return Stack.Count() ? Stack.Items(Stack.Count() - 1) : nullptr; }
    // A new top frame holding a copy of the script.
    TLcfgScriptData& PushFrame(int32_t eventId, const TLcfEventScriptList& script);
    void PopFrame();
    // Clear, then the script as the only frame.
    void LoadScript(int32_t eventId, const TLcfEventScriptList& script);

    // Answers that arrive later (the message window's choice) reach the
    // state only while it exists: a map change destroys the events' states.
    std::weak_ptr<TLcfgScriptState* const> Liveness() const { return FAlive; }

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;
    void AfterLoad() override;

private:
    // The saved form keeps the key variable in one byte; ids above 255 are
    // kept whole in a chunk of their own so that a save does not send the
    // key to another variable.
    mutable uint8_t FKeyVariableLow = 0;
    mutable int32_t FKeyVariableWide = 0;
    std::shared_ptr<TLcfgScriptState* const> FAlive = std::make_shared<TLcfgScriptState* const>(this);
    // The line storage of popped frames. Each frame runs its own copy of
    // the script, and parallel events call the same common events every
    // frame: a new frame's copy goes into storage kept from an earlier one,
    // which its strings and parameters fit already, instead of allocating
    // every line anew.
    std::vector<TLcfEventScriptList> FSpareScripts;
};

} // namespace tarnwell
