#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tarnwell {

class TFormLcfGameMain;

// The game state as JSON, for scenario tests to assert on.
nlohmann::json StateDump(TFormLcfGameMain& game);

// Writes StateDump to a file (through a temporary file, so a reader never
// sees half of it).
void WriteStateDump(TFormLcfGameMain& game, const std::string& path);

} // namespace tarnwell
