#pragma once

#include "ArtCanvas.h"

namespace tarnwell::demoart {

// The chipset of the harbour and the archipelago (480 x 256): shallow water
// with sandy and rocky shores in three animation phases, deep water, a
// fountain, swaying flowers and a camp fire as animated tiles, path, forest
// and mountain autotiles, ground, floor and wall tiles, and a counter, tree
// crowns and trunks, barrels and fences as upper tiles. The chip numbers the
// demo's maps use are listed in WorldChipSet.cpp.
TArtCanvas WorldChipSetArt();

// Eight villagers in one character sheet (288 x 256).
TArtCanvas WorldPeopleArt();

// The boat, the ship and the airship as characters 0, 1 and 2 (288 x 256).
TArtCanvas WorldVehiclesArt();

} // namespace tarnwell::demoart
