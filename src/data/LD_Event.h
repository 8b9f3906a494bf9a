#pragma once

// Map events: the events placed on a map, each with its pages; a page says
// when it applies, how the event looks and moves, and what script it runs.

#include "data/LD_EventScript.h"
#include "data/LD_MoveRoute.h"

#include <cstdint>
#include <string>

namespace tarnwell {

// Bits of TLcfEventCondition::Flags.
enum TLcfEventConditionFlag : uint8_t {
    ecSwitchA = 0x01,
    ecSwitchB = 0x02,
    ecVariable = 0x04,
    ecItem = 0x08,
    ecHero = 0x10,
    ecTimer1 = 0x20,
    ecTimer2 = 0x40,
};

// When a map event page applies.
class TLcfEventCondition : public TCatalogBaseItem {
public:
    uint8_t Flags = 0;    // TLcfEventConditionFlag bits
    int32_t SwitchA = 1;  // must be on
    int32_t SwitchB = 1;  // must be on
    int32_t Variable = 1; // compared with Value by Comparison
    int32_t Value = 0;
    int32_t Item = 1;          // must be in the inventory
    int32_t Hero = 1;          // must be in the party
    int32_t Timer1Seconds = 0; // holds while timer 1 shows at most this many seconds
    int32_t Timer2Seconds = 0;
    // 0 equal, 1 at least, 2 at most, 3 greater, 4 less, 5 not equal; any
    // other value always holds.
    int32_t Comparison = 1;

    // The members start at the chunk defaults, so no Clear is needed: maps
    // make pages by the ten thousand, and reading clears them anyway.
    TLcfEventCondition() = default;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;
};

// One page of a map event.
class TLcfEventPageItem : public TLcfBaseEventPageItem {
public:
    TLcfEventCondition Condition;
    std::string Graphic;      // character sheet (folder "CharSet"); empty: a tile or nothing
    int32_t GraphicIndex = 0; // character within the sheet, or the tile
    uint8_t Direction = 2;    // initial facing
    int32_t Pattern = 1;      // initial animation frame
    uint8_t Translucent = 0;  // nonzero: drawn translucent
    uint8_t MovementType = 0;
    int32_t MovementFrequency = 3;
    uint8_t Trigger = 0;
    uint8_t Layer = 0; // below, level with, or above the party
    uint8_t NoOverlap = 0;
    uint8_t AnimationType = 0;
    int32_t MovementSpeed = 3;
    TLcfMoveRoute Route; // the custom route

    TLcfEventPageItem() = default; // members start at the chunk defaults

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfEventPage : public TCatalogList<TLcfEventPageItem> {
public:
    TLcfEventPage() : TCatalogList("Event script referenced an event page that does not exist.") {}
};

// An event placed on a map; its Id is the event's number on the map.
class TLcfEventItem : public TCatalogItem {
public:
    std::string Name;
    int32_t X = 0; // cell
    int32_t Y = 0;
    TLcfEventPage Pages;

    TLcfEventItem() { Clear(); }
    // For a list loading the event: no default page, as the pages are read next.
    explicit TLcfEventItem(TCatalogLoading) {}

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    // Fields to their defaults and one default page with id 1.
    void Clear() override;
    // The default page is only made when no pages were read: nearly every
    // event brings its own, and a page is no small record.
    void BeforeLoad() override;
    void AfterLoad() override;

private:
    bool FPagesRead = false;
};

class TLcfEvent : public TCatalogList<TLcfEventItem> {
public:
    TLcfEvent() : TCatalogList("Event script referenced an event that does not exist.") {}
};

} // namespace tarnwell
