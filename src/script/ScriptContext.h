#pragma once

#include "script/SkippedCommands.h"

#include <cstdint>
#include <string>

namespace tarnwell {

class TBattleCommandHandler;
class TSceneCommandHandler;
class TLcfMessagePool;
class TLcfMessageWindow;
class TLcfgPartyInfo;
class TLcfgPlayer;
class TLcfgScriptData;
struct TGameContext;

// What every interpreter works on: the game's singletons, the message
// window and pool, and the reporting of commands this player skips.
struct TScriptContext {
    TGameContext* Game = nullptr;
    TLcfMessageWindow* Message = nullptr;
    TLcfMessagePool* Pool = nullptr;
    // The heroes and the party's members and belongings.
    TLcfgPlayer* Heroes = nullptr;
    TLcfgPartyInfo* PartyInfo = nullptr;
    // With --verbose, the skipped commands are listed at the end of the run.
    bool Verbose = false;
    TSkippedCommands Skipped;
    // The battle command and the troop events' commands; null where no
    // battle exists (tools, tests of the map world).
    TBattleCommandHandler* Battle = nullptr;
    // Shop, inn, name entry, save screen, menu, game over and title; null
    // where those scenes do not exist.
    TSceneCommandHandler* Scenes = nullptr;

    // Counts the command of the frame's line just run as skipped.
    void ReportSkipped(int32_t code, const TLcfgScriptData& frame);
    // Where the frame's line just run is: map, event, page and line, or
    // common event and line.
    std::string PlaceOf(const TLcfgScriptData& frame) const;
};

} // namespace tarnwell
