#pragma once

// The state table (database chunk 0x12), called conditions at run time:
// restrictions, parameter changes, release rules and damage over time.

#include "data/LD_Attrib.h"

namespace tarnwell {

// What a condition stops its holder from doing (field 0x05).
enum TStatusRestriction : uint8_t { srNone = 0, srCannotAct = 1, srAttackEnemies = 2, srAttackAllies = 3 };

inline constexpr int StatusMessageCount = 5;

class TLcfStatusItem : public TCatalogItem {
public:
    std::string Name;
    uint8_t Kind = 0; // 0 removed when a battle ends, 1 lasts after battle
    int32_t Colour = 0;
    int32_t Priority = 0;
    uint8_t Restriction = 0;                  // TStatusRestriction
    std::array<int32_t, RankCount> Chances{}; // infliction percent by rank
    int32_t HoldTurns = 0;
    int32_t AutoReleaseChance = 0;
    int32_t ReleaseOnDamage = 0;
    int32_t Effect = 0; // 0 halves, 1 doubles the affected parameters
    bool AffectsAttack = false;
    bool AffectsDefense = false;
    bool AffectsSpirit = false;
    bool AffectsAgility = false;
    int32_t HitRate = 0;
    bool AvoidsAttacks = false;
    bool ReflectsSkills = false;
    bool LocksEquipment = false;
    int32_t BattlerPose = 0;
    bool LimitsByAttackInfluence = false;
    int32_t AttackInfluenceLimit = 0;
    bool LimitsBySpiritInfluence = false;
    int32_t SpiritInfluenceLimit = 0;
    int32_t HpEffect = 0; // 0 lose, 1 gain over time; others nothing
    int32_t SpEffect = 0;
    std::array<std::string, StatusMessageCount> Messages; // chunks 0x33..0x37
    int32_t HpPercentPerTurn = 0;
    int32_t HpPointsPerTurn = 0;
    int32_t HpStepInterval = 0;
    int32_t HpPointsPerInterval = 0;
    int32_t SpPercentPerTurn = 0;
    int32_t SpPointsPerTurn = 0;
    int32_t SpStepInterval = 0;
    int32_t SpPointsPerInterval = 0;

    TLcfStatusItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Infliction percent against a rank 0..4; 100 outside.
    int32_t Chance(int rank) const { return rank >= 0 && rank < RankCount ? Chances[rank] : 100; }
};

class TLcfStatus : public TCatalogList<TLcfStatusItem> {
public:
    TLcfStatus() : TCatalogList("Event script referenced a condition that does not exist.") {}
};

} // namespace tarnwell
