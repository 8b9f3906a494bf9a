#include "platform/audio/AudioFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioError.h"

namespace tarnwell::platform {

std::vector<uint8_t> ReadAudioFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EAudioError("\"" + path + "\": " + std::strerror(errno));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw EAudioError("\"" + path + "\": read error");
    return bytes;
}

} // namespace tarnwell::platform
