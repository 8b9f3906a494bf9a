#pragma once

// Scenario runs on the demo's world: the real new game, or a copy of the
// demo whose new game starts the party on a chosen cell, with input given
// in frames counted from the moment the party can move.

#include "scenario/TitleScenario.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>

namespace tarnwell::testing {

// "New Game" is chosen once the title is ready; the party may move a little
// after the fades of the title and the field (about frame 370).
constexpr int NewGameFrame = 260;
constexpr int ControlFrame = 400;

// What the buttons do from a frame on (frames after ControlFrame).
struct TWorldInput {
    int At;
    std::string Buttons;
};

// Direction taps: one frame held, then released long enough for the step
// to end, so every tap is one step whatever the speed (slowest: 16 frames).
inline std::vector<TWorldInput> Taps(int from, const std::string& button, int count, int gap = 20)
{
    std::vector<TWorldInput> taps;
    for (int i = 0; i < count; ++i) {
        taps.push_back({from + i * gap, button});
        taps.push_back({from + i * gap + 1, ""});
    }
    return taps;
}

class TWorldScenario {
public:
    // The demo's own new game, started where the demo starts it.
    TWorldScenario() : Project(Scratch.CopyOfDemo()) {}

    // The party starts on (X, Y) of the map; Tree changes the demo's map tree
    // document further when given.
    TWorldScenario(int map, int x, int y, const std::function<void(TJson&)>& tree = {}) : Project(Scratch.CopyOfDemo())
    {
        const std::string path = Project + "/TARNWELL_RT.lmt";
        TJson document = ReadProjectJson(path);
        TJson& start = document["data"]["startPosition"];
        start["partyMap"] = map;
        start["partyX"] = x;
        start["partyY"] = y;
        if (tree)
            tree(document);
        WriteProjectFile(path, document);
    }

    // Adds an event (as tarnwell-dump shows one) to a map of the copy; its
    // id follows the map's last.
    void AddEvent(int map, TJson event)
    {
        char name[16];
        std::snprintf(name, sizeof name, "/Map%04d.lmu", map);
        const std::string path = Project + name;
        TJson document = ReadProjectJson(path);
        TJson& events = document["data"]["events"];
        event["id"] = events.empty() ? 1 : events.back()["id"].get<int>() + 1;
        events.push_back(event);
        WriteProjectFile(path, document);
    }

    // Plays the input with the dumps and screenshots asked for (frames after
    // ControlFrame) and ends after the last of them or at `frames`.
    TPlayerRun Run(std::vector<TWorldInput> input, const std::vector<int>& dumps,
                   const std::vector<int>& screenshots = {}, int frames = 0)
    {
        std::string lines = std::to_string(NewGameFrame) + " decision\n" + std::to_string(NewGameFrame + 1) + "\n";
        std::sort(input.begin(), input.end(), [](const auto& a, const auto& b) { return a.At < b.At; });
        for (const TWorldInput& entry : input)
            lines += std::to_string(ControlFrame + entry.At) + " " + entry.Buttons + "\n";
        std::vector<std::string> arguments{"--seed", "1", "--input", Scratch.Write("input.txt", lines)};
        int last = frames;
        for (int at : dumps) {
            arguments.push_back("--dump-state");
            arguments.push_back(std::to_string(ControlFrame + at) + ":" + DumpPath(at));
            last = std::max(last, at);
        }
        for (int at : screenshots) {
            arguments.push_back("--screenshot");
            arguments.push_back(std::to_string(ControlFrame + at) + ":" + ScreenshotPath(at));
            last = std::max(last, at);
        }
        arguments.push_back("--frames");
        arguments.push_back(std::to_string(ControlFrame + last));
        return RunPlayer(Scratch, Project, arguments);
    }

    // Plays the input and returns the world part of the state dumps, by the
    // frames (after ControlFrame) they were asked for.
    std::map<int, nlohmann::json> Play(std::vector<TWorldInput> input, const std::vector<int>& dumps,
                                       const std::vector<int>& screenshots = {})
    {
        const TPlayerRun run = Run(std::move(input), dumps, screenshots);
        EXPECT_EQ(run.ExitCode, 0) << run.ErrorOutput;
        std::map<int, nlohmann::json> worlds;
        FDumps.clear();
        for (int at : dumps) {
            const nlohmann::json& dump = FDumps[at] = ReadDump(DumpPath(at));
            EXPECT_EQ(dump["scene"], 0) << "the field at frame " << at;
            worlds[at] = dump["world"];
        }
        return worlds;
    }

    // The state dump Run wrote for that frame (after ControlFrame).
    nlohmann::json ReadDumpAt(int at) const { return ReadDump(DumpPath(at)); }

    // The whole state dumps of the last Play (the script's part included).
    const nlohmann::json& DumpAt(int at) const { return FDumps.at(at); }

    std::string ScreenshotPath(int at) const { return Scratch.Path("screen" + std::to_string(at) + ".png"); }
    // A file of the run's scratch folder (its user settings are in "config").
    std::string ScratchPath(const std::string& name) const { return Scratch.Path(name); }

    // The copy of the demo the runs play (where their saves go).
    const std::string& ProjectPath() const { return Project; }

private:
    static TJson ReadProjectJson(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        const TBytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        return ProjectFileToJson(bytes);
    }

    std::string DumpPath(int at) const { return Scratch.Path("world" + std::to_string(at) + ".json"); }

    TScratch Scratch;
    std::string Project;
    std::map<int, nlohmann::json> FDumps;
};

// A cell as the dump gives it.
inline std::pair<int, int> CellOf(const nlohmann::json& character)
{
    return {character["x"].get<int>(), character["y"].get<int>()};
}

} // namespace tarnwell::testing
