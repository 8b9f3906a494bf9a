/*
 * Looks up paths and environment values through system calls. FindIgnoringCase walks down from the
 * base one component at a time, trying the exact name with stat and scanning the folder through
 * FindEntry when that fails. A failed call counts as absence, so callers get false or nothing
 * rather than a reason.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace tarnwell::platform {

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& folder, const std::string& name)
{
    // An empty folder means the current one; a slash added here would make the name start at the
    // root.
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The entry of `folder` whose name equals `name` ignoring ASCII case; the
// smallest such name when there are several.
std::optional<std::string> FindEntry(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        // The view points into the entry, which the next readdir may overwrite, so `best` keeps a
        // copy.
        const std::string_view candidate = entry->d_name;
        if (EqualsIgnoringAsciiCase(candidate, name) && (!best || candidate < *best))
            best = std::string(candidate);
    }
    ::closedir(dir);
    return best;
}

} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many bytes of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::optional<std::string> FindIgnoringCase(const std::string& base, const std::vector<std::string>& components)
{
    // The base is taken as written, and the entry chosen at one level is final for those below it.
    std::string path = base;
    for (const std::string& component : components) {
        std::string exact = Join(path, component);
        if (Exists(exact)) {
            path = std::move(exact);
            continue;
        }
        const std::optional<std::string> entry = FindEntry(path, component);
        if (!entry)
            return std::nullopt;
        path = Join(path, *entry);
    }
    return path;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    // Copied, since a later change to the environment may invalidate getenv's pointer.
    return std::string(value);
}

} // namespace tarnwell::platform
