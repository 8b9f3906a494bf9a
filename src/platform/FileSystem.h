#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::platform {

// Compares two byte strings with A-Z and a-z taken as equal. Bytes above
// 0x7F compare exactly: their meaning depends on the game's encoding, and
// Windows itself folds only what its current code page knows.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Games were made on a file system that ignores case, and their data names
// files in whatever case the author typed ("hero1" for "Hero1.PNG"). Finds
// base/components[0]/components[1]/... where every component may differ from
// the entry on disk in ASCII case. An exact match is tried first and wins; of
// several entries differing only in case the first one in name order is
// taken, so the answer does not depend on directory order. Components must be
// plain names (no separators, not "." or ".."). Answers the path as it exists
// on disk, or nothing when some component is missing.
std::optional<std::string> FindIgnoringCase(const std::string& base, const std::vector<std::string>& components);

bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);

// The value of an environment variable; nothing when it is unset or empty.
std::optional<std::string> EnvironmentValue(const char* name);

} // namespace tarnwell::platform
