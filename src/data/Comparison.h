#pragma once

#include <cstdint>

namespace tarnwell {

// The comparison an event page condition or a conditional branch stores by
// code: 0 equal, 1 at least, 2 at most, 3 greater, 4 less, 5 not equal. Any
// other code (damaged data) never holds, so an unreadable condition keeps its
// page or its branch shut.
inline bool CompareByCode(int32_t value, int32_t code, int32_t operand)
{
    switch (code) {
    case 0: return value == operand;
    case 1: return value >= operand;
    case 2: return value <= operand;
    case 3: return value > operand;
    case 4: return value < operand;
    case 5: return value != operand;
    default: return false;
    }
}

} // namespace tarnwell
