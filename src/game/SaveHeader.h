#pragma once

#include "data/Catalog.h"

#include <array>
#include <string>

namespace tarnwell {

// What the save and load screens show of a slot without loading it: when it
// was saved, and the party's leader and faces.
class TLcfgSaveHeader : public TCatalogBaseItem {
public:
    static constexpr int FaceCount = 4;

    // Days since 30 December 1899, the fraction the time of day; a slot
    // holds a save only when this is above 0.
    double TimeStamp = 0;
    std::string LeaderName;
    int32_t LeaderLevel = 0;
    int32_t LeaderHp = 0;
    std::array<std::string, FaceCount> FaceName;
    std::array<int32_t, FaceCount> FaceIndex{};

    TLcfgSaveHeader() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // The moment now in the header's own reckoning of time.
    static double Now();
};

} // namespace tarnwell
