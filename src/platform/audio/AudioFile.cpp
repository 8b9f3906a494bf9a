/*
 * Reads a file through ReadWholeFile and rethrows its error as EAudioError, the type the engine's
 * handlers catch.
 */
#include "platform/audio/AudioFile.h"

#include "platform/audio/AudioError.h"

namespace tarnwell::platform {

std::vector<uint8_t> ReadAudioFile(const std::string& path, const TFileKind& kind)
{
    try {
        return ReadWholeFile(path, kind);
    } catch (const EFileReadError& error) {
        throw EAudioError(error.what());
    }
}

} // namespace tarnwell::platform
