/*
 * Ties chunk 0x01 to the name that switch and variable records share.
 */
#include "data/LD_Switch.h"

namespace tarnwell {

void TLcfNameItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    if (id == 0x01)
        field.DefineText("name", Name, true);
}

} // namespace tarnwell
