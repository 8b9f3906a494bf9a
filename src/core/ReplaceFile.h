#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`, so that a failed write (disk full, a file-size limit, no
// permission) leaves any old file untouched; the folder is synced after the
// rename. Temporaries an interrupted earlier write of `path` left behind are
// removed first. EFileError naming the path when it cannot be done.
void ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
void ReplaceFile(const std::string& path, const std::string& text);

} // namespace tarnwell
