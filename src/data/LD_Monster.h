#pragma once

// The enemy table (database chunk 0x0E) with each enemy's action patterns.

#include "data/Catalog.h"

#include <string>

namespace tarnwell {

// Action kinds (field 0x01) and basic actions (field 0x02).
enum TMonsterActKind : uint8_t { makBasic = 0, makSkill = 1, makTransform = 2 };
enum TMonsterBasicAct : uint8_t {
    mbaAttack,
    mbaDoubleAttack,
    mbaDefend,
    mbaObserve,
    mbaCharge,
    mbaSelfDestruct,
    mbaEscape,
    mbaNothing
};
// When an action may be chosen (field 0x05); other values always hold.
enum TMonsterActCondition : uint8_t {
    macAlways,
    macSwitch,
    macTurn,
    macAliveEnemies,
    macHpPercent,
    macSpPercent,
    macPartyLevel,
    macPartyDepletion
};

class TLcfMonsterActItem : public TCatalogItem {
public:
    uint8_t Kind = 0;        // TMonsterActKind
    uint8_t BasicAction = 0; // TMonsterBasicAct
    int32_t Skill = 0;
    int32_t TransformInto = 0;
    uint8_t Condition = 0; // TMonsterActCondition
    int32_t ConditionA = 0;
    int32_t ConditionB = 0;
    int32_t ConditionSwitch = 0;
    bool TurnsSwitchOn = false;
    int32_t SwitchOn = 0;
    bool TurnsSwitchOff = false;
    int32_t SwitchOff = 0;
    int32_t Rating = 0;

    TLcfMonsterActItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfMonsterAct : public TCatalogList<TLcfMonsterActItem> {
public:
    TLcfMonsterAct() : TCatalogList("Event script referenced a monster that does not exist.") {}
};

class TLcfMonsterItem : public TCatalogItem {
public:
    std::string Name;
    std::string Picture; // in folder "Monster"
    int32_t Hue = 0;
    int32_t MaxHp = 0;
    int32_t MaxSp = 0;
    int32_t Attack = 0;
    int32_t Defense = 0;
    int32_t Spirit = 0;
    int32_t Agility = 0;
    bool Translucent = false;
    int32_t Experience = 0;
    int32_t Money = 0;
    int32_t Item = 0; // dropped item id, 0 none
    int32_t ItemChance = 0;
    bool CriticalHits = false;
    int32_t CriticalChance = 0;
    bool MissesOften = false;
    bool Floating = false;
    int32_t ConditionRankCount = 0;
    TCatalogArray ConditionRanks; // ids beyond the list read as rank 1
    int32_t AttributeRankCount = 0;
    TCatalogArray AttributeRanks; // ids beyond the list read as rank 2
    TLcfMonsterAct Actions;

    TLcfMonsterItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    int ConditionRank(int32_t condition) const { return ConditionRanks.Entry(condition, ConditionRankCount, 1); }
    int AttributeRank(int32_t attribute) const { return AttributeRanks.Entry(attribute, AttributeRankCount, 2); }
};

class TLcfMonster : public TCatalogList<TLcfMonsterItem> {
public:
    TLcfMonster() : TCatalogList("Event script referenced a monster that does not exist.") {}
};

} // namespace tarnwell
