#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tarnwell {

namespace platform {
class TTextEncoding;
}
struct TGameContext;

// What the screen shows beyond the map, for the harness's state dump:
// "screen" (tone, flash, shake, weather, the map animation), "pictures"
// (each one shown, by number) and "panorama". Names are given in UTF-8.
// A world without these parts reports none of the keys.
void DumpScreenEffects(const TGameContext& context, const platform::TTextEncoding& encoding, nlohmann::json& dump);

} // namespace tarnwell
