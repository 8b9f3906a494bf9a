#pragma once

#include "platform/FileRead.h"
#include "platform/TextEncoding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

using TExtensionList = std::span<const std::string_view>;

// Extensions of each asset kind, in the order they are tried.
inline constexpr std::array<std::string_view, 3> PictureExtensions{"bmp", "png", "xyz"};
inline constexpr std::array<std::string_view, 2> MusicExtensions{"mid", "wav"};
inline constexpr std::array<std::string_view, 1> SoundExtensions{"wav"};
inline constexpr std::array<std::string_view, 2> MovieExtensions{"avi", "mpg"};

// Splits a file name from game data ("Hero1", "Sub\Hero1") into its folder
// components. Game data is not trusted to stay inside the game: a name that
// is empty, starts with a separator, holds a drive letter or any ':', a NUL,
// an empty component, "." or ".." is refused (nothing is answered). Both '\'
// and '/' separate, as they did where the games were made.
std::optional<std::vector<std::string>> SplitAssetName(std::string_view name);

// Turns the bare asset names of game data into files: first in the project's
// folder, then in the run-time package, each time trying the kind's
// extensions in order, names matched without regard to ASCII case. A name
// is looked for as the game's bytes and, once the game's encoding is set, as
// those bytes converted to UTF-8, the form unpacking tools on Linux write.
//
// Game folders come from strangers, so only regular files that really lie in
// the project or the package are answered: a symbolic link counts only when
// its target stays inside them, and nothing is looked for in the working
// folder.
class TAssetLookup {
public:
    // Both folders end in '/' (as IncludeTrailingSeparator makes them); an
    // empty package path means there is no package.
    TAssetLookup(std::string projectPath, std::string runtimePackagePath);

    const std::string& ProjectPath() const { return FProjectPath; }
    const std::string& RuntimePackagePath() const { return FRuntimePackagePath; }

    // The path of `folder`/`name`.`extension` as it exists on disk, or empty
    // when the asset is nowhere or its name is refused: the caller's loader
    // then reports the asset by its name. The project always wins over the
    // package; within one folder the first extension that exists wins.
    std::string FindAsset(std::string_view name, std::string_view folder, TExtensionList extensions) const;

    // The encoding the game's asset names are written in.
    void SetNameEncoding(platform::TTextEncoding encoding) { FNameEncoding = std::move(encoding); }
    // The name as messages show it: in UTF-8.
    std::string ShownName(std::string_view name) const;

    // True when the path, every link resolved, lies inside the project or
    // the package folder.
    bool Contains(const std::string& path) const;

    // The bytes of an asset file found before (its path from FindAsset, or
    // whatever a caller was handed in its place). Refused with EFileError
    // naming the file when it is not inside the game's folders, is no
    // regular file or is larger than the kind allows.
    std::vector<uint8_t> ReadAsset(const std::string& path, const platform::TFileKind& kind) const;

private:
    std::vector<std::vector<std::string>> NameCandidates(std::string_view name) const;
    bool Admits(const std::string& path) const;
    std::optional<std::string> FindIn(const std::string& root, std::string_view folder,
                                      const std::vector<std::string>& components, TExtensionList extensions) const;

    std::string FProjectPath;
    std::string FRuntimePackagePath;
    std::optional<platform::TTextEncoding> FNameEncoding;
};

} // namespace tarnwell
