/*
 * Connects the field to the sound system, interpreter and battle by passing its requests on. Sound
 * requests go to the game's system state, message and event requests to the script system, and
 * battle values to the battle scene. The party questions are answered from the database's starting
 * party, so they don't follow changes made during play.
 */
#include "game/GameHooks.h"

#include "battle/BattleCommands.h"
#include "battle/LS_Battle.h"
#include "data/DataBaseObj.h"
#include "game/StartingParty.h"
#include "script/ScriptSystem.h"
#include "world/LGD_System.h"

namespace tarnwell {

namespace {

// A translucent hero sprite is drawn at transparency level 3.
constexpr int kTranslucentLevel = 3;

} // namespace

int TGameHooks::PartySize() const
{
    return static_cast<int>(StartingParty(DataBase).size());
}

// With nobody in the starting party the result is a default sprite; otherwise the first entry
// alone decides it.
TMemberSprite TGameHooks::FirstMemberSprite() const
{
    const auto party = StartingParty(DataBase);
    if (party.empty())
        return {};
    const TLcfPlayerItem& hero = *party.front();
    return {hero.CharSet, hero.CharIndex, hero.Translucent ? kTranslucentLevel : 0};
}

void TGameHooks::PlayMusic(const TLcfMusic& music, bool force)
{
    System.PlayMusic(music, force);
}

void TGameHooks::PlaySound(const TLcfSound& sound)
{
    System.PlaySound(sound);
}

void TGameHooks::StopAllSounds()
{
    System.StopAllSounds();
}

void TGameHooks::FadeOutMusic(int milliseconds)
{
    System.FadeOutMusic(milliseconds);
}

bool TGameHooks::MusicEndedOrLooped() const
{
    return System.MusicEndedOrLooped();
}

// Scripts begins as null and these forwarders use it directly, so it must be set before the field
// calls them.
bool TGameHooks::InterpreterRunning() const { return Scripts->InterpreterRunning(); }
void TGameHooks::RunParallelCommonEvents() { Scripts->RunParallelCommonEvents(); }
bool TGameHooks::CommonEventAutorunReady() const { return Scripts->CommonEventAutorunReady(); }
void TGameHooks::RunMapInterpreter() { Scripts->RunMapInterpreter(); }
bool TGameHooks::MessageShowing() const { return Scripts->MessageShowing(); }
bool TGameHooks::MessageAtTop() const { return Scripts->MessageAtTop(); }
bool TGameHooks::MessageClosing() const { return Scripts->MessageClosing(); }
int TGameHooks::MessageClosingFrame() const { return Scripts->MessageClosingFrame(); }
void TGameHooks::ClearMessageKeepOpen() { Scripts->ClearMessageKeepOpen(); }
void TGameHooks::UpdateMessageWindow() { Scripts->UpdateMessageWindow(); }
void TGameHooks::DrawMessageWindow(TAuroraBoard&) { Scripts->DrawMessageWindow(); }
void TGameHooks::CloseMessageWindow() { Scripts->CloseMessageWindow(); }

// ----- the battle -----

void TGameHooks::SetupBattle(const TBattleSetup& setup)
{
    // Without battle commands the encounter is dropped and the field goes on.
    if (BattleCommands)
        BattleCommands->SetUpEncounter(setup);
}

void TGameHooks::SetBattleStartedBlack(bool black)
{
    if (Battle)
        Battle->ScreenWasBlack = black;
}

int TGameHooks::BattleSpecialCondition() const
{
    // Zero stands in for the condition while no battle is connected, and BattleTerrain answers in
    // the same way.
    return Battle ? Battle->BattleCondition : 0;
}

int TGameHooks::BattleTerrain() const
{
    return Battle ? Battle->TerrainId : 0;
}

void TGameHooks::SetBattleSpecialCondition(int condition)
{
    if (Battle)
        Battle->BattleCondition = condition;
}

} // namespace tarnwell
