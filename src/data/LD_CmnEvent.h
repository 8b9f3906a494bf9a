#pragma once

// The common event table (database chunk 0x19): scripts that any map can
// call, or that run by themselves while their switch is on.

#include "data/LD_EventScript.h"

#include <string>

namespace tarnwell {

class TLcfCommonEventItem : public TLcfBaseEventPageItem {
public:
    std::string Name;
    uint8_t Trigger = 0;          // when it runs
    bool SwitchCondition = false; // only while Switch is on
    int32_t Switch = 0;

    TLcfCommonEventItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfCommonEvent : public TCatalogList<TLcfCommonEventItem> {
public:
    TLcfCommonEvent() : TCatalogList("Event script referenced a common event that does not exist.") {}
};

} // namespace tarnwell
