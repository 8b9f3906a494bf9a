/*
 * Ties each chunk id of an attribute record to its member, with the five rank rates sharing one
 * case.
 */
#include "data/LD_Attrib.h"

namespace tarnwell {

void TLcfAttribItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    static constexpr const char* rateNames[RankCount] = {"rateA", "rateB", "rateC", "rateD", "rateE"};
    static constexpr int32_t rateDefaults[RankCount] = {300, 200, 100, 50, 0};
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineBlock("type", Type); break;
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F: {
        // The rate ids run in rank order, so 0x0D gives rank 2, which is "rateC" with default 100.
        const int rank = static_cast<int>(id - 0x0B);
        field.DefineInteger(rateNames[rank], Rates[rank], rateDefaults[rank]);
        break;
    }
    }
}

} // namespace tarnwell
