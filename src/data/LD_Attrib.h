#pragma once

// The attribute table (database chunk 0x11): physical and magical
// attributes with their damage rate per rank.

#include "data/Catalog.h"

#include <array>
#include <string>

namespace tarnwell {

inline constexpr int RankCount = 5; // ranks A..E as 0..4

class TLcfAttribItem : public TCatalogItem {
public:
    std::string Name;
    uint8_t Type = 0;                       // 0 physical (a weapon attribute), 1 magical
    std::array<int32_t, RankCount> Rates{}; // damage percent by rank

    TLcfAttribItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Rate for a rank 0..4; 100 outside.
    int32_t Rate(int rank) const { return rank >= 0 && rank < RankCount ? Rates[rank] : 100; }
};

class TLcfAttrib : public TCatalogList<TLcfAttribItem> {
public:
    TLcfAttrib() : TCatalogList("Event script referenced an attribute that does not exist.") {}
};

} // namespace tarnwell
