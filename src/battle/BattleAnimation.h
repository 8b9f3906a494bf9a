#pragma once

// One side's battle animation player: which database animation plays on
// which battler of that side, how far it is, and its pictures.

#include "graphics/GR_Animation.h"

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
    TLcfAnimationGraphic Graphic;

    // Nothing plays; the pictures stay loaded for the next animation.
    void Stop()
    {
        AnimationId = 0;
        Animation = nullptr;
        Target = atWholeSide;
        Counter = 0;
        Running = false;
    }
    // The animation frame shown now.
    int Frame() const { return Counter / 2; }
};

} // namespace tarnwell
