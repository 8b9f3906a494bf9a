#include "core/AssetLookup.h"

#include "core/Errors.h"
#include "core/FileBytes.h"
#include "platform/FileSystem.h"

#include <climits>
#include <cstdlib>

namespace tarnwell {

std::optional<std::vector<std::string>> SplitAssetName(std::string_view name)
{
    if (name.empty() || name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> components;
    while (true) {
        const size_t end = name.find_first_of("\\/");
        const std::string_view component = name.substr(0, end);
        if (component.empty() || component == "." || component == "..")
            return std::nullopt;
        components.emplace_back(component);
        if (end == std::string_view::npos)
            return components;
        name.remove_prefix(end + 1);
    }
}

TAssetLookup::TAssetLookup(std::string projectPath, std::string runtimePackagePath)
    : FProjectPath(std::move(projectPath)), FRuntimePackagePath(std::move(runtimePackagePath))
{
}

std::string TAssetLookup::FindAsset(std::string_view name, std::string_view folder, TExtensionList extensions) const
{
    const std::vector<std::vector<std::string>> candidates = NameCandidates(name);
    // Windows would look beside the working folder for an unregistered
    // package; here no package means the project alone.
    for (const std::string* root : {&FProjectPath, &FRuntimePackagePath}) {
        if (root->empty())
            continue;
        for (const std::vector<std::string>& components : candidates)
            if (auto found = FindIn(*root, folder, components, extensions))
                return *found;
    }
    return {};
}

// The name's components as the game's bytes, then as UTF-8 when that reads
// otherwise; a form that cannot be decoded or is refused is left out. Both
// are split and refused by the same rules.
std::vector<std::vector<std::string>> TAssetLookup::NameCandidates(std::string_view name) const
{
    std::vector<std::vector<std::string>> candidates;
    if (auto components = SplitAssetName(name))
        candidates.push_back(std::move(*components));
    if (!FNameEncoding)
        return candidates;
    const std::u32string decoded = FNameEncoding->ToUtf32(name);
    if (decoded.find(platform::ReplacementCharacter) != std::u32string::npos)
        return candidates;
    const std::string utf8 = platform::Utf32ToUtf8(decoded);
    if (utf8 != name)
        if (auto components = SplitAssetName(utf8))
            candidates.push_back(std::move(*components));
    return candidates;
}

std::string TAssetLookup::ShownName(std::string_view name) const
{
    return FNameEncoding ? FNameEncoding->ToUtf8(name) : std::string(name);
}

std::optional<std::string> TAssetLookup::FindIn(const std::string& root, std::string_view folder,
                                                const std::vector<std::string>& components,
                                                TExtensionList extensions) const
{
    std::vector<std::string> path;
    path.reserve(components.size() + 1);
    path.emplace_back(folder);
    path.insert(path.end(), components.begin(), components.end());
    const std::string base = path.back();
    for (std::string_view extension : extensions) {
        path.back() = base + "." + std::string(extension);
        if (auto found = platform::FindIgnoringCase(root, path); found && Admits(*found))
            return found;
    }
    return std::nullopt;
}

namespace {

// The path with every symbolic link, "." and ".." resolved; empty when it
// does not exist.
std::string CanonicalPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (path.empty() || !::realpath(path.c_str(), resolved))
        return {};
    return resolved;
}

bool IsWithin(const std::string& canonical, const std::string& root)
{
    const std::string folder = CanonicalPath(root);
    return !folder.empty() && canonical.size() > folder.size() && canonical.starts_with(folder) &&
           (folder.back() == '/' || canonical[folder.size()] == '/');
}

} // namespace

bool TAssetLookup::Contains(const std::string& path) const
{
    // Resolved first, so that a link inside the game that points elsewhere
    // counts as the elsewhere it opens.
    const std::string canonical = CanonicalPath(path);
    if (canonical.empty())
        return false;
    return IsWithin(canonical, FProjectPath) ||
           (!FRuntimePackagePath.empty() && IsWithin(canonical, FRuntimePackagePath));
}

bool TAssetLookup::Admits(const std::string& path) const
{
    return platform::IsRegularFile(path) && Contains(path);
}

std::vector<uint8_t> TAssetLookup::ReadAsset(const std::string& path, const platform::TFileKind& kind) const
{
    if (!Contains(path))
        throw EFileError("Cannot read file \"" + path + "\": it is not in the game's folders.");
    return ReadFileBytes(path, kind);
}

} // namespace tarnwell
