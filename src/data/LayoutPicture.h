#pragma once

// A generated layout as text, one character a cell, so that authors can see
// what their generator settings make without starting the game.

#include <string>

namespace tarnwell {

class TLcfMap;

// Two grids, "lower:" then "upper:". Lower cells by the generator tile they
// came from: '#' ground, 'f' wall face, 't' wall top, '.' floor, '1' and '2'
// the floor variants, '?' anything else; upper cells 'o' for an object's
// tile and '.' for none.
std::string LayoutPicture(const TLcfMap& map);

} // namespace tarnwell
