#pragma once

// The commands that start or act on a battle. The battle lives above the
// interpreter, so the interpreter hands it these lines through this one
// interface: the battle command of map events, and the commands of troop
// battle events (enemy HP, SP and conditions, showing enemies, the
// backdrop, battle animations, the battle branch, ending the battle, force
// flee).

#include <cstdint>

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
    // A variable operand about the enemy at a troop position: 0 HP, 1 SP,
    // 2 max HP, 3 max SP, 4 attack, 5 defense, 6 spirit, 7 agility. 0
    // outside a battle, where there is no troop.
    virtual int32_t EnemyOperand(int32_t position, int32_t which) const = 0;
};

} // namespace tarnwell
