#pragma once

// The hero table (database chunk 0x0B): every playable character with its
// sprite, face, levels and growth data (shared with classes, LD_Job).

#include "data/LD_Job.h"

namespace tarnwell {

using TLcfPlayerLearningItem = TLcfLearningItem;
using TLcfPlayerLearning = TLcfLearning;

class TLcfPlayerItem : public TLcfGrowthItem {
public:
    std::string Name;
    std::string Title;
    std::string CharSet; // sheet in folder "CharSet"
    int32_t CharIndex = 0;
    bool Translucent = false;
    int32_t InitialLevel = 0;
    int32_t MaxLevel = 0;
    bool CriticalHits = false;
    int32_t CriticalChance = 0; // one in this many
    std::string FaceSet;        // picture in folder "FaceSet"
    int32_t FaceIndex = 0;
    std::array<uint16_t, 5> InitialEquipment{}; // item ids by TEquipSlot
    int32_t UnarmedAnimation = 0;
    int32_t Job = 0; // class id, 0 none
    int32_t Value3A = 0;
    int32_t BattleX = 0;
    int32_t BattleY = 0;
    bool Flag42 = false;
    std::string Text43;

    TLcfPlayerItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfPlayer : public TCatalogList<TLcfPlayerItem> {
public:
    TLcfPlayer() : TCatalogList("Event script referenced a hero that does not exist.") {}
};

} // namespace tarnwell
