#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::platform {

// A file could not be read whole; the message names it and says why in words.
class EFileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the player reads a file as, and the most bytes such a file may hold.
// Game folders come from strangers: the limits keep a huge, sparse or endless
// file from filling memory, while staying far above any real game's files.
struct TFileKind {
    std::string_view Name;
    uint64_t Limit;
};

inline constexpr uint64_t kMegabyte = 1024 * 1024;

inline constexpr TFileKind DatabaseFileKind{"database", 64 * kMegabyte};
inline constexpr TFileKind MapTreeFileKind{"map tree", 16 * kMegabyte};
inline constexpr TFileKind MapFileKind{"map", 32 * kMegabyte};
inline constexpr TFileKind SaveFileKind{"save", 32 * kMegabyte};
inline constexpr TFileKind PictureFileKind{"picture", 32 * kMegabyte};
inline constexpr TFileKind SoundFileKind{"sound", 64 * kMegabyte};
inline constexpr TFileKind MusicFileKind{"music", 128 * kMegabyte};
// Movies are streamed, never held whole; the limit only keeps out the absurd.
inline constexpr TFileKind MovieFileKind{"movie", 2048 * kMegabyte};
inline constexpr TFileKind SettingsFileKind{"settings", 1 * kMegabyte};
inline constexpr TFileKind InputFileKind{"input", 16 * kMegabyte};

// Checks, without reading, that `path` is a regular file of at most the
// kind's limit. Opening never blocks: a FIFO or a device is refused as what it
// is. Throws EFileReadError naming the file: missing, a folder, not a
// regular file, too large, or the system's reason.
void CheckReadableFile(const std::string& path, const TFileKind& kind);

// The whole file, checked as CheckReadableFile does before a byte is read; a
// file that grows past the limit while it is read is refused too.
std::vector<uint8_t> ReadWholeFile(const std::string& path, const TFileKind& kind);

// Up to `count` bytes from the start of a regular file (its signature);
// empty when it cannot be opened as one.
std::vector<uint8_t> ReadFileStart(const std::string& path, size_t count);

} // namespace tarnwell::platform
