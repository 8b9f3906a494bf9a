#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace tarnwell {

// The event commands a run met but this player does not carry out yet:
// each code once, with how often it was met and where it was met first.
// With --verbose the list goes to standard error at the end of the run, so
// a game shows what it still needs without a line for every use.
class TSkippedCommands {
public:
    // `place` describes where the command is; it is asked only the first
    // time the code is met.
    void Count(int32_t code, const std::function<std::string()>& place);

    std::set<int32_t> Codes() const;
    int CountOf(int32_t code) const;

    // The list, one line per code in ascending order; empty when nothing
    // was skipped.
    std::string Report() const;

private:
    struct TEntry {
        int Count = 0;
        std::string FirstPlace;
    };
    std::map<int32_t, TEntry> FEntries;
};

} // namespace tarnwell
