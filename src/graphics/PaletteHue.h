#pragma once

#include "graphics/Picture.h"

namespace tarnwell {

// The colour with its hue turned by Degrees on the 360-degree colour wheel,
// through an integer saturation and value as enemy battler pictures have
// always been recoloured; greys come back unchanged.
TPaletteEntry HueShifted(const TPaletteEntry& entry, int degrees);

} // namespace tarnwell
