#pragma once

#include <string>

namespace tarnwell {

// What the next battle starts with: the troop, the place and the rules.
// Whoever starts a battle (a random encounter, an event, the battle test)
// writes it to the system state; the field adds the special condition and
// whether the screen was black; the battle scene reads it as it begins.
struct TBattleSetup {
    int TroopId = 0;
    int Formation = 0;
    int SpecialCondition = 0;
    std::string Backdrop;
    int TerrainId = 0;
    bool EscapeAllowed = true;
    bool DefeatEndsGame = true;
    bool StartedByEvent = false;
    bool FirstStrike = false;
    // The screen was already black, so the battle showed no start flash.
    bool StartedBlack = false;
};

} // namespace tarnwell
