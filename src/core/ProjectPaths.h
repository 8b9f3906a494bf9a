#pragma once

#include <string>
#include <string_view>

namespace tarnwell {

// The path with a '/' at its end (unchanged when it has one). An empty path
// stays empty: it means "no folder", not the root.
std::string IncludeTrailingSeparator(std::string path);

// The system's temporary folder, ending in '/'.
std::string TempFolder();

// Where saves of a game that may not write into its own folder go: the
// user's data folder of the XDG rules plus "tarnwell/", ending in '/'.
std::string DocumentsFolder();

// The file `name` of the project folder as it exists on disk, found without
// regard to ASCII case (games ship "MAP0001.LMU" as often as "Map0001.lmu");
// when there is no such file, folder + name, so the error that follows names
// the file the game expected.
std::string ProjectFile(const std::string& projectPath, std::string_view name);

// True when the file opens and starts with the four bytes "RIFF"; false on
// any error.
bool IsRiffFile(const std::string& path);

} // namespace tarnwell
