#pragma once

#include "media/InputScript.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace tarnwell {

// Writes a session's buttons and display keys as an input file, so the
// session replays frame for frame with --input and the seed noted at its top.
// A line is written as soon as a later frame shows the entry complete and
// flushed at once, so a recording survives a session that ends in a crash.
class TInputRecorder {
public:
    // Throws EFileError when the file cannot be written.
    TInputRecorder(const std::string& path, uint64_t seed);
    ~TInputRecorder();
    TInputRecorder(const TInputRecorder&) = delete;
    TInputRecorder& operator=(const TInputRecorder&) = delete;

    // What the frame holds, told once per frame as it begins.
    void Held(int64_t frame, uint32_t held);
    // A display key that takes effect at the frame.
    void DisplayKey(int64_t frame, int vk);

private:
    TInputScript::TEntry& EntryFor(int64_t frame);
    void WritePending();

    std::string FPath;
    std::ofstream FFile;
    std::optional<TInputScript::TEntry> FPending; // the latest frame told of
    uint32_t FWrittenHeld = 0;
    int64_t FLastFrame = 0;
};

} // namespace tarnwell
