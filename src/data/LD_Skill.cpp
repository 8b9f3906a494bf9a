/*
 * Binds the stored fields of a skill, and of the animation entries it carries for battler sets, to
 * C++ members. A skill owns a list of those entries and a nested sound record, so describing one
 * skill leads on to the other record types. The condition and attribute arrays each travel with a
 * count field, which the skill's lookup methods use as well.
 */
#include "data/LD_Skill.h"

namespace tarnwell {

void TLcfCBADataItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    // Numbering starts at 0x02 here, and ids 0x01, 0x0A and 0x0B have no case, so a field with one
    // of those ids reaches no member.
    case 0x02: field.DefineInteger("value02", Value02, 0); break;
    case 0x03: field.DefineInteger("shownAsAnimation", ShownAsAnimation, 0); break;
    case 0x04: field.DefineInteger("weaponSprite", WeaponSprite, 0); break;
    case 0x05: field.DefineInteger("movement", Movement, 0); break;
    case 0x06: field.DefineInteger("afterImage", AfterImage, 0); break;
    case 0x07: field.DefineInteger("repeat", Repeat, 0); break;
    case 0x08: field.DefineFlag("ranged", Ranged, false); break;
    case 0x09: field.DefineInteger("projectileSprite", ProjectileSprite, 0); break;
    case 0x0C: field.DefineInteger("projectileSpeed", ProjectileSpeed, 0); break;
    case 0x0D: field.DefineInteger("animation", Animation, 1); break;
    // Animation and pose are the two fields of this record with a default other than zero: 1 and
    // 3. The class initializers are 0, so the values given here are the ones to change for a new
    // default.
    case 0x0E: field.DefineInteger("pose", Pose, 3); break;
    }
}

void TLcfSkillItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("description", Description, true); break;
    case 0x03: field.DefineText("text03", Text03, true); break;
    case 0x04: field.DefineText("text04", Text04, true); break;
    case 0x07: field.DefineInteger("hitType", HitType, 0); break;
    // Type and scope are one-byte blocks bound without a default. The header treats types above 3
    // as normal, so a stored value need not match an enum name.
    case 0x08: field.DefineBlock("type", Type); break;
    case 0x09: field.DefineInteger("costInPercent", CostInPercent, 0); break;
    // The percentage and the point cost are separate fields beside the costInPercent selector, so
    // changing the selector leaves both amounts in the record.
    case 0x0A: field.DefineInteger("percentCost", PercentCost, 0); break;
    case 0x0B: field.DefineInteger("spCost", SpCost, 0); break;
    case 0x0C: field.DefineBlock("scope", Scope); break;
    case 0x0D: field.DefineInteger("switch", Switch, 1); break;
    case 0x0E: field.DefineInteger("animation", Animation, 1); break;
    // The sound is a record with fields of its own, nested in the skill; its ids do not compete
    // with the cases of this switch.
    case 0x10: field.DefineRecord("sound", Sound); break;
    // The two usability flags have opposite defaults: true in the field, false in battle.
    case 0x12: field.DefineFlag("usableInField", UsableInField, true); break;
    case 0x13: field.DefineFlag("usableInBattle", UsableInBattle, false); break;
    case 0x14: field.DefineInteger("conditionMode", ConditionMode, 0); break;
    case 0x15: field.DefineInteger("attackInfluence", AttackInfluence, 0); break;
    case 0x16: field.DefineInteger("spiritInfluence", SpiritInfluence, 3); break;
    case 0x17: field.DefineInteger("variance", Variance, 4); break;
    case 0x18: field.DefineInteger("baseValue", BaseValue, 0); break;
    case 0x19: field.DefineInteger("successRate", SuccessRate, 100); break;
    case 0x1F: field.DefineFlag("affectsHp", AffectsHp, false); break;
    case 0x20: field.DefineFlag("affectsSp", AffectsSp, false); break;
    case 0x21: field.DefineFlag("affectsAttack", AffectsAttack, false); break;
    case 0x22: field.DefineFlag("affectsDefense", AffectsDefense, false); break;
    case 0x23: field.DefineFlag("affectsSpirit", AffectsSpirit, false); break;
    case 0x24: field.DefineFlag("affectsAgility", AffectsAgility, false); break;
    case 0x25: field.DefineFlag("absorbs", Absorbs, false); break;
    case 0x26: field.DefineFlag("ignoresDefense", IgnoresDefense, false); break;
    case 0x27: field.DefineFlag("flag27", Flag27, false); break;
    case 0x29: field.DefineInteger("conditionCount", ConditionCount, 0); break;
    // HasCondition looks ids up with this same ConditionCount. The array has one byte per id from
    // 1, so a count of 3 covers conditions 1 to 3. Resizing the array means updating the count,
    // and the attribute pair below works alike.
    case 0x2A: field.DefineArray<uint8_t>("conditions", Conditions, ConditionCount); break;
    case 0x2B: field.DefineInteger("attributeCount", AttributeCount, 0); break;
    case 0x2C: field.DefineArray<uint8_t>("attributes", Attributes, AttributeCount); break;
    case 0x2D: field.DefineFlag("changesAttributes", ChangesAttributes, false); break;
    // The default is -1, so 0 is a value distinct from the default.
    case 0x31: field.DefineInteger("value31", Value31, -1); break;
    case 0x32: field.DefineList("battlerAnimationData", BattlerAnimationData); break;
    }
}

} // namespace tarnwell
