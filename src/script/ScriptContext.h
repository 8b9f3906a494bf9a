#pragma once

#include <cstdint>
#include <set>

namespace tarnwell {

class TBattleCommandHandler;
class TLcfMessagePool;
class TLcfMessageWindow;
class TLcfgPartyInfo;
class TLcfgPlayer;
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
    // With --verbose, each skipped command code is named once on stderr,
    // so a game shows what it still needs.
    bool Verbose = false;
    std::set<int32_t> SkippedCodes;
    // The battle command and the troop events' commands; null where no
    // battle exists (tools, tests of the map world).
    TBattleCommandHandler* Battle = nullptr;

    void ReportSkipped(int32_t code);
};

} // namespace tarnwell
