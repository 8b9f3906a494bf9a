#pragma once

// The party for the state dump: members in order with their levels,
// experience, HP, SP, maxima, parameters, conditions and equipment; the
// money, the inventory and the two timers.

#include <nlohmann/json_fwd.hpp>

namespace tarnwell {

namespace platform {
class TTextEncoding;
}
class TLcfgPartyInfo;

// Adds "party", "money", "items" and "timers" to the dump.
void DumpParty(const TLcfgPartyInfo& party, const platform::TTextEncoding& encoding, nlohmann::json& dump);

} // namespace tarnwell
