#include "core/ReplaceFile.h"

#include "core/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwell {

namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw EFileError("Cannot write file \"" + path + "\". " + std::strerror(error));
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void ReplaceWith(const std::string& path, const char* data, size_t size)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        Fail(path, errno);
    // The data must be on disk before the rename makes it the file.
    if (!WriteAll(fd, data, size) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        Fail(path, error);
    }
    fchmod(fd, 0644);
    if (close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        Fail(path, error);
    }
}

} // namespace

void ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    ReplaceWith(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void ReplaceFile(const std::string& path, const std::string& text)
{
    ReplaceWith(path, text.data(), text.size());
}

} // namespace tarnwell
