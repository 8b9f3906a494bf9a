/*
 * Picks the SoundFont path from the first source that has one; only the fixed list of installed
 * fonts is checked for existence, and nullopt means that no source gave a path.
 */
#include "platform/audio/SoundFontLookup.h"

#include "platform/FileSystem.h"

namespace tarnwell::platform {

std::optional<std::string> FindSoundFont(const std::string& configured)
{
    if (!configured.empty())
        return configured;
    if (auto fromEnvironment = EnvironmentValue("TARNWELL_SOUNDFONT"))
        return fromEnvironment;
    for (const char* installed : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                  "/usr/share/sounds/sf2/default-GM.sf2"}) {
        if (IsRegularFile(installed))
            return std::string(installed);
    }
    return std::nullopt;
}

} // namespace tarnwell::platform
