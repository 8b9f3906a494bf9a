#pragma once

// The item table (database chunk 0x0D): ordinary items, weapons, armour,
// medicine, books, seeds, skill items and switch items.

#include "data/LD_Skill.h"

namespace tarnwell {

// Item types (field 0x03).
enum TItemType : uint8_t {
    itOrdinary = 0,
    itWeapon = 1,
    itShield = 2,
    itArmour = 3,
    itHelmet = 4,
    itAccessory = 5,
    itMedicine = 6,
    itBook = 7,
    itSeed = 8,
    itSkill = 9,
    itSwitch = 10
};

class TLcfItemItem : public TCatalogItem {
public:
    std::string Name;
    std::string Description;
    uint8_t Type = 0; // TItemType
    int32_t Price = 0;
    int32_t Uses = 0; // 0 = unlimited
    int32_t AttackBonus = 0;
    int32_t DefenseBonus = 0;
    int32_t SpiritBonus = 0;
    int32_t AgilityBonus = 0;
    uint8_t TwoHanded = 0;
    int32_t SpCost = 0;
    int32_t HitRate = 0;
    int32_t CriticalBonus = 0;
    int32_t Animation = 0;
    bool Preemptive = false;
    bool AttacksTwice = false;
    bool AttacksAll = false;
    bool IgnoresEvasion = false;
    bool PreventsCritical = false;
    bool RaisesEvasion = false;
    bool HalvesSpCost = false;
    bool NoTerrainDamage = false;
    bool Cursed = false;
    uint8_t MedicineScope = 0; // 0 one member, 1 every member
    int32_t HpPercent = 0;
    int32_t HpPoints = 0;
    int32_t SpPercent = 0;
    int32_t SpPoints = 0;
    bool FieldOnly = false;
    bool OnlyKnockedOut = false;
    int32_t MaxHpIncrease = 0;
    int32_t MaxSpIncrease = 0;
    int32_t AttackIncrease = 0;
    int32_t DefenseIncrease = 0;
    int32_t SpiritIncrease = 0;
    int32_t AgilityIncrease = 0;
    uint8_t ShowAsCast = 0;
    int32_t Skill = 0;
    int32_t Switch = 0;
    bool SwitchInField = false;
    bool SwitchInBattle = false;
    int32_t HeroCount = 0;
    TCatalogArray Heroes; // one byte per hero id from 1
    int32_t ConditionCount = 0;
    TCatalogArray Conditions; // one byte per condition id from 1
    int32_t AttributeCount = 0;
    TCatalogArray Attributes; // one byte per attribute id from 1
    int32_t ConditionChance = 0;
    int32_t ConditionMode = 0;
    int32_t Value45 = 0;
    TLcfCBAData BattlerAnimationData;
    bool UsableAsSkill = false;
    int32_t JobCount = 0;
    TCatalogArray Jobs; // one byte per class id from 1
    int32_t RangedTrajectory = 0;
    int32_t RangedTarget = 0;

    TLcfItemItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    bool UsableByHero(int32_t hero) const { return Heroes.Holds(hero, HeroCount); }
    bool UsableByJob(int32_t job) const { return Jobs.Holds(job, JobCount); }
    bool HasCondition(int32_t condition) const { return Conditions.Holds(condition, ConditionCount); }
    bool HasAttribute(int32_t attribute) const { return Attributes.Holds(attribute, AttributeCount); }
};

class TLcfItem : public TCatalogList<TLcfItemItem> {
public:
    TLcfItem() : TCatalogList("Event script referenced an item that does not exist.") {}
};

} // namespace tarnwell
