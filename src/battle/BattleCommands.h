#pragma once

// The event commands that start a battle or act on the running one, and the
// starts from a random encounter and from the battle-test command line.

#include "script/BattleCommandHandler.h"

#include <cstdint>

namespace tarnwell {

class TLcfBattleScene;
class TLcfFieldScene;
struct TBattleSetup;
struct TGameContext;

class TBattleCommands : public TBattleCommandHandler {
public:
    TBattleCommands(TGameContext& game, TLcfBattleScene& battle, TLcfFieldScene& field)
        : Game(game), Battle(battle), Field(field)
    {
    }

    bool BattleCommand(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line) override;
    bool BattleBranchHolds(const TLcfEventScriptLine& line) const override;

    // A random encounter's battle: the scene's fields from the set-up.
    void SetUpEncounter(const TBattleSetup& setup);

private:
    void StartBattle(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void ChangeEnemyHp(const TLcfEventScriptLine& line);
    void ChangeEnemySp(const TLcfEventScriptLine& line);
    void ChangeEnemyCondition(const TLcfEventScriptLine& line);
    void ShowBattleAnimation(TLcfgScriptState& state, const TLcfEventScriptLine& line);
    void ForceFlee(const TLcfEventScriptLine& line);
    bool InBattle() const;

    TGameContext& Game;
    TLcfBattleScene& Battle;
    TLcfFieldScene& Field;
};

} // namespace tarnwell
