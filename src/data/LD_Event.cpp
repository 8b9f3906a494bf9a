/*
 * Describes map events as nested records: an event holds a list of pages, and a page holds a
 * condition, a move route and a script. Each level ties its own chunk ids to members. Clear gives
 * an event its default page at once, whereas a load runs BeforeLoad, then the fields, then
 * AfterLoad, which adds that page only if no page list was read.
 */
#include "data/LD_Event.h"

namespace tarnwell {

void TLcfEventCondition::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineBlock("flags", Flags); break;
    case 0x02: field.DefineInteger("switchA", SwitchA, 1); break;
    case 0x03: field.DefineInteger("switchB", SwitchB, 1); break;
    case 0x04: field.DefineInteger("variable", Variable, 1); break;
    case 0x05: field.DefineInteger("value", Value, 0); break;
    case 0x06: field.DefineInteger("item", Item, 1); break;
    // Written unless 0, yet a file without the chunk means hero 1 (see Clear).
    case 0x07: field.DefineInteger("hero", Hero, 0); break;
    case 0x08: field.DefineInteger("timer1Seconds", Timer1Seconds, 0); break;
    case 0x09: field.DefineInteger("timer2Seconds", Timer2Seconds, 0); break;
    case 0x0A: field.DefineInteger("comparison", Comparison, 1); break;
    }
}

void TLcfEventCondition::Clear()
{
    TCatalogBaseItem::Clear();
    // Set after the base call, so that hero 1 stands whatever that call leaves in the field.
    Hero = 1;
}

void TLcfEventPageItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x02: field.DefineRecord("condition", Condition); break;
    case 0x15: field.DefineText("graphic", Graphic, true); break;
    case 0x16: field.DefineInteger("graphicIndex", GraphicIndex, 0); break;
    // The default is typed as uint8_t to match Direction, where a bare 2 would be an int.
    case 0x17: field.DefineBlock("direction", Direction, uint8_t{2}); break;
    case 0x18: field.DefineInteger("pattern", Pattern, 1); break;
    case 0x19: field.DefineBlock("translucent", Translucent); break;
    case 0x1F: field.DefineBlock("movementType", MovementType); break;
    case 0x20: field.DefineInteger("movementFrequency", MovementFrequency, 3); break;
    case 0x21: field.DefineBlock("trigger", Trigger); break;
    case 0x22: field.DefineBlock("layer", Layer); break;
    case 0x23: field.DefineBlock("noOverlap", NoOverlap); break;
    case 0x24: field.DefineBlock("animationType", AnimationType); break;
    case 0x25: field.DefineInteger("movementSpeed", MovementSpeed, 3); break;
    case 0x29: field.DefineRecord("route", Route); break;
    case 0x33: DefineScriptSize(field); break;
    case 0x34: DefineScriptBytes(field); break;
    }
}

void TLcfEventItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineInteger("x", X, 0); break;
    case 0x03: field.DefineInteger("y", Y, 0); break;
    case 0x05:
        // Goes up only while reading and then stays up until the next BeforeLoad; describing the
        // field for writing leaves it unchanged.
        FPagesRead = FPagesRead || reading;
        field.DefineList("pages", Pages);
        break;
    }
}

void TLcfEventItem::Clear()
{
    TCatalogItem::Clear();
    Pages.Add(1);
}

void TLcfEventItem::BeforeLoad()
{
    // Names the base version, because this class's own Clear would add the default page.
    TCatalogItem::Clear();
    // Without this reset, a page list read in an earlier load of the same object would keep
    // AfterLoad from adding the page.
    FPagesRead = false;
}

void TLcfEventItem::AfterLoad()
{
    // Tests whether the page chunk was met, not how many pages it held, so a list read as empty
    // gets no default page.
    if (!FPagesRead)
        Pages.Add(1);
}

} // namespace tarnwell
