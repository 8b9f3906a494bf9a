#pragma once

// The class table (database chunk 0x1E), and the growth data a class shares
// with a hero: parameter curves, experience factors, learned skills, ranks
// and battle commands. A class's growth data replaces its hero's.

#include "data/Catalog.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarnwell {

// A skill learned on reaching a level.
class TLcfLearningItem : public TCatalogItem {
public:
    int32_t Level = 0;
    int32_t Skill = 0;

    TLcfLearningItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfLearning : public TCatalogList<TLcfLearningItem> {
public:
    TLcfLearning() : TCatalogList("Event script referenced a skill that does not exist.") {}
};

using TLcfJobLearningItem = TLcfLearningItem;
using TLcfJobLearning = TLcfLearning;

// Parameters of the curves, in stored order.
enum TParameter : int { paMaxHp, paMaxSp, paAttack, paDefense, paSpirit, paAgility, ParameterCount };
inline constexpr int BattleCommandSlots = 7;

// The fields a hero and a class share, under the same chunk ids.
class TLcfGrowthItem : public TCatalogItem {
public:
    bool TwoWeapons = false;
    bool LockEquipment = false;
    bool AutoBattle = false;
    bool StrongDefense = false;
    // Six curves of 16-bit values, one per level, side by side: 99 levels in
    // full-format files, 50 in older ones. Empty when the record has none.
    TCatalogArray Curves;
    int32_t ExpBase = 0;
    int32_t ExpIncrease = 0;
    int32_t ExpCorrection = 0;
    int32_t BattlerAnimation = 0;
    TLcfLearning Skills;
    int32_t ConditionRankCount = 0;
    TCatalogArray ConditionRanks; // one byte per condition id from 1, rank A..E as 0..4
    int32_t AttributeRankCount = 0;
    TCatalogArray AttributeRanks; // one byte per attribute id from 1
    // Seven 32-bit battle command ids, below 1 unused; older-format records
    // have none.
    TCatalogArray BattleCommands;

    // Levels each curve holds (0 without curves).
    int CurveLevelCount() const;
    // Curve value of a parameter at a level; 0 outside the stored curves.
    int Curve(int parameter, int level) const;
    // Rank (0..4) of a condition or attribute id; `fallback` outside the list.
    int ConditionRank(int32_t condition, int fallback) const;
    int AttributeRank(int32_t attribute, int fallback) const;
    // Battle command id in slot 0..6; 0 outside.
    int32_t BattleCommand(int slot) const;

protected:
    // Describes the shared id; false for ids that are not growth fields.
    bool DefineGrowthField(uint32_t id, TCatalogVarData& field);
};

class TLcfJobItem : public TLcfGrowthItem {
public:
    std::string Name;
    std::string EditorValue02;

    TLcfJobItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfJob : public TCatalogList<TLcfJobItem> {
public:
    TLcfJob() : TCatalogList("Event script referenced a job class that does not exist.") {}
};

} // namespace tarnwell
