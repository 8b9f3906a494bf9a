#pragma once

#include "graphics/AssetPictures.h"

#include <optional>

namespace tarnwell {

struct TGameContext;

// The picture source every graphic of the map world loads through: the
// game's (errors or stand-ins, as the command line chose), or, in a world
// built without one, the asset lookup with missing pictures left blank.
// None without either.
std::optional<TAssetPictures> WorldPictures(const TGameContext* context);

} // namespace tarnwell
