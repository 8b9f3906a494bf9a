#pragma once

// A small game project in the temporary folder, written from JSON, and a
// headless in-process run of the player on it with a frame hook that lets a
// test look at (or poke) the game after every frame.

#include "data/ProjectJson.h"
#include "data/StreamUtils.h"
#include "game/GameMain.h"
#include "graphics/AuroraDraw.h"
#include "world/LGD_System.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tarnwell::testing {

// The terms are 8, 10 and 4 bytes long: a window 76 pixels wide at x 122.
inline TJson TitleDatabase()
{
    return TJson::parse(R"({"kind": "database", "data": {
        "heroes": [{"id": 1, "name": "Ada"}],
        "terms": {"newGame": "New Game", "continueGame": "Load again", "quitGame": "Quit"},
        "system": {"titlePicture": "Dawn", "systemGraphic": "Skin", "startParty": [1]}}})");
}

inline TJson TitleMapTree(int startMap = 1)
{
    TJson tree = TJson::parse(R"({"kind": "mapTree", "data": {
        "nodes": [{"id": 0, "name": "Game", "nodeType": 0}, {"id": 1, "name": "Field", "nodeType": 1}],
        "treeOrder": [0, 1], "selectedNode": 1}})");
    if (startMap != 0)
        tree["data"]["startPosition"] = {{"partyMap", startMap}, {"partyX", 3}, {"partyY", 4}};
    return tree;
}

inline TJson SaveWithTimeStamp(double timeStamp)
{
    return {{"kind", "save"}, {"data", {{"header", {{"timeStamp", timeStamp}}}}}};
}

class TTitleProject {
public:
    TTitleProject()
    {
        Write("TARNWELL_RT.ini", "[TARNWELL_RT]\nGameTitle=Title Test\nFullPackageFlag=1\n");
        WriteJson("TARNWELL_RT.ldb", TitleDatabase());
        WriteJson("TARNWELL_RT.lmt", TitleMapTree());
        WriteJson("Map0001.lmu", TJson::parse(R"({"kind": "map", "data": {"chipSet": 1}})"));
    }

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Root / name, std::ios::binary) << text;
    }
    void WriteJson(const std::string& name, const TJson& document) const
    {
        const TBytes bytes = ProjectFileFromJson(document);
        std::ofstream(Root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs the player headless for at most `frames` frames with the
    // pictures' stand-ins; `input` is the text of an input file. The hook
    // sees the game after every frame wait once its objects exist.
    // Answers the exit code; the error output is kept in ErrorOutput.
    int Run(std::vector<std::string> positional, const std::string& input, int frames,
            const std::function<void(TFormLcfGameMain&, int64_t)>& hook = {})
    {
        TCommandLine commandLine;
        commandLine.Positional = std::move(positional);
        commandLine.ProjectDir = Root.string();
        commandLine.Headless = true;
        commandLine.Placeholders = true;
        commandLine.Frames = frames;
        commandLine.Seed = 1;
        Write("input.txt", input);
        commandLine.InputFile = (Root / "input.txt").string();
        // The player registers the run-time package key in the user's
        // settings; keep that inside the project folder.
        const TScopedVariable config("XDG_CONFIG_HOME", (Root / "config").string().c_str());
        ::testing::internal::CaptureStderr();
        int exitCode = 0;
        {
            TFormLcfGameMain game(commandLine);
            game.Display().AddFrameHook([&](int64_t frame) {
                if (hook && game.Scene(snTitle))
                    hook(game, frame);
                LastFrame = frame;
            });
            exitCode = game.Run();
        }
        ErrorOutput = ::testing::internal::GetCapturedStderr();
        return exitCode;
    }

    TTempFolder Folder;
    const std::filesystem::path Root = Folder.Root();
    std::string ErrorOutput;
    int64_t LastFrame = 0;
};

} // namespace tarnwell::testing
