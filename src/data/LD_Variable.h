#pragma once

// Variable names (database chunk 0x18). The list's ids are the variable
// numbers event scripts use; the names are shown only by the debug scene.

#include "data/LD_Switch.h"

namespace tarnwell {

class TLcfVariableItem : public TLcfNameItem {};

class TLcfVariable : public TCatalogList<TLcfVariableItem> {
public:
    TLcfVariable() : TCatalogList("Event script referenced a variable that does not exist.") {}
};

} // namespace tarnwell
