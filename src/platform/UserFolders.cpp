#include "platform/UserFolders.h"

#include "platform/FileSystem.h"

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

std::string TemporaryFolder()
{
    return WithSlash(AbsoluteVariable("TMPDIR").value_or("/tmp"));
}

} // namespace tarnwell::platform
