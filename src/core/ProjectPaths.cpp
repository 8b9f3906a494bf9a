/*
 * Builds the folder and file paths the game uses and recognises RIFF files by their first bytes.
 */
#include "core/ProjectPaths.h"

#include "platform/FileRead.h"
#include "platform/FileSystem.h"
#include "platform/UserFolders.h"

#include <cstring>

namespace tarnwell {

std::string IncludeTrailingSeparator(std::string path)
{
    // Emptiness is tested first because back() on an empty string is undefined.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string TempFolder()
{
    return platform::TemporaryFolder();
}

std::string DocumentsFolder()
{
    return platform::UserDataFolder() + "tarnwell/";
}

std::string ProjectFile(const std::string& projectPath, std::string_view name)
{
    const std::string file(name);
    if (auto found = platform::FindIgnoringCase(projectPath, {file}))
        return *found;
    return projectPath + file;
}

bool IsRiffFile(const std::string& path)
{
    const std::vector<uint8_t> magic = platform::ReadFileStart(path, 4);
    // The size test must come first: with fewer than four bytes read, memcmp would run past the
    // vector.
    return magic.size() == 4 && std::memcmp(magic.data(), "RIFF", 4) == 0;
}

} // namespace tarnwell
