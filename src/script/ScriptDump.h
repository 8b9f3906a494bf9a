#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tarnwell {

class TLcfgScriptState;
class TLcfMessageWindow;
struct TGameContext;

namespace platform {
class TTextEncoding;
}

// The interpreter's part of the state dump: every running interpreter (the
// map's, each map event's and each common event's parallel one) with its
// frames' owners and next lines, and the message window with the text typed
// so far (converted from the game's encoding).
nlohmann::json ScriptDump(const TGameContext& game, const TLcfgScriptState& mapInterpreter,
                          const TLcfMessageWindow& window, const platform::TTextEncoding& encoding);

} // namespace tarnwell
