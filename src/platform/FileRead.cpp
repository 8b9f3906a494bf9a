/*
 * Reads files whole, or just their start, through POSIX descriptors. The path is opened first and
 * the open descriptor inspected afterwards, so the checks and the reading concern the same file
 * even if the path is replaced meanwhile. CheckReadableFile and ReadWholeFile share OpenChecked
 * and report trouble through Fail, which throws. ReadFileStart answers with a short or empty
 * result instead.
 */
#include "platform/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwell::platform {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& why, const char* verb = "read")
{
    throw EFileReadError(std::string("Cannot ") + verb + " file \"" + path + "\": " + why + ".");
}

// Rounds down; the limits are whole megabytes, so they print exactly.
std::string Megabytes(uint64_t bytes)
{
    return std::to_string(bytes / kMegabyte) + " MB";
}

// Closes the descriptor on every way out.
class TFileHandle {
public:
    explicit TFileHandle(int fd) : FFd(fd) {}
    ~TFileHandle()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    // A copy would close the same descriptor twice.
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

// O_NONBLOCK keeps a FIFO without a writer from stopping the player in
// open(); what it is then shows in fstat.
int OpenForReading(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Opens the file and answers its size once it is known to be a regular file
// within the limit.
uint64_t OpenChecked(const std::string& path, const TFileKind& kind, TFileHandle& handle)
{
    // errno is still the one open() left, so no call that may change it can come between opening
    // and this check.
    if (handle.Fd() < 0)
        Fail(path, errno == ENOENT ? "there is no such file" : std::strerror(errno), "open");
    struct stat info;
    if (::fstat(handle.Fd(), &info) != 0)
        Fail(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        Fail(path, "it is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        Fail(path, "it is not a regular file (a device, pipe or socket)");
    const auto size = static_cast<uint64_t>(info.st_size);
    // A file of exactly the limit passes.
    if (size > kind.Limit)
        Fail(path, "it holds " + std::to_string(size) + " bytes, more than the " + Megabytes(kind.Limit) + " a " +
                       std::string(kind.Name) + " file may have");
    return size;
}

} // namespace

void CheckReadableFile(const std::string& path, const TFileKind& kind)
{
    TFileHandle handle(OpenForReading(path));
    OpenChecked(path, kind, handle);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, const TFileKind& kind)
{
    TFileHandle handle(OpenForReading(path));
    const uint64_t size = OpenChecked(path, kind, handle);
    std::vector<uint8_t> bytes;
    try {
        // One byte more than announced shows a file still growing.
        bytes.resize(static_cast<size_t>(size) + 1);
        size_t filled = 0;
        for (;;) {
            // For 100 announced bytes the buffer has 101: normally 100 arrive, the next read gives
            // 0 and the loop ends. A full buffer means the file has grown.
            if (filled == bytes.size()) {
                if (bytes.size() > kind.Limit)
                    Fail(path, "it grew past the " + Megabytes(kind.Limit) + " a " + std::string(kind.Name) +
                                   " file may have while it was read");
                // Growth stops one byte over the limit, enough to prove a file too large: under a
                // 1 MB limit 600,001 becomes 1,048,577, not 1,200,002.
                bytes.resize(std::min<uint64_t>(bytes.size() * 2, kind.Limit + 1));
            }
            const ssize_t got = ::read(handle.Fd(), bytes.data() + filled, bytes.size() - filled);
            // A read interrupted by a signal has taken nothing and is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                Fail(path, std::strerror(errno));
            if (got == 0)
                break;
            filled += static_cast<size_t>(got);
        }
        // Cuts the unused tail, also when the file turned out shorter than announced.
        bytes.resize(filled);
    } catch (const std::bad_alloc&) {
        Fail(path, "there is not enough memory to read its " + std::to_string(size) + " bytes");
    }
    return bytes;
}

std::vector<uint8_t> ReadFileStart(const std::string& path, size_t count)
{
    TFileHandle handle(OpenForReading(path));
    struct stat info;
    if (handle.Fd() < 0 || ::fstat(handle.Fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    std::vector<uint8_t> bytes(count);
    size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::read(handle.Fd(), bytes.data() + filled, count - filled);
        if (got < 0 && errno == EINTR)
            continue;
        // An error ends the loop as the end of the file does, and the bytes read before it are
        // kept.
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace tarnwell::platform
