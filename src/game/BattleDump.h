#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tarnwell {

class TLcfBattleScene;
class TLcfDataBase;

namespace platform {
class TTextEncoding;
}

// The battle for the state dump: the troop, every battler's HP, SP, gauge
// and conditions, the action queue, the turn count, and the result of the
// last battle.
nlohmann::json BattleStateDump(const TLcfBattleScene& battle, const TLcfDataBase& dataBase,
                               const platform::TTextEncoding& encoding);

} // namespace tarnwell
