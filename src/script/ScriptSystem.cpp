#include "script/ScriptSystem.h"

#include "script/ScriptDump.h"
#include "world/GameContext.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_System.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace tarnwell {

TScriptSystem::TScriptSystem(TGameContext& game, TLcfWindowHost& windows, TLcfgScriptState& mapState)
    : Message(windows, game), MapInterpreter(Context, mapState), Game(game)
{
    Context.Game = &game;
    Context.Message = &Message;
    Context.Pool = &Pool;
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
    if (!Game.CommonEvents)
        return;
    for (TLcfgCommonEventItem& common : *Game.CommonEvents)
        common.RunParallel();
}

bool TScriptSystem::CommonEventAutorunReady() const
{
    if (!Game.CommonEvents)
        return false;
    for (const TLcfgCommonEventItem& common : *Game.CommonEvents)
        if (common.ReadyToAutorun())
            return true;
    return false;
}

nlohmann::json TScriptSystem::Dump(const platform::TTextEncoding& encoding) const
{
    return ScriptDump(Game, MapInterpreter.ScriptState(), Message, encoding);
}

} // namespace tarnwell
