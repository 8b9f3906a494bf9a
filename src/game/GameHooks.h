#pragma once

#include "world/FieldHooks.h"

namespace tarnwell {

class TBattleCommands;
class TLcfBattleScene;
class TLcfDataBase;
class TLcfgSystem;
class TScriptSystem;

// The game's side of the field: connects the map world to the parts built
// around it. Operations of parts that do not exist yet keep the field's
// defaults (nothing runs, nothing is shown).
class TGameHooks : public TFieldHooks {
public:
    TGameHooks(TLcfgSystem& system, const TLcfDataBase& dataBase) : System(system), DataBase(dataBase) {}

    // Until the party's members have their own state, the party is the
    // database's starting party (see StartingParty).
    int PartySize() const override;
    TMemberSprite FirstMemberSprite() const override;

    void PlayMusic(const TLcfMusic& music, bool force) override;
    void PlaySound(const TLcfSound& sound) override;
    void StopAllSounds() override;
    void FadeOutMusic(int milliseconds) override;
    bool MusicEndedOrLooped() const override;

    // The interpreter and the message window.
    TScriptSystem* Scripts = nullptr;
    bool InterpreterRunning() const override;
    void RunParallelCommonEvents() override;
    bool CommonEventAutorunReady() const override;
    void RunMapInterpreter() override;
    bool MessageShowing() const override;
    bool MessageAtTop() const override;
    bool MessageClosing() const override;
    int MessageClosingFrame() const override;
    void ClearMessageKeepOpen() override;
    void UpdateMessageWindow() override;
    void DrawMessageWindow(TAuroraBoard& board) override;
    void CloseMessageWindow() override;

    // The battle the field starts.
    TLcfBattleScene* Battle = nullptr;
    TBattleCommands* BattleCommands = nullptr;
    void SetupBattle(const TBattleSetup& setup) override;
    void SetBattleStartedBlack(bool black) override;
    int BattleSpecialCondition() const override;
    int BattleTerrain() const override;
    void SetBattleSpecialCondition(int condition) override;

private:
    TLcfgSystem& System;
    const TLcfDataBase& DataBase;
};

} // namespace tarnwell
