#pragma once

#include "ArtCanvas.h"

namespace tarnwell::demoart {

// The demo game's window skin in the System picture layout (160 x 80):
// a blue gradient background, a three-line frame, a white cursor, arrows,
// twenty text colours, timer digits and the airship shadow.
TArtCanvas SystemArt();

// The title picture (320 x 240): a dusk sky over hills and a lake, kept free
// of detail where the command window opens.
TArtCanvas TitleArt();

// The field's chipset (480 x 256) with grass, path and flowers, and the hero's
// character sheet (288 x 256).
TArtCanvas ChipSetArt();
TArtCanvas CharSetArt();

// Sixteen portraits (48 x 48 each, 4 x 4) for the message window's faces.
TArtCanvas FaceSetArt();

// A sky panorama (320 x 240) that repeats sideways, a wooden sign picture
// (96 x 48) whose corners are colour 0, and a battle animation's cells
// (480 x 480): a ring of sparks growing in cells 0..7.
TArtCanvas PanoramaArt();
TArtCanvas SignArt();
TArtCanvas SparkArt();

} // namespace tarnwell::demoart
