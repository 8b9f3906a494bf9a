#pragma once

#include "ArtCanvas.h"

#include <cstdint>
#include <functional>

namespace tarnwell::demoart {

// The chipset of the harbour and the archipelago (480 x 256): shallow water
// with sandy and rocky shores in three animation phases, deep water, a
// fountain, swaying flowers and a camp fire as animated tiles, path, forest
// and mountain autotiles, ground, floor and wall tiles, and a counter, tree
// crowns and trunks, barrels and fences as upper tiles. The chip numbers the
// demo's maps use are listed in WorldChipSet.cpp.
TArtCanvas WorldChipSetArt();

// The chipset of the shifting cave (480 x 256): a rock-mass autotile, wall
// faces and tops, floor with two variants, and a stalagmite, a boulder and
// crystals as two-by-two upper objects, all for the random generator. The
// chip numbers are listed in CaveChipSet.cpp.
TArtCanvas CaveChipSetArt();

// An autotile block of 48 x 64 at (bx, by): its icon, a plain interior
// piece (so no other autotile takes it for its own icon), the inner corners,
// and the 3 x 3 patch. inside(i, j) paints the terrain; where it ends, a
// band of `outside` (what lies beyond) and a line of `rim` frame it.
void PaintAutoTile(TArtCanvas& art, int bx, int by, const std::function<uint8_t(int, int)>& inside, uint8_t rim,
                   uint8_t outside);

// Eight villagers in one character sheet (288 x 256).
TArtCanvas WorldPeopleArt();

// The boat, the ship and the airship as characters 0, 1 and 2 (288 x 256).
TArtCanvas WorldVehiclesArt();

} // namespace tarnwell::demoart
