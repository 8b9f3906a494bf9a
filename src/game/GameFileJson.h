#pragma once

// JSON form of every file of a game, as tarnwell-dump prints it and
// tarnwell-make reads it. Database, map tree and map files are as in
// data/ProjectJson.h. A save file's document names every top-level chunk by
// the state object it holds ("header", "system", "party", "map" ...), each in
// that object's own record form; chunks of no known object stay under
// "unknown" as hex bytes.

#include "data/ProjectJson.h"

namespace tarnwell {

TJson GameFileToJson(const TBytes& bytes);
TBytes GameFileFromJson(TJson document);

} // namespace tarnwell
