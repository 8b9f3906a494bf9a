#pragma once

// The terrain table (database chunk 0x10): what lower-layer tiles are, for
// vehicles, encounters, step damage and the battle background.

#include "data/LD_System.h"

namespace tarnwell {

// Bits of TLcfGroundItem::SpecialBattles.
enum TSpecialBattleFlag : int32_t { sbInitiative = 1, sbBackAttack = 2, sbSurround = 4, sbPincer = 8 };

// One scrolling frame layer of a terrain's battle background.
struct TLcfGroundLayer {
    std::string Picture; // folder "Frame"
    bool ScrollX = false;
    bool ScrollY = false;
    int32_t SpeedX = 0; // non-zero: auto-scroll at this speed
    int32_t SpeedY = 0;
};

class TLcfGroundItem : public TCatalogItem {
public:
    std::string Name;
    int32_t Damage = 0; // per step; negative heals
    int32_t EncounterRate = 0;
    std::string Backdrop; // folder "Backdrop"
    bool BoatPassable = false;
    bool ShipPassable = false;
    bool AirshipPassable = false;
    bool AirshipLanding = false;
    uint8_t SpriteDisplay = 0; // 0 whole, 1/2 bottom rows half transparent, 3 all half transparent
    TLcfSound StepSound;
    bool SoundOnlyOnDamage = false;
    int32_t BackgroundType = 0; // 0 backdrop picture, 1 two frame layers
    TLcfGroundLayer Layer1;
    bool Layer2On = false;
    TLcfGroundLayer Layer2;
    int32_t SpecialBattles = 0; // TSpecialBattleFlag bits
    int32_t InitiativeChance = 0;
    int32_t BackAttackChance = 0;
    int32_t SurroundChance = 0;
    int32_t PincerChance = 0;
    int32_t Value2D = 0;
    int32_t BattleTop = 0;
    int32_t BattleSpread = 0;
    int32_t BattleIncline = 0;

    TLcfGroundItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfGround : public TCatalogList<TLcfGroundItem> {
public:
    TLcfGround() : TCatalogList("Event script referenced terrain that does not exist.") {}
};

} // namespace tarnwell
