/*
 * Gives script code one object for battle commands, behind the TBattleCommandHandler interface. A
 * line goes in through BattleCommand, which picks the private method for its code; the two const
 * queries only read the battle.
 */
#pragma once

// The event commands that start a battle or act on the running one.

#include "script/BattleCommandHandler.h"

#include <cstdint>

namespace tarnwell {

class TLcfBattleScene;
class TLcfFieldScene;
struct TGameContext;

class TBattleCommands : public TBattleCommandHandler {
public:
    TBattleCommands(TGameContext& game, TLcfBattleScene& battle, TLcfFieldScene& field)
        : Game(game), Battle(battle), Field(field)
    {
    }

    bool BattleCommand(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line) override;
    bool BattleBranchHolds(const TLcfEventScriptLine& line) const override;
    int32_t EnemyOperand(int32_t position, int32_t which) const override;

private:
    void StartBattle(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void ChangeEnemyHp(const TLcfEventScriptLine& line);
    void ChangeEnemySp(const TLcfEventScriptLine& line);
    void ChangeEnemyCondition(const TLcfEventScriptLine& line);
    void ShowBattleAnimation(TLcfgScriptState& state, const TLcfEventScriptLine& line);
    void ForceFlee(const TLcfEventScriptLine& line);
    bool InBattle() const;

    // These are references, not owned: the context and both scenes must outlive this object. It
    // keeps no state of its own beside them.
    TGameContext& Game;
    TLcfBattleScene& Battle;
    TLcfFieldScene& Field;
};

} // namespace tarnwell
