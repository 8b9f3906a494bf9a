#pragma once

#include <string>

namespace tarnwell {

// The shared run-time package: a folder of stock pictures, music and sounds
// installed once per machine, where assets missing from a project are looked
// for. Its path is a per-user setting:
//
//   - the environment variable TARNWELL_RUNTIME_PACKAGE, when set, wins;
//   - else key "RuntimePackagePath" in section "[Zephrine]" of the settings
//     file $XDG_CONFIG_HOME/tarnwell/settings.ini (~/.config/... without the
//     variable). A leading "~/" stands for the home folder.
//
// Opening the settings creates the file with an empty key when the key is
// missing, so a user finds where to put the path; a settings folder that
// cannot be written is no reason to stop a game, and is passed over.
class TRuntimePackage {
public:
    static constexpr const char* EnvironmentVariable = "TARNWELL_RUNTIME_PACKAGE";
    static constexpr const char* Section = "Zephrine";
    static constexpr const char* Key = "RuntimePackagePath";

    explicit TRuntimePackage(std::string settingsPath = DefaultSettingsPath());

    static std::string DefaultSettingsPath();
    const std::string& SettingsPath() const { return FSettingsPath; }

    // The package folder ending in '/', or empty when none is registered.
    const std::string& GetRuntimePackagePath() const { return FPath; }

private:
    std::string FSettingsPath;
    std::string FPath;
};

// Whether the project carries every asset itself: key "FullPackageFlag" of
// section "[TARNWELL_RT]" in the project's "TARNWELL_RT.ini"; missing means no.
bool IsFullPackage(const std::string& projectPath);

} // namespace tarnwell
