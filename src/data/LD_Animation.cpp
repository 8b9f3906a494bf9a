/*
 * Binds the chunk ids of the battle animation tables to their members, JSON names and defaults. An
 * animation holds timings and frames, and each frame holds cells, so reading one descends through
 * these methods level by level. Battler animation sets stand apart, with their poses and weapons.
 */
#include "data/LD_Animation.h"

namespace tarnwell {

// Each default given here must equal the member's initial value in the class, since a new timing
// is not cleared before loading. If flashRed began at anything but 31, a file omitting it would
// load the wrong colour.
void TLcfAnimationTimingItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineInteger("frame", Frame, 0); break;
    case 0x02: field.DefineRecord("sound", Sound); break;
    case 0x03: field.DefineBlock("flashScope", FlashScope); break;
    case 0x04: field.DefineInteger("flashRed", FlashRed, 31); break;
    case 0x05: field.DefineInteger("flashGreen", FlashGreen, 31); break;
    case 0x06: field.DefineInteger("flashBlue", FlashBlue, 31); break;
    case 0x07: field.DefineInteger("flashStrength", FlashStrength, 31); break;
    case 0x08: field.DefineInteger("shake", Shake, 0); break;
    }
}

// The same rule binds cells: a cell stored with only x and y must come out visible, at zoom 100
// and with tones of 100.
void TLcfAnimationCellItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineFlag("visible", Visible, true); break;
    case 0x02: field.DefineInteger("cell", Cell, 0); break;
    case 0x03: field.DefineInteger("x", X, 0); break;
    case 0x04: field.DefineInteger("y", Y, 0); break;
    case 0x05: field.DefineInteger("zoom", Zoom, 100); break;
    case 0x06: field.DefineInteger("red", Red, 100); break;
    case 0x07: field.DefineInteger("green", Green, 100); break;
    case 0x08: field.DefineInteger("blue", Blue, 100); break;
    case 0x09: field.DefineInteger("saturation", Saturation, 100); break;
    case 0x0A: field.DefineInteger("transparency", Transparency, 0); break;
    }
}

void TLcfAnimationPatternItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    if (id == 0x01)
        field.DefineList("cells", Cells);
}

// The ids have gaps, such as 0x04 and 0x05. In JSON, a chunk with such an id belongs under
// "unknown", not under a name.
void TLcfAnimationItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineText("picture", Picture, true); break;
    case 0x03: field.DefineFlag("large", Large, false); break;
    case 0x06: field.DefineList("timings", Timings); break;
    case 0x09: field.DefineBlock("scope", Scope); break;
    case 0x0A: field.DefineBlock("position", Position); break;
    case 0x0C: field.DefineList("frames", Frames); break;
    }
}

void TLcfAnimation2Item::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x0A: field.DefineList("poses", Poses); break;
    case 0x0B: field.DefineList("weapons", Weapons); break;
    }
}

} // namespace tarnwell
