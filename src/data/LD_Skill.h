#pragma once

// The skill table (database chunk 0x0C), and the per-battler-set animation
// data that skills and items carry for the battle presentation.

#include "data/LD_System.h"

namespace tarnwell {

// How a skill or weapon is shown for one battler animation set.
class TLcfCBADataItem : public TCatalogItem {
public:
    int32_t Value02 = 0;
    int32_t ShownAsAnimation = 0; // weapons: 1 = poses 1 and 2 play Animation
    int32_t WeaponSprite = 0;     // weapon-animation entry, below 0 none
    int32_t Movement = 0;         // 0 none, 1 step, 2 jump, 3 move to the target
    int32_t AfterImage = 0;
    int32_t Repeat = 0; // strikes per attack
    bool Ranged = false;
    int32_t ProjectileSprite = 0;
    int32_t ProjectileSpeed = 0; // 0, 1, 2
    int32_t Animation = 0;
    int32_t Pose = 0; // skills: pose while casting

    TLcfCBADataItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfCBAData : public TCatalogList<TLcfCBADataItem> {
public:
    TLcfCBAData() : TCatalogList("Event script referenced a battle animation that does not exist.") {}
};

// Skill types (field 0x08); values above 3 act as normal.
enum TSkillType : uint8_t { stNormal = 0, stTeleport = 1, stEscape = 2, stSwitch = 3 };
// Skill scopes (field 0x0C).
enum TSkillScope : uint8_t { scOneEnemy, scAllEnemies, scUser, scOneAlly, scAllAllies };

class TLcfSkillItem : public TCatalogItem {
public:
    std::string Name;
    std::string Description;
    std::string Text03;
    std::string Text04;
    int32_t HitType = 0;
    uint8_t Type = 0; // TSkillType
    int32_t CostInPercent = 0;
    int32_t PercentCost = 0;
    int32_t SpCost = 0;
    uint8_t Scope = 0; // TSkillScope
    int32_t Switch = 0;
    int32_t Animation = 0;
    TLcfSound Sound;
    bool UsableInField = false;
    bool UsableInBattle = false;
    int32_t ConditionMode = 0;
    int32_t AttackInfluence = 0;
    int32_t SpiritInfluence = 0;
    int32_t Variance = 0;
    int32_t BaseValue = 0;
    int32_t SuccessRate = 0;
    bool AffectsHp = false;
    bool AffectsSp = false;
    bool AffectsAttack = false;
    bool AffectsDefense = false;
    bool AffectsSpirit = false;
    bool AffectsAgility = false;
    bool Absorbs = false;
    bool IgnoresDefense = false;
    bool Flag27 = false;
    int32_t ConditionCount = 0;
    TCatalogArray Conditions; // one byte per condition id from 1
    int32_t AttributeCount = 0;
    TCatalogArray Attributes; // one byte per attribute id from 1
    bool ChangesAttributes = false;
    int32_t Value31 = 0;
    TLcfCBAData BattlerAnimationData;

    TLcfSkillItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    bool HasCondition(int32_t condition) const { return Conditions.Holds(condition, ConditionCount); }
    bool HasAttribute(int32_t attribute) const { return Attributes.Holds(attribute, AttributeCount); }
};

class TLcfSkill : public TCatalogList<TLcfSkillItem> {
public:
    TLcfSkill() : TCatalogList("Event script referenced a skill that does not exist.") {}
};

} // namespace tarnwell
