#pragma once

// One side's battle animation player: which database animation plays on
// which battler of that side, and how far it is.

#include <cstdint>

namespace tarnwell {

class TLcfAnimationItem;

// Targets besides a battler's position.
enum TAnimationTarget : int { atWholeSide = -1, atScreen = -2 };

struct TBattleAnimationPlayer {
    int32_t AnimationId = 0; // 0: none
    const TLcfAnimationItem* Animation = nullptr;
    int Target = atWholeSide;
    int Counter = 0; // two counts per animation frame
    bool Running = false;

    void Stop() { *this = TBattleAnimationPlayer{}; }
    // The animation frame shown now.
    int Frame() const { return Counter / 2; }
};

} // namespace tarnwell
