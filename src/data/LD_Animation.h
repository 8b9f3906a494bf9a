#pragma once

// The battle animation table (database chunk 0x13) with its timings, frames
// and cells, and the battler animation sets (chunk 0x20).

#include "data/LD_BattleMyCharacter.h"
#include "data/LD_BattleWeapon.h"
#include "data/LD_System.h"

namespace tarnwell {

// A sound, flash or shake at one frame of an animation.
class TLcfAnimationTimingItem : public TCatalogItem {
public:
    int32_t Frame = 0; // 1-based
    TLcfSound Sound;
    uint8_t FlashScope = 0; // 0 none, 1 the target, 2 the screen
    int32_t FlashRed = 31;  // 0..31
    int32_t FlashGreen = 31;
    int32_t FlashBlue = 31;
    int32_t FlashStrength = 31;
    int32_t Shake = 0; // 0 none, 1 the target, 2 the screen

    // The members start at the chunk defaults: animations hold thousands of
    // timings and cells, and a list loading them need not clear them again.
    TLcfAnimationTimingItem() = default;
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfAnimationTiming : public TCatalogList<TLcfAnimationTimingItem> {
public:
    TLcfAnimationTiming() : TCatalogList("Event script referenced a battle animation that does not exist.") {}
};

// One picture cell drawn in a frame.
class TLcfAnimationCellItem : public TCatalogItem {
public:
    bool Visible = true;
    int32_t Cell = 0; // 0..24
    int32_t X = 0;    // pixels from the centre point
    int32_t Y = 0;
    int32_t Zoom = 100; // percent
    int32_t Red = 100;  // tone percent
    int32_t Green = 100;
    int32_t Blue = 100;
    int32_t Saturation = 100;
    int32_t Transparency = 0; // percent

    TLcfAnimationCellItem() = default; // members start at the chunk defaults
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfAnimationCell : public TCatalogList<TLcfAnimationCellItem> {
public:
    TLcfAnimationCell() : TCatalogList("Event script referenced a battle animation that does not exist.") {}
};

class TLcfAnimationPatternItem : public TCatalogItem {
public:
    TLcfAnimationCell Cells;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfAnimationPattern : public TCatalogList<TLcfAnimationPatternItem> {
public:
    TLcfAnimationPattern() : TCatalogList("Event script referenced a battle animation that does not exist.") {}
};

class TLcfAnimationItem : public TCatalogItem {
public:
    std::string Name;
    std::string Picture; // folder "Battle", or "Battle2" when Large
    bool Large = false;  // cells of 128 pixels instead of 96
    TLcfAnimationTiming Timings;
    uint8_t Scope = 0;    // 1: once at the screen position, not on each target
    uint8_t Position = 0; // 0 above the target centre, 1 at it, 2 below it
    TLcfAnimationPattern Frames;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfAnimation : public TCatalogList<TLcfAnimationItem> {
public:
    TLcfAnimation() : TCatalogList("Event script referenced a battle animation that does not exist.") {}
};

// A battler animation set: a hero's poses and weapon animations in battle.
class TLcfAnimation2Item : public TCatalogItem {
public:
    std::string Name;
    TLcfBattleMyCharacter Poses;
    TLcfCBAWeapon Weapons;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfAnimation2 : public TCatalogList<TLcfAnimation2Item> {
public:
    TLcfAnimation2() : TCatalogList("Event script referenced a battle animation that does not exist.") {}
};

} // namespace tarnwell
