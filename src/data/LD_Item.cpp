/*
 * Ties each chunk id of an item record to the member that holds it, with a name and, for integers
 * and flags, a default. DefineField gets one id and one field object per call, and the matching
 * case joins the two, so a single table describes the record whichever way the data flows. Each id
 * list is a pair: a count, then a byte array sized by that count. The Usable and Has queries of
 * the class look up the same pairs.
 */
#include "data/LD_Item.h"

namespace tarnwell {

// An id without a case leaves the field untouched and raises no error here. The reading flag plays
// no part, since each item field has one description for both directions, unlike the layers and
// cave height in TLcfMap.
void TLcfItemItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("description", Description, true); break;
    // A raw byte with no default; nothing here checks that it is one of the TItemType values.
    case 0x03: field.DefineBlock("type", Type); break;
    case 0x05: field.DefineInteger("price", Price, 0); break;
    // The default is 1, not the 0 that means unlimited, so the two must not be treated as the
    // same.
    case 0x06: field.DefineInteger("uses", Uses, 1); break;
    case 0x0B: field.DefineInteger("attackBonus", AttackBonus, 0); break;
    case 0x0C: field.DefineInteger("defenseBonus", DefenseBonus, 0); break;
    case 0x0D: field.DefineInteger("spiritBonus", SpiritBonus, 0); break;
    case 0x0E: field.DefineInteger("agilityBonus", AgilityBonus, 0); break;
    case 0x0F: field.DefineBlock("twoHanded", TwoHanded); break;
    case 0x10: field.DefineInteger("spCost", SpCost, 0); break;
    // The default of 90 differs from the member's initialiser of 0, so a change to one does not
    // carry over to the other.
    case 0x11: field.DefineInteger("hitRate", HitRate, 90); break;
    case 0x12: field.DefineInteger("criticalBonus", CriticalBonus, 0); break;
    case 0x14: field.DefineInteger("animation", Animation, 1); break;
    case 0x15: field.DefineFlag("preemptive", Preemptive, false); break;
    case 0x16: field.DefineFlag("attacksTwice", AttacksTwice, false); break;
    case 0x17: field.DefineFlag("attacksAll", AttacksAll, false); break;
    case 0x18: field.DefineFlag("ignoresEvasion", IgnoresEvasion, false); break;
    case 0x19: field.DefineFlag("preventsCritical", PreventsCritical, false); break;
    case 0x1A: field.DefineFlag("raisesEvasion", RaisesEvasion, false); break;
    case 0x1B: field.DefineFlag("halvesSpCost", HalvesSpCost, false); break;
    case 0x1C: field.DefineFlag("noTerrainDamage", NoTerrainDamage, false); break;
    case 0x1D: field.DefineFlag("cursed", Cursed, false); break;
    case 0x1F: field.DefineBlock("medicineScope", MedicineScope); break;
    case 0x20: field.DefineInteger("hpPercent", HpPercent, 0); break;
    case 0x21: field.DefineInteger("hpPoints", HpPoints, 0); break;
    case 0x22: field.DefineInteger("spPercent", SpPercent, 0); break;
    case 0x23: field.DefineInteger("spPoints", SpPoints, 0); break;
    case 0x25: field.DefineFlag("fieldOnly", FieldOnly, false); break;
    case 0x26: field.DefineFlag("onlyKnockedOut", OnlyKnockedOut, false); break;
    case 0x29: field.DefineInteger("maxHpIncrease", MaxHpIncrease, 0); break;
    case 0x2A: field.DefineInteger("maxSpIncrease", MaxSpIncrease, 0); break;
    case 0x2B: field.DefineInteger("attackIncrease", AttackIncrease, 0); break;
    case 0x2C: field.DefineInteger("defenseIncrease", DefenseIncrease, 0); break;
    case 0x2D: field.DefineInteger("spiritIncrease", SpiritIncrease, 0); break;
    case 0x2E: field.DefineInteger("agilityIncrease", AgilityIncrease, 0); break;
    case 0x33: field.DefineBlock("showAsCast", ShowAsCast); break;
    case 0x35: field.DefineInteger("skill", Skill, 1); break;
    case 0x37: field.DefineInteger("switch", Switch, 1); break;
    case 0x39: field.DefineFlag("switchInField", SwitchInField, true); break;
    case 0x3A: field.DefineFlag("switchInBattle", SwitchInBattle, false); break;
    case 0x3D: field.DefineInteger("heroCount", HeroCount, 0); break;
    // The length comes from HeroCount, described under the id before. With HeroCount 3 the bytes
    // stand for hero ids 1 to 3. UsableByHero passes the same count to Holds, so code that changes
    // the list must keep both in step; the other counted lists work alike.
    case 0x3E: field.DefineArray<uint8_t>("heroes", Heroes, HeroCount); break;
    case 0x3F: field.DefineInteger("conditionCount", ConditionCount, 0); break;
    case 0x40: field.DefineArray<uint8_t>("conditions", Conditions, ConditionCount); break;
    case 0x41: field.DefineInteger("attributeCount", AttributeCount, 0); break;
    case 0x42: field.DefineArray<uint8_t>("attributes", Attributes, AttributeCount); break;
    case 0x43: field.DefineInteger("conditionChance", ConditionChance, 0); break;
    case 0x44: field.DefineInteger("conditionMode", ConditionMode, 0); break;
    case 0x45: field.DefineInteger("value45", Value45, -1); break;
    case 0x46: field.DefineList("battlerAnimationData", BattlerAnimationData); break;
    case 0x47: field.DefineFlag("usableAsSkill", UsableAsSkill, false); break;
    case 0x48: field.DefineInteger("jobCount", JobCount, 0); break;
    case 0x49: field.DefineArray<uint8_t>("jobs", Jobs, JobCount); break;
    case 0x4B: field.DefineInteger("rangedTrajectory", RangedTrajectory, 0); break;
    case 0x4C: field.DefineInteger("rangedTarget", RangedTarget, 0); break;
    }
}

} // namespace tarnwell
