#pragma once

// The chipset table (database chunk 0x14): a map's tile picture and, per
// tile, its terrain and passability.

#include "data/Catalog.h"

#include <array>
#include <string>

namespace tarnwell {

inline constexpr int LowerChipCount = 162; // lower-layer chipset tile indices
inline constexpr int UpperChipCount = 144; // upper tiles, numbers 10000 on

class TLcfChipSetItem : public TCatalogItem {
public:
    std::string Name;
    std::string Picture; // folder "ChipSet"
    std::array<uint16_t, LowerChipCount> Terrain{};
    std::array<uint8_t, LowerChipCount> LowerPassage{};
    std::array<uint8_t, UpperChipCount> UpperPassage{};
    int32_t AnimationType = 0;  // 0 cycles 0, 1, 2, 1; non-zero 0, 1, 2
    int32_t AnimationSpeed = 0; // 0 slow, non-zero fast

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Terrain id and passage flags of a tile index; 0 outside the table.
    int TerrainOf(int index) const;
    uint8_t LowerPassageOf(int index) const;
    uint8_t UpperPassageOf(int index) const;
};

class TLcfChipSet : public TCatalogList<TLcfChipSetItem> {
public:
    TLcfChipSet() : TCatalogList("Event script referenced a tileset that does not exist.") {}
};

} // namespace tarnwell
