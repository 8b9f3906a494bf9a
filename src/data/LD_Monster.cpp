/*
 * Binds the stored fields of an enemy and of its action patterns to C++ members, through one
 * switch per record type. An enemy owns a list of actions, and each entry of it is described by
 * the action switch. The defaults given here often differ from the zero initializers in the class,
 * and both constructors call Clear once those initializers have run.
 */
#include "data/LD_Monster.h"

namespace tarnwell {

void TLcfMonsterActItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    // The block calls take no default, unlike the integer and flag calls. Kind, BasicAction and
    // Condition are single bytes whose values come from the enums in the header.
    case 0x01: field.DefineBlock("kind", Kind); break;
    case 0x02: field.DefineBlock("basicAction", BasicAction); break;
    case 0x03: field.DefineInteger("skill", Skill, 1); break;
    case 0x04: field.DefineInteger("transformInto", TransformInto, 1); break;
    case 0x05: field.DefineBlock("condition", Condition); break;
    case 0x06: field.DefineInteger("conditionA", ConditionA, 0); break;
    case 0x07: field.DefineInteger("conditionB", ConditionB, 0); break;
    // The switch id has a field of its own instead of sharing conditionA, which lets it default to
    // 1 while conditionA and conditionB default to 0.
    case 0x08: field.DefineInteger("conditionSwitch", ConditionSwitch, 1); break;
    case 0x09: field.DefineFlag("turnsSwitchOn", TurnsSwitchOn, false); break;
    case 0x0A: field.DefineInteger("switchOn", SwitchOn, 1); break;
    case 0x0B: field.DefineFlag("turnsSwitchOff", TurnsSwitchOff, false); break;
    case 0x0C: field.DefineInteger("switchOff", SwitchOff, 1); break;
    case 0x0D: field.DefineInteger("rating", Rating, 50); break;
    }
}

void TLcfMonsterItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("picture", Picture, true); break;
    case 0x03: field.DefineInteger("hue", Hue, 0); break;
    case 0x04: field.DefineInteger("maxHp", MaxHp, 10); break;
    case 0x05: field.DefineInteger("maxSp", MaxSp, 10); break;
    case 0x06: field.DefineInteger("attack", Attack, 10); break;
    case 0x07: field.DefineInteger("defense", Defense, 10); break;
    case 0x08: field.DefineInteger("spirit", Spirit, 10); break;
    case 0x09: field.DefineInteger("agility", Agility, 10); break;
    case 0x0A: field.DefineFlag("translucent", Translucent, false); break;
    case 0x0B: field.DefineInteger("experience", Experience, 0); break;
    case 0x0C: field.DefineInteger("money", Money, 0); break;
    case 0x0D: field.DefineInteger("item", Item, 0); break;
    // Item 0 means no drop, so the default chance of 100 matters only once an item id is set.
    case 0x0E: field.DefineInteger("itemChance", ItemChance, 100); break;
    case 0x15: field.DefineFlag("criticalHits", CriticalHits, false); break;
    case 0x16: field.DefineInteger("criticalChance", CriticalChance, 30); break;
    case 0x1A: field.DefineFlag("missesOften", MissesOften, false); break;
    case 0x1C: field.DefineFlag("floating", Floating, false); break;
    case 0x1F: field.DefineInteger("conditionRankCount", ConditionRankCount, 0); break;
    // ConditionRank passes this same count to its lookup. With a count of 3, condition 5 lies
    // beyond the list and reads as rank 1; attribute 5 in an equally short attribute list reads as
    // rank 2.
    case 0x20: field.DefineArray<uint8_t>("conditionRanks", ConditionRanks, ConditionRankCount); break;
    case 0x21: field.DefineInteger("attributeRankCount", AttributeRankCount, 0); break;
    case 0x22: field.DefineArray<uint8_t>("attributeRanks", AttributeRanks, AttributeRankCount); break;
    // Ids are local to a record type: 0x01 is the name in this switch but the kind inside an entry
    // of this list.
    case 0x2A: field.DefineList("actions", Actions); break;
    }
}

} // namespace tarnwell
