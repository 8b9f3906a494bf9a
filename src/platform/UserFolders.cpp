#include "platform/UserFolders.h"

#include "platform/FileSystem.h"

#include <fstream>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace tarnwell::platform {

namespace {

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::optional<std::string> AbsoluteVariable(const char* name)
{
    std::optional<std::string> value = EnvironmentValue(name);
    if (value && value->front() == '/')
        return value;
    return std::nullopt;
}

// $HOME, else the password database's home of this user; the temporary
// folder as the last resort, so a caller always gets a usable folder.
std::string HomeFolder()
{
    if (std::optional<std::string> home = AbsoluteVariable("HOME"))
        return WithSlash(*home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return WithSlash(entry->pw_dir);
    return TemporaryFolder();
}

std::string XdgFolder(const char* variable, const char* underHome)
{
    if (std::optional<std::string> folder = AbsoluteVariable(variable))
        return WithSlash(*folder);
    return HomeFolder() + underHome;
}

} // namespace

std::string UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config/");
}

std::string UserDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share/");
}

// The folder user-dirs.dirs gives for `variable`: a line such as
// XDG_PICTURES_DIR="$HOME/Bilder". A value neither under $HOME nor absolute
// is not one the rules allow, and counts as missing.
std::optional<std::string> UserDirsEntry(const std::string& variable)
{
    std::ifstream file(UserConfigFolder() + "user-dirs.dirs");
    std::string line;
    const std::string prefix = variable + "=\"";
    while (std::getline(file, line)) {
        if (!line.starts_with(prefix))
            continue;
        const size_t close = line.find('"', prefix.size());
        if (close == std::string::npos)
            return std::nullopt;
        std::string value = line.substr(prefix.size(), close - prefix.size());
        if (value.starts_with("$HOME/"))
            return WithSlash(HomeFolder() + value.substr(6));
        if (value.starts_with('/'))
            return WithSlash(value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::string UserPicturesFolder()
{
    return UserDirsEntry("XDG_PICTURES_DIR").value_or(HomeFolder() + "Pictures/");
}

std::string TemporaryFolder()
{
    return WithSlash(AbsoluteVariable("TMPDIR").value_or("/tmp"));
}

} // namespace tarnwell::platform
