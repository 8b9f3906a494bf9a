/*
 * Settles the path of the shared run-time package once, while TRuntimePackage is constructed, and
 * reads a project's full-package flag. The constructor loads the settings, registers a missing key
 * and then picks the path. A later change to the variable or the file shows only in a new object.
 */
#include "core/RuntimePackage.h"

#include "core/ProjectPaths.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/UserFolders.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace tarnwell {

namespace {

std::string ExpandHome(std::string path)
{
    // With HOME as "/home/u", "~/rtp" becomes "/home/u/rtp"; without HOME the path stays as
    // written.
    if (path.starts_with("~/"))
        if (std::optional<std::string> home = platform::EnvironmentValue("HOME"))
            return IncludeTrailingSeparator(*home) + path.substr(2);
    return path;
}

// Adds the empty key to the settings file, keeping whatever else it holds.
void RegisterKey(const std::string& settingsPath, platform::TIniFile settings)
{
    // With an error_code, a folder that cannot be made is reported here instead of thrown, and the
    // save is still tried.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(settingsPath).parent_path(), error);
    settings.Write(TRuntimePackage::Section, TRuntimePackage::Key, "");
    try {
        settings.SaveToFile(settingsPath);
    } catch (const std::exception&) {
        // Unwritable settings only mean the user has to create the file.
    }
}

} // namespace

TRuntimePackage::TRuntimePackage(std::string settingsPath) : FSettingsPath(std::move(settingsPath))
{
    const platform::TIniFile settings = platform::TIniFile::LoadFromFile(FSettingsPath);
    const std::optional<std::string> stored = settings.Read(Section, Key);
    if (!stored)
        RegisterKey(FSettingsPath, settings);

    const std::optional<std::string> chosen = platform::EnvironmentValue(EnvironmentVariable);
    // With neither source set this is "", which both helpers pass through unchanged, so no package
    // is registered.
    FPath = IncludeTrailingSeparator(ExpandHome(chosen.value_or(stored.value_or(""))));
}

std::string TRuntimePackage::DefaultSettingsPath()
{
    return platform::UserConfigFolder() + "tarnwell/settings.ini";
}

bool IsFullPackage(const std::string& projectPath)
{
    const platform::TIniFile ini = platform::TIniFile::LoadFromFile(ProjectFile(projectPath, "TARNWELL_RT.ini"));
    return ini.ReadBool("TARNWELL_RT", "FullPackageFlag", false);
}

} // namespace tarnwell
