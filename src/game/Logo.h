#pragma once

#include "graphics/Picture.h"

#include <cstdint>
#include <span>

namespace tarnwell {

// The start-up logo, resource "LOGO1": the program's own artwork, a 320 x 240
// picture drawn here in code (the name in large letters over a night-blue
// gradient) and kept in the XYZ form the title scene reads it in.
TPicture LogoPicture();
std::span<const uint8_t> LogoResource();

} // namespace tarnwell
