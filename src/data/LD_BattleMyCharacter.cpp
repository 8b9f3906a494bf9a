/*
 * Ties the chunk ids of a battle pose to its members; the picture strip and the animation are
 * defined side by side, whichever one is shown.
 */
#include "data/LD_BattleMyCharacter.h"

namespace tarnwell {

void TLcfBattleMyCharacterItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("picture", Picture, true); break;
    case 0x03: field.DefineInteger("row", Row, 0); break;
    case 0x04: field.DefineInteger("shownAsAnimation", ShownAsAnimation, 0); break;
    // Defaults to 1, while the header's initialiser is 0.
    case 0x05: field.DefineInteger("animation", Animation, 1); break;
    }
}

} // namespace tarnwell
