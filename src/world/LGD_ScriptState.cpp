/*
 * Keeps the call stack of a running script together with the flags and counters that make it wait,
 * and maps both to numbered save chunks. PushFrame and PopFrame work on the top of the stack and
 * pass line storage from finished frames to new ones through a shared pool. Values whose saved
 * form differs from the one in use are converted in DefineField just before writing, and AfterLoad
 * puts the key variable back together.
 */
#include "world/LGD_ScriptState.h"

namespace tarnwell {

// --- TLcfgScriptData ---------------------------------------------------------

uint8_t TLcfgScriptData::BranchResult(int indent) const
{
    // A negative level must be caught before the cast, which would turn -1 into a huge index.
    return indent < 0 ? 0 : FBranchResults.At<uint8_t>(static_cast<size_t>(indent));
}

void TLcfgScriptData::SetBranchResult(int indent, uint8_t value)
{
    if (indent >= 0 && indent <= MaxIndent)
        FBranchResults.Put<uint8_t>(static_cast<size_t>(indent), value);
}

void TLcfgScriptData::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: DefineScriptSize(field); break;
    case 0x02: DefineScriptBytes(field); break;
    case 0x0B: field.DefineInteger("position", Position, 0); break;
    case 0x0C: field.DefineInteger("eventId", EventId, 0); break;
    case 0x0D: field.DefineFlag("actionKeyStart", ActionKeyStart, false); break;
    case 0x15:
        // Each result takes one byte, so the byte size is the count. Both chunks refresh it before
        // writing, so neither relies on the other having been described first.
        if (!reading)
            FResultCount = static_cast<int32_t>(FBranchResults.Bytes.size());
        field.DefineInteger("resultCount", FResultCount, 0);
        break;
    case 0x16:
        if (!reading)
            FResultCount = static_cast<int32_t>(FBranchResults.Bytes.size());
        field.DefineArray<uint8_t>("branchResults", FBranchResults, FResultCount);
        break;
    }
}

// --- TLcfgScriptState --------------------------------------------------------

TLcfgScriptData& TLcfgScriptState::PushFrame(int32_t eventId, const TLcfEventScriptList& script)
{
    // Ids start at 1: with two frames on the stack the new one gets id 3.
    TLcfgScriptData& frame = Stack.Add(static_cast<int32_t>(Stack.Count()) + 1);
    if (!FSpareScripts.empty()) {
        frame.Script = std::move(FSpareScripts.back());
        FSpareScripts.pop_back();
    }
    frame.Script = script;
    frame.EventId = eventId;
    return frame;
}

void TLcfgScriptState::PopFrame()
{
    if (!Stack.Count())
        return;
    // The lines are moved out first, because deleting the frame would destroy them. Delete takes
    // the id, which for the top frame equals the count.
    FSpareScripts.push_back(std::move(TopFrame()->Script));
    Stack.Delete(static_cast<int32_t>(Stack.Count()));
}

void TLcfgScriptState::LoadScript(int32_t eventId, const TLcfEventScriptList& script)
{
    Clear();
    PushFrame(eventId, script);
}

void TLcfgScriptState::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineList("stack", Stack); break;
    case 0x04: field.DefineFlag("waitMessage", WaitMessage, false); break;
    case 0x0B: field.DefineFlag("escapeEndsEvent", EscapeEndsEvent, false); break;
    case 0x0D: field.DefineFlag("waitRoutes", WaitRoutes, false); break;
    case 0x15: field.DefineFlag("waitKeyInput", WaitKeyInput, false); break;
    case 0x16:
        if (!reading)
            FKeyVariableLow = static_cast<uint8_t>(KeyVariable & 0xFF);
        field.DefineBlock<uint8_t>("keyVariable", FKeyVariableLow, 0);
        break;
    case 0x17: field.DefineFlag("keyDirections", KeyDirections, false); break;
    case 0x18: field.DefineFlag("keyDecision", KeyDecision, false); break;
    case 0x19: field.DefineFlag("keyCancel", KeyCancel, false); break;
    case 0x1A: field.DefineFlag("keyDigits", KeyDigits, false); break;
    case 0x1B: field.DefineFlag("keyOperators", KeyOperators, false); break;
    case 0x1C:
        if (!reading)
            FKeyVariableWide = KeyVariable > 0xFF ? KeyVariable : 0;
        field.DefineInteger("keyVariableWide", FKeyVariableWide, 0);
        break;
    case 0x1F: field.DefineInteger("waitFrames", WaitFrames, 0); break;
    case 0x20: field.DefineInteger("timeVariable", TimeVariable, 0); break;
    case 0x29: field.DefineFlag("measureTime", MeasureTime, false); break;
    case 0x2A: field.DefineFlag("waitKeyPress", WaitKeyPress, false); break;
    }
}

void TLcfgScriptState::Clear()
{
    TCatalogBaseItem::Clear();
    // DefineField describes neither KeyVariable itself nor TimeCount, so both are reset by hand.
    KeyVariable = 0;
    FKeyVariableLow = 0;
    FKeyVariableWide = 0;
    TimeCount = 0;
}

void TLcfgScriptState::AfterLoad()
{
    // Variable 300 is written as low byte 44 and wide value 300 and comes back as 300; variable
    // 200 is written as 200 and 0, so the low byte is used.
    KeyVariable = FKeyVariableWide > 0xFF ? FKeyVariableWide : FKeyVariableLow;
}

} // namespace tarnwell
