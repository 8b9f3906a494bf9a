#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

// A frame number paired with a file: "--screenshot 50:a.png".
struct TFrameFile {
    int64_t Frame = 0;
    std::string Path;
};

// What the player was started with: the editor's positional arguments
// (TestPlay/BattleTest, HideTitle, Window, the battle-test numbers) and our
// own options for choosing the project and driving the player headless.
struct TCommandLine {
    std::vector<std::string> Positional;

    std::string ProjectDir;              // --project; empty means the current folder
    bool Headless = false;               // --headless
    std::optional<int64_t> Frames;       // --frames: stop after this many frames
    std::string InputFile;               // --input
    std::string RecordFile;              // --record
    std::vector<TFrameFile> Screenshots; // --screenshot N:FILE.png
    std::vector<TFrameFile> StateDumps;  // --dump-state N:FILE.json
    std::optional<uint64_t> Seed;        // --seed
    std::string AudioOut;                // --audio-out FILE.wav
    bool Placeholders = false;           // --placeholders
    bool Verbose = false;                // --verbose
    std::string Encoding;                // --encoding
    bool Help = false;                   // --help

    // Positional argument n (1-based); missing arguments read as empty text.
    std::string Argument(size_t n) const;

    // Throws EGameError with a message naming the bad option.
    static TCommandLine Parse(int argc, const char* const* argv);
    static const char* Usage();
};

} // namespace tarnwell
