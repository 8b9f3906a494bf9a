/*
 * Picks the text encoding of a game from the first source that names one, and falls back on the
 * database's texts.
 */
#include "game/GameTextEncoding.h"

#include "core/Errors.h"
#include "core/ProjectPaths.h"
#include "graphics/GameEncoding.h"
#include "platform/IniFile.h"

#include <stdexcept>

namespace tarnwell {

namespace {

platform::TTextEncoding NamedEncoding(const std::string& name, const std::string& source)
{
    // The library's exception becomes a game error that tells the user which setting to correct.
    try {
        return platform::TTextEncoding(name);
    } catch (const std::invalid_argument&) {
        throw EGameError("The text encoding \"" + name + "\" given " + source + " is not known.");
    }
}

} // namespace

platform::TTextEncoding ChooseGameEncoding(const std::string& option, const std::string& projectPath,
                                           const TLcfDataBase& database)
{
    if (!option.empty())
        return NamedEncoding(option, "with --encoding");
    const std::string ini = ProjectFile(projectPath, "TARNWELL_RT.ini");
    // A missing key reads as empty, which means no choice was made, so detection follows.
    const std::string named = platform::TIniFile::LoadFromFile(ini).ReadString("TARNWELL_RT", "Encoding", "");
    if (!named.empty())
        return NamedEncoding(named, "in \"" + ini + "\"");
    return DetectGameEncoding(database);
}

} // namespace tarnwell
