#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

// The automation harness's input file: from which frame on which logical
// buttons are held, and display keys (F4, F5, F12) pressed once at a frame.
// Frames count like the display's FramesWaited: 0 is before the first frame
// wait, 1 the frame after it. The format is described in docs/harness.md.
class TInputScript {
public:
    struct TEntry {
        int64_t Frame = 0;
        uint32_t Held = 0;            // TInputButton bits, from this frame to the next entry
        std::vector<int> DisplayKeys; // virtual-key codes pressed once at this frame
    };

    // Throw EFileError naming the file and line of the first fault.
    static TInputScript LoadFromFile(const std::string& path);
    static TInputScript Parse(std::string_view text, const std::string& fileName);

    // The entry as a line of the file ("120 down decision F12"), which
    // Parse reads back as the same entry.
    static std::string FormatEntry(const TEntry& entry);

    uint32_t HeldAt(int64_t frame) const;
    // The display keys pressed at exactly that frame.
    const std::vector<int>& DisplayKeysAt(int64_t frame) const;
    const std::vector<TEntry>& Entries() const { return FEntries; }

private:
    const TEntry* EntryAt(int64_t frame) const;

    std::vector<TEntry> FEntries; // frames strictly increasing
};

} // namespace tarnwell
