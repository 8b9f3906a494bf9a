#pragma once

#include "platform/TextEncoding.h"

#include <string>

namespace tarnwell {

class TLcfDataBase;

// The encoding a game's texts are drawn in: the command line's --encoding
// when given, else key "Encoding" of section "TARNWELL_RT" in the project's
// "TARNWELL_RT.ini", else the one the database's texts suggest. A name iconv
// does not know raises an error naming it and where it came from.
platform::TTextEncoding ChooseGameEncoding(const std::string& option, const std::string& projectPath,
                                           const TLcfDataBase& database);

} // namespace tarnwell
