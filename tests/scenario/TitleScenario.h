#pragma once

// Runs the real player headless on a project folder and reads back what the
// harness wrote: screenshots as RGB pictures, state dumps as JSON.

#include "data/ProjectJson.h"
#include "data/StreamUtils.h"
#include "graphics/PictureFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tarnwell::testing {

struct TPlayerRun {
    int ExitCode = -1;
    std::string ErrorOutput;
};

// A scratch folder for one test: input files, screenshots, dumps, and
// copies of projects a test changes.
class TScratch {
public:
    std::string Path(const std::string& name) const { return (Root / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Root / name, std::ios::binary) << text;
        return Path(name);
    }

    // A copy of the built demo game that the test may change.
    std::string CopyOfDemo(const std::string& name = "demo") const
    {
        const std::filesystem::path target = Root / name;
        std::filesystem::copy(TARNWELL_DEMO_DIR, target, std::filesystem::copy_options::recursive);
        return target.string();
    }

    TTempFolder Folder;
    const std::filesystem::path Root = Folder.Root();
};

inline std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs TARNWELL_PLAYER --headless --project PROJECT with the arguments. The
// player's user settings live in the scratch folder, so no run depends on
// (or changes) the settings of whoever runs the tests; `package` is the
// run-time package folder it is told about, if any.
inline TPlayerRun RunPlayer(const TScratch& scratch, const std::string& project,
                            const std::vector<std::string>& arguments, const std::string& package = "")
{
    std::string command = "XDG_CONFIG_HOME=" + Quoted(scratch.Path("config"));
    if (!package.empty())
        command += " TARNWELL_RUNTIME_PACKAGE=" + Quoted(package);
    command += " " + Quoted(TARNWELL_PLAYER) + " --headless --project " + Quoted(project);
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    const std::string errors = scratch.Path("stderr.txt");
    command += " >/dev/null 2>" + Quoted(errors);
    const int status = std::system(command.c_str());
    TPlayerRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream file(errors);
    std::stringstream text;
    text << file.rdbuf();
    run.ErrorOutput = text.str();
    return run;
}

inline nlohmann::json ReadDump(const std::string& path)
{
    std::ifstream file(path);
    return nlohmann::json::parse(file);
}

inline TPicture ReadScreenshot(const std::string& path)
{
    TPicture picture;
    LoadPictureFile(picture, path);
    return picture;
}

// Screenshots hold the board's 5-6-5 colours widened to 8 bits; two colours
// match when they are the same on the board.
inline bool SameOnBoard(const uint8_t* rgb, uint8_t red, uint8_t green, uint8_t blue)
{
    return rgb[0] >> 3 == red >> 3 && rgb[1] >> 2 == green >> 2 && rgb[2] >> 3 == blue >> 3;
}

inline const uint8_t* PixelAt(const TPicture& picture, int x, int y)
{
    return picture.ScanLine(y) + 3 * x;
}

// Pixels of the rectangle that show the colour.
inline int CountColor(const TPicture& picture, int left, int top, int width, int height, uint8_t red, uint8_t green,
                      uint8_t blue)
{
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            count += SameOnBoard(PixelAt(picture, x, y), red, green, blue);
    return count;
}

inline void WriteProjectFile(const std::string& path, const TJson& document)
{
    const TBytes bytes = ProjectFileFromJson(document);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace tarnwell::testing
