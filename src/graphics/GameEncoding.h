#pragma once

#include "platform/TextEncoding.h"

#include <string>
#include <vector>

namespace tarnwell {

class TLcfDataBase;

// The texts of the database its author wrote: the names and titles of the
// heroes, the names and descriptions of skills and items, the names of
// enemies and troops. The terms and the conditions are left out: their
// unedited defaults are Japanese in Western games too.
std::vector<std::string> AuthorTexts(const TLcfDataBase& database);

// The encoding the game's texts are stored in, judged from those texts.
platform::TTextEncoding DetectGameEncoding(const TLcfDataBase& database);

} // namespace tarnwell
