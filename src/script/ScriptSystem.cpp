/*
 * Joins the message window, the interpreters and the game context, then passes the field's
 * requests on to them. The constructor does the wiring; the other methods forward or report.
 */
#include "script/ScriptSystem.h"

#include "script/ScriptDump.h"
#include "world/GameContext.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_System.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace tarnwell {

// MapInterpreter and Parallel receive Context while its pointers are still null; the body fills
// them in, so neither can run a script before it has finished.
TScriptSystem::TScriptSystem(TGameContext& game, TLcfWindowHost& windows, TLcfgScriptState& mapState)
    : MessageHost(game), Message(windows, MessageHost), MapInterpreter(Context, mapState), Parallel(Context), Game(game)
{
    Context.Game = &game;
    Context.Message = &Message;
    Context.Pool = &Pool;
    game.Message = &Message;
    game.MapScript = &mapState;
    game.ParallelScripts = &Parallel;
    if (game.System)
        Message.SetFacePicture(&game.System->FacePicture());
}

void TScriptSystem::ListSkipped() const
{
    if (Context.Verbose)
        std::cerr << Context.Skipped.Report() << std::flush;
}

void TScriptSystem::RunParallelCommonEvents()
{
    if (Game.CommonEvents)
        Game.CommonEvents->RunParallel();
}

bool TScriptSystem::CommonEventAutorunReady() const
{
    return Game.CommonEventAutorunReady();
}

nlohmann::json TScriptSystem::Dump(const platform::TTextEncoding& encoding) const
{
    return ScriptDump(Game, MapInterpreter.ScriptState(), Message, encoding);
}

} // namespace tarnwell
