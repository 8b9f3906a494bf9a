#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tarnwell {

struct TGameContext;

// The map world as JSON for the harness's state dump: the party's map and
// cell, where it looks, which vehicle it is in, the view, where each vehicle
// is, and every map event's cell and page. Parts of a world that is not
// built yet (no map entered) are reported empty, never read.
nlohmann::json DumpWorld(const TGameContext& context);

} // namespace tarnwell
