#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`, so that a failed write (disk full, no permission) leaves any old
// file untouched. EFileError naming the path when it cannot be done.
void ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
void ReplaceFile(const std::string& path, const std::string& text);

} // namespace tarnwell
