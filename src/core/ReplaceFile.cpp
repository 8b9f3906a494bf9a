#include "core/ReplaceFile.h"

#include "core/Errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwell {

namespace {

// The temporaries beside a file: its name, a dot and mkstemp's six letters.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw EFileError("Cannot write file \"" + path + "\". " + std::strerror(error));
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTemporaryOf(std::string_view entry, std::string_view name)
{
    if (entry.size() != name.size() + kTemporarySuffix.size() || !entry.starts_with(name) || entry[name.size()] != '.')
        return false;
    for (const char c : entry.substr(name.size() + 1))
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

// A save interrupted by a crash or kill leaves its temporary behind; the
// next write of the same file clears them away.
void RemoveStaleTemporaries(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string stale = folder + "/" + entry->d_name;
        struct stat info;
        if (IsTemporaryOf(entry->d_name, name) && ::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(stale.c_str());
    }
    ::closedir(dir);
}

// A file-size limit (ulimit -f) would end the player with SIGXFSZ in the
// middle of a save; ignored, the write fails with EFBIG and is reported.
// Set again for every write, as nothing else in the player wants the signal.
void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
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

// After the rename the new name is only in the folder's cached entry; the
// folder is synced so that a power cut cannot bring the old file back.
void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void ReplaceWith(const std::string& path, const char* data, size_t size)
{
    IgnoreFileSizeSignal();
    RemoveStaleTemporaries(path);
    std::string temporary = path + std::string(kTemporarySuffix);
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
    SyncFolder(path);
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
