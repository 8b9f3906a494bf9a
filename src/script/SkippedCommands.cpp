/*
 * Tallies skipped event commands by code and turns the tally into a readable list. Count fills the
 * map that the other methods read, and the map's key order gives the report its order.
 */
#include "script/SkippedCommands.h"

#include "script/EventCode.h"

namespace tarnwell {

void TSkippedCommands::Count(int32_t code, const std::function<std::string()>& place)
{
    TEntry& entry = FEntries[code];
    // The old count of 0 marks the first meeting, so the place text is built once for each code.
    if (entry.Count++ == 0)
        entry.FirstPlace = place();
}

std::set<int32_t> TSkippedCommands::Codes() const
{
    std::set<int32_t> codes;
    for (const auto& [code, entry] : FEntries)
        codes.insert(code);
    return codes;
}

int TSkippedCommands::CountOf(int32_t code) const
{
    const auto found = FEntries.find(code);
    return found == FEntries.end() ? 0 : found->second.Count;
}

std::string TSkippedCommands::Report() const
{
    if (FEntries.empty())
        return {};
    std::string report = "tarnwell: event commands skipped (not supported yet):\n";
    for (const auto& [code, entry] : FEntries) {
        // A code without a name is listed as "unknown".
        const char* name = CommandName(code);
        report += "  " + std::to_string(code) + " (" + (name ? name : "unknown") + "): " + std::to_string(entry.Count) +
                  (entry.Count == 1 ? " time" : " times") + ", first at " + entry.FirstPlace + "\n";
    }
    return report;
}

} // namespace tarnwell
