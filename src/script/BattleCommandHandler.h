#pragma once

// The commands that start or act on a battle. The battle lives above the
// interpreter, so the interpreter hands it these lines through this one
// interface: the battle command of map events, and the commands of troop
// battle events (enemy HP, SP and conditions, showing enemies, the
// backdrop, battle animations, the battle branch, ending the battle, force
// flee).

namespace tarnwell {

struct TLcfEventScriptLine;
class TLcfgScriptData;
class TLcfgScriptState;

class TBattleCommandHandler {
public:
    virtual ~TBattleCommandHandler() = default;

    // Carries out the line; false for a code that is not a battle command.
    // `state` and `frame` are the interpreter's (waits, branch results).
    virtual bool BattleCommand(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line) = 0;
    // The battle branch's conditions about heroes, enemies and commands
    // (kinds 2 and above).
    virtual bool BattleBranchHolds(const TLcfEventScriptLine& line) const = 0;
};

} // namespace tarnwell
