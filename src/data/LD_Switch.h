#pragma once

// Switch names (database chunk 0x17). The list's ids are the switch numbers
// event scripts use; the names are shown only by the debug scene.

#include "data/Catalog.h"

#include <string>

namespace tarnwell {

// A numbered name: the record of the switch and the variable name lists.
class TLcfNameItem : public TCatalogItem {
public:
    std::string Name;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfSwitchItem : public TLcfNameItem {};

class TLcfSwitch : public TCatalogList<TLcfSwitchItem> {
public:
    TLcfSwitch() : TCatalogList("Event script referenced a switch that does not exist.") {}
};

} // namespace tarnwell
