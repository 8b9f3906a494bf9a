/*
 * Describes the records of the class table and answers lookups in the growth data they inherit.
 * TLcfJobItem::DefineField takes its own two ids and hands the rest to DefineGrowthField, which
 * keeps the shared ids in one place. The lookups turn levels, ids and slots into array positions,
 * with 0 or the caller's fallback for what lies outside.
 */
#include "data/LD_Job.h"

namespace tarnwell {

void TLcfLearningItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineInteger("level", Level, 1); break;
    case 0x02: field.DefineInteger("skill", Skill, 1); break;
    }
}

bool TLcfGrowthItem::DefineGrowthField(uint32_t id, TCatalogVarData& field)
{
    switch (id) {
    case 0x15: field.DefineFlag("twoWeapons", TwoWeapons, false); break;
    case 0x16: field.DefineFlag("lockEquipment", LockEquipment, false); break;
    case 0x17: field.DefineFlag("autoBattle", AutoBattle, false); break;
    case 0x18: field.DefineFlag("strongDefense", StrongDefense, false); break;
    case 0x1F: field.DefineArray<uint16_t>("curves", Curves, true); break;
    case 0x29: field.DefineInteger("expBase", ExpBase, 300); break;
    case 0x2A: field.DefineInteger("expIncrease", ExpIncrease, 300); break;
    case 0x2B: field.DefineInteger("expCorrection", ExpCorrection, 0); break;
    case 0x3E: field.DefineInteger("battlerAnimation", BattlerAnimation, 1); break;
    case 0x3F: field.DefineList("skills", Skills); break;
    case 0x47: field.DefineInteger("conditionRankCount", ConditionRankCount, 0); break;
    case 0x48: field.DefineArray<uint8_t>("conditionRanks", ConditionRanks, ConditionRankCount); break;
    case 0x49: field.DefineInteger("attributeRankCount", AttributeRankCount, 0); break;
    case 0x4A: field.DefineArray<uint8_t>("attributeRanks", AttributeRanks, AttributeRankCount); break;
    case 0x50: field.DefineArray<int32_t>("battleCommands", BattleCommands, true); break;
    default: return false;
    }
    return true;
}

// Whole division by the six parameters: 594 values give 99 levels, 300 give 50.
int TLcfGrowthItem::CurveLevelCount() const
{
    return static_cast<int>(Curves.Length<uint16_t>() / ParameterCount);
}

// Levels count from 1, parameters from 0. With 99 levels, paAttack (2) at level 5 is entry 2 * 99
// + 5 - 1 = 202. Without curves the level count is 0, so the range test turns down every level
// before the array is read.
int TLcfGrowthItem::Curve(int parameter, int level) const
{
    const int levels = CurveLevelCount();
    if (parameter < 0 || parameter >= ParameterCount || level < 1 || level > levels)
        return 0;
    return Curves.At<uint16_t>(static_cast<size_t>(parameter * levels + level - 1));
}

int TLcfGrowthItem::ConditionRank(int32_t condition, int fallback) const
{
    return ConditionRanks.Entry(condition, ConditionRankCount, fallback);
}

int TLcfGrowthItem::AttributeRank(int32_t attribute, int fallback) const
{
    return AttributeRanks.Entry(attribute, AttributeRankCount, fallback);
}

int32_t TLcfGrowthItem::BattleCommand(int slot) const
{
    // The range test must come before the cast, which would turn a negative slot into a huge
    // index.
    return slot >= 0 && slot < BattleCommandSlots ? BattleCommands.At<int32_t>(static_cast<size_t>(slot)) : 0;
}

void TLcfJobItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("editorValue02", EditorValue02, true); break;
    // The result is dropped, so an id neither switch knows is passed over.
    default: DefineGrowthField(id, field); break;
    }
}

} // namespace tarnwell
