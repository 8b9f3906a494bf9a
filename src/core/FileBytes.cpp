/*
 * Reads a whole file through the platform layer, rethrowing its EFileReadError as EFileError with
 * the message unchanged.
 */
#include "core/FileBytes.h"

#include "core/Errors.h"

namespace tarnwell {

std::vector<uint8_t> ReadFileBytes(const std::string& path, const platform::TFileKind& kind)
{
    try {
        return platform::ReadWholeFile(path, kind);
    } catch (const platform::EFileReadError& error) {
        throw EFileError(error.what());
    }
}

} // namespace tarnwell
