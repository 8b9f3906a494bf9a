/*
 * Carries out the event script commands that concern battles and answers the script's questions
 * about the running one. BattleCommand sorts a line by its code: a battle start fills a
 * TBattleSetup and hands over to the field scene, while the other commands act on the battle
 * scene's troop and party. Those others, like EnemyOperand and BattleBranchHolds, depend on
 * InBattle and do nothing, or answer 0 or false, when no fight is running.
 */
#include "battle/BattleCommands.h"

#include "battle/LS_Battle.h"
#include "data/DataBaseObj.h"
#include "field/LS_Field.h"
#include "party/LGD_Player.h"
#include "world/GameContext.h"
#include "world/LGD_Party.h"
#include "world/LGD_ScriptState.h"
#include "world/LGD_System.h"

#include <algorithm>

namespace tarnwell {

namespace {

// Codes of the commands handled here.
enum TBattleCommandCode : int32_t {
    bcoForceFlee = 1006,
    bcoBattle = 10710,
    bcoChangeEnemyHp = 13110,
    bcoChangeEnemySp = 13120,
    bcoChangeEnemyCondition = 13130,
    bcoShowHiddenEnemy = 13150,
    bcoChangeBackdrop = 13210,
    bcoShowAnimation = 13260,
    bcoEndBattle = 13410,
};

// Kinds of the battle branch beyond switches and variables.
enum TBattleBranchKind : int32_t {
    bbkHeroCanAct = 2,
    bbkEnemyCanAct = 3,
    bbkTargetedEnemy = 4,
    bbkHeroCommand = 5,
};

} // namespace

// Both tests are needed: the battle scene must be the current one and must also have started,
// since the troop is read right after this check.
bool TBattleCommands::InBattle() const
{
    return Game.System->SceneNumber == snBattle && Battle.Started();
}

// Outside a battle, and for an unknown `which`, the operand reads as 0 so that the script's
// arithmetic can go on.
int32_t TBattleCommands::EnemyOperand(int32_t position, int32_t which) const
{
    if (!InBattle())
        return 0;
    // A position the troop does not have raises the troop's lookup error.
    const TLcfgMonsterItem& enemy = Battle.Troop.At(position);
    switch (which) {
    case 0: return enemy.Hp;
    case 1: return enemy.Sp;
    case 2: return enemy.MaxHp();
    case 3: return enemy.MaxSp();
    case 4: return enemy.Attack();
    case 5: return enemy.Defense();
    case 6: return enemy.Spirit();
    case 7: return enemy.Agility();
    default: return 0;
    }
}

bool TBattleCommands::BattleCommand(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    if (line.Code == bcoBattle) {
        // A battle start met during a battle is swallowed: it returns true with nothing done.
        if (!InBattle())
            StartBattle(state, frame, line);
        return true;
    }
    // The troop commands share the range 13000 to 13999; the flee command, 1006, lies outside it
    // and has to be named.
    const bool battleOnly = line.Code == bcoForceFlee || (line.Code >= 13000 && line.Code < 14000);
    if (!battleOnly)
        return false;
    // Troop commands outside a battle have nothing to act on.
    if (!InBattle())
        return true;
    switch (line.Code) {
    case bcoForceFlee: ForceFlee(line); break;
    case bcoChangeEnemyHp: ChangeEnemyHp(line); break;
    case bcoChangeEnemySp: ChangeEnemySp(line); break;
    case bcoChangeEnemyCondition: ChangeEnemyCondition(line); break;
    case bcoShowHiddenEnemy: {
        TLcfgMonsterItem& enemy = Battle.Troop.At(line.Param(0));
        // A position without an existing enemy stays hidden.
        enemy.Present = enemy.Exists();
        break;
    }
    case bcoChangeBackdrop: Battle.ChangeBackdrop(line.Text); break;
    case bcoShowAnimation: ShowBattleAnimation(state, line); break;
    case bcoEndBattle: Battle.EndBattle(brAborted);
    default: return false;
    }
    return true;
}

// Parameter 0 says how the troop is given, parameter 2 where the backdrop comes from, and
// parameters 3 to 5 set escape, defeat and first strike. The script's branch result is prepared
// before the scene changes.
void TBattleCommands::StartBattle(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    const TLcfgSystem& system = *Game.System;
    // Troop 5 can come directly (0, 5) or from variable 5 (1, 5); with another kind the id stays
    // 0.
    int32_t troop = 0;
    if (line.Param(0) == 0)
        troop = line.Param(1);
    else if (line.Param(0) == 1)
        troop = system.Variable(line.Param(1));
    // Command lines differ in length, so later parameters are read only after a count check: with
    // six parameters there is no Param(6) and the special condition is 0.
    const size_t count = line.Params.size();
    // Only a battle with its own backdrop sets the formation.
    TBattleSetup setup;
    setup.Formation = Battle.Formation;
    setup.SpecialCondition = count >= 7 ? line.Param(6) : 0;
    setup.TroopId = troop;
    const int formation = count >= 8 ? line.Param(7) : 1;
    const int32_t terrain = count >= 8 ? line.Param(8) : 1;
    switch (line.Param(2)) {
    case 0:
        // A backdrop set for the map wins; otherwise the terrain under the party decides. If that
        // terrain is not in the database, the backdrop is empty and the terrain id 0.
        if (!system.MapBattleBackdrop.empty()) {
            setup.Backdrop = system.MapBattleBackdrop;
            setup.TerrainId = system.MapBattleTerrain;
        } else {
            const int32_t under = Game.Party ? Game.Party->TerrainUnder() : 0;
            const TLcfGroundItem* ground = Game.DataBase->Grounds.Find(under);
            setup.Backdrop = ground ? ground->Backdrop : std::string();
            setup.TerrainId = ground ? under : 0;
        }
        break;
    case 1:
        setup.Backdrop = line.Text;
        setup.Formation = formation;
        setup.TerrainId = 0;
        break;
    case 2: {
        const TLcfGroundItem* ground = Game.DataBase->Grounds.Find(terrain);
        setup.Backdrop = ground ? ground->Backdrop : std::string();
        setup.TerrainId = terrain;
        break;
    }
    default: break;
    }
    setup.EscapeAllowed = line.Param(3) > 0;
    setup.DefeatEndsGame = line.Param(4) <= 0;
    setup.FirstStrike = line.Param(5) != 0;
    setup.StartedByEvent = true;
    Battle.TestBattle = false;
    const int indent = line.Indent;
    // Clears an earlier result at this indent, so that a branch cannot act on the outcome of a
    // previous battle.
    frame.SetBranchResult(indent, 0);
    // The callback keeps the frame's id, not a reference, and looks it up again when the battle
    // ends. If the frame has left the stack by then, the result is dropped. The state itself is
    // held by pointer and must outlive the callback.
    const int32_t frameId = frame.Id();
    TLcfgScriptState* owner = &state;
    Battle.ResultTarget = [owner, frameId, indent](int result) {
        if (TLcfgScriptData* target = owner->Stack.Find(frameId))
            target->SetBranchResult(indent, static_cast<uint8_t>(result));
    };
    // Parameter 3 has three outcomes: 0 forbids escape, 1 allows it and sets EscapeEndsEvent, and
    // 2 allows it without setting that flag.
    state.EscapeEndsEvent = line.Param(3) == 1;
    // The setup and the result target must be in place before the field scene is told to enter the
    // battle.
    Game.System->Battle = setup;
    Field.EnterBattle();
}

void TBattleCommands::ChangeEnemyHp(const TLcfEventScriptLine& line)
{
    TLcfgMonsterItem& enemy = Battle.Troop.At(line.Param(0));
    int amount = 0;
    switch (line.Param(2)) {
    case 0: amount = line.Param(3); break;
    case 1: amount = Game.System->Variable(line.Param(3)); break;
    // A percentage of the current HP, not the maximum, and at least 1: 50 % of 7 gives 3, and 10 %
    // of 5 gives 1 instead of 0.
    case 2: amount = std::max(1, line.Param(3) * enemy.Hp / 100); break;
    default: break;
    }
    const int before = enemy.Hp;
    if (line.Param(1) == 0)
        enemy.HealHp(amount);
    else
        enemy.EventDamageHp(amount, line.Param(4) != 0);
    // Only the step from alive to 0 HP counts, so hitting an already defeated enemy does not
    // repeat the sound and the fade.
    if (before >= 1 && enemy.Hp == 0) {
        Game.System->PlaySound(Game.System->SystemSound(ssEnemyDefeated));
        enemy.KnockOutFade = KnockOutFadeFrames;
    }
}

void TBattleCommands::ChangeEnemySp(const TLcfEventScriptLine& line)
{
    TLcfgMonsterItem& enemy = Battle.Troop.At(line.Param(0));
    int amount = 0;
    // Unlike HP there is no percentage here; an unknown kind leaves the amount at 0.
    if (line.Param(2) == 0)
        amount = line.Param(3);
    else if (line.Param(2) == 1)
        amount = Game.System->Variable(line.Param(3));
    if (line.Param(1) == 0)
        enemy.GainSp(amount);
    else
        enemy.LoseSp(amount);
}

void TBattleCommands::ChangeEnemyCondition(const TLcfEventScriptLine& line)
{
    TLcfgMonsterItem& enemy = Battle.Troop.At(line.Param(0));
    Game.DataBase->Statuses.Lookup(line.Param(2));
    if (line.Param(1) == 0)
        enemy.AddCondition(line.Param(2));
    else
        enemy.RemoveCondition(line.Param(2));
}

void TBattleCommands::ShowBattleAnimation(TLcfgScriptState& state, const TLcfEventScriptLine& line)
{
    Battle.PlayEnemySideAnimation(line.Param(0), line.Param(1));
    // The script waits two frames per animation frame, so 30 of them hold it for 60. An unknown
    // animation leaves the wait as it was.
    if (line.Param(2) != 0)
        if (const TLcfAnimationItem* animation = Game.DataBase->Animations.Find(line.Param(0)))
            state.WaitFrames = 2 * static_cast<int32_t>(animation->Frames.Count());
}

void TBattleCommands::ForceFlee(const TLcfEventScriptLine& line)
{
    if (!Battle.CanEscape)
        return;
    // The third parameter is optional; a shorter line counts as unguarded.
    const bool guarded = line.Params.size() >= 3 && line.Param(2) != 0;
    switch (line.Param(0)) {
    case 0:
        if (guarded && Battle.BattleCondition == bcPincer)
            return;
        // The chance is raised to 100 before the Flee calls, and it stays there after this
        // command.
        Battle.EscapeChance = 100;
        for (int i = 0; i < Battle.PartySize(); ++i)
            if (TLcfgPlayerItem* hero = Battle.Member(i); hero && !hero->IsIncapacitated())
                Battle.Flee(*hero);
        break;
    case 1:
        if (guarded && Battle.BattleCondition == bcSurround)
            return;
        Battle.EscapeChance = 100;
        for (TLcfgMonsterItem& enemy : Battle.Troop)
            if (enemy.IsAlive())
                Battle.Flee(enemy);
        break;
    case 2:
        if (Battle.BattleCondition == bcSurround)
            return;
        Battle.EscapeChance = 100;
        if (TLcfgMonsterItem& enemy = Battle.Troop.At(line.Param(1)); enemy.IsAlive())
            Battle.Flee(enemy);
        break;
    default: break;
    }
}

bool TBattleCommands::BattleBranchHolds(const TLcfEventScriptLine& line) const
{
    if (!InBattle())
        return false;
    switch (line.Param(0)) {
    case bbkHeroCanAct: {
        const TLcfgPlayerItem* hero = Battle.HeroList().Find(line.Param(1));
        return hero && hero->CanAct();
    }
    case bbkEnemyCanAct:
        // Troop.At raises an error for a missing position, so the range is tested first and the
        // branch simply fails.
        return line.Param(1) >= 0 && line.Param(1) < Battle.Troop.Size() && Battle.Troop.At(line.Param(1)).CanAct();
    case bbkTargetedEnemy:
        // The index alone is not enough: without the type test, a last target of another type with
        // the same index would match.
        return (Battle.LastTargetType == ttOneEnemy || Battle.LastTargetType == ttAllEnemies) &&
               Battle.LastTargetIndex == line.Param(1);
    case bbkHeroCommand: {
        const TLcfgPlayerItem* hero = Battle.HeroList().Find(line.Param(1));
        // Both must fit: this hero was the last one commanded, and the command was the one asked
        // for.
        return hero && Battle.LastCommandedHero == line.Param(1) && hero->LastCommand == line.Param(2);
    }
    default: return false;
    }
}

} // namespace tarnwell
