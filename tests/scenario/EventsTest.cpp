// The demo's people on the meadow (map 1), played headless: an autorun scene,
// a number input stored in a variable, a common event called from a map
// event, and a parallel event. Each test puts only the events it needs from
// demo/events/ on the map, and the party where it needs to stand (facing
// down, the new game's facing).

#include "scenario/TitleScenario.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace tarnwell::testing {
namespace {

// "New Game" is chosen once the title is ready; the party may act a little
// after the fades of the title and the field.
constexpr int NewGameFrame = 260;
constexpr int ControlFrame = 400;

TJson ReadSourceJson(const std::string& name)
{
    std::ifstream file(std::string(TARNWELL_SOURCE_DIR) + "/demo/events/" + name);
    return TJson::parse(file);
}

TJson ReadProjectFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const TBytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ProjectFileToJson(bytes);
}

class TEventsScenario {
public:
    TEventsScenario(const std::set<int>& events, int x, int y) : Project(Scratch.CopyOfDemo())
    {
        TJson map = ReadProjectFile(Project + "/Map0001.lmu");
        TJson& list = map["data"]["events"] = TJson::array();
        for (const TJson& event : ReadSourceJson("Map0001.events.json"))
            if (events.count(event["id"].get<int>()))
                list.push_back(event);
        WriteProjectFile(Project + "/Map0001.lmu", map);

        TJson database = ReadProjectFile(Project + "/TARNWELL_RT.ldb");
        database["data"]["commonEvents"] = ReadSourceJson("CommonEvents.json");
        WriteProjectFile(Project + "/TARNWELL_RT.ldb", database);

        TJson tree = ReadProjectFile(Project + "/TARNWELL_RT.lmt");
        TJson& start = tree["data"]["startPosition"];
        start["partyMap"] = 1;
        start["partyX"] = x;
        start["partyY"] = y;
        WriteProjectFile(Project + "/TARNWELL_RT.lmt", tree);
    }

    // Buttons held from a frame on (frames after ControlFrame; "" releases),
    // and the state dumps by frame.
    std::map<int, nlohmann::json> Play(std::map<int, std::string> input, const std::vector<int>& dumps,
                                       const std::vector<int>& screenshots = {})
    {
        std::string lines = std::to_string(NewGameFrame) + " decision\n" + std::to_string(NewGameFrame + 1) + "\n";
        for (const auto& [at, buttons] : input)
            lines += std::to_string(ControlFrame + at) + " " + buttons + "\n";
        std::vector<std::string> arguments{"--seed", "1", "--input", Scratch.Write("input.txt", lines)};
        for (int at : dumps) {
            arguments.push_back("--dump-state");
            arguments.push_back(std::to_string(ControlFrame + at) + ":" + DumpPath(at));
        }
        for (int at : screenshots) {
            arguments.push_back("--screenshot");
            arguments.push_back(std::to_string(ControlFrame + at) + ":" + ScreenshotPath(at));
        }
        arguments.push_back("--frames");
        arguments.push_back(std::to_string(ControlFrame + *std::max_element(dumps.begin(), dumps.end())));
        const TPlayerRun run = RunPlayer(Scratch, Project, arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.ErrorOutput;
        std::map<int, nlohmann::json> result;
        for (int at : dumps)
            result[at] = ReadDump(DumpPath(at));
        return result;
    }

    std::string ScreenshotPath(int at) const { return Scratch.Path("screen" + std::to_string(at) + ".png"); }

private:
    std::string DumpPath(int at) const { return Scratch.Path("state" + std::to_string(at) + ".json"); }

    TScratch Scratch;
    std::string Project;
};

// The message lines typed so far, or nothing while no message is open.
std::vector<std::string> MessageOf(const nlohmann::json& dump)
{
    const nlohmann::json& message = dump["script"]["message"];
    if (!message["open"].get<bool>())
        return {};
    return message["lines"].get<std::vector<std::string>>();
}

int VariableOf(const nlohmann::json& dump, int id)
{
    const nlohmann::json& variables = dump["variables"];
    return id <= static_cast<int>(variables.size()) ? variables[id - 1].get<int>() : 0;
}

// Until the player puts the interpreter into its state dump, there is
// nothing these tests can see.
#define SKIP_UNLESS_SCRIPTS_DUMPED(dump)                                                                               \
    if (!(dump).contains("script"))                                                                                    \
    GTEST_SKIP() << "the state dump has no \"script\" part yet"

TEST(EventsTest, AutorunSceneShowsItsMessagesThenErasesItself)
{
    TEventsScenario scenario({5}, 9, 7);
    std::map<int, std::string> input;
    std::vector<int> dumps;
    for (int at = 0; at <= 400; at += 10) {
        dumps.push_back(at);
        if (at % 40 == 30) {
            input[at] = "decision";
            input[at + 1] = "";
        }
    }
    const auto states = scenario.Play(input, dumps);
    SKIP_UNLESS_SCRIPTS_DUMPED(states.begin()->second);
    std::vector<std::string> shown;
    for (const auto& [at, state] : states) {
        const std::vector<std::string> lines = MessageOf(state);
        if (!lines.empty() && lines[0].size() > 10 && (shown.empty() || shown.back() != lines[0]))
            shown.push_back(lines[0]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"The wind carries the smell of hay.", "A new day begins."}));
    const nlohmann::json& last = states.rbegin()->second;
    EXPECT_TRUE(last["script"]["interpreters"].empty());
    EXPECT_TRUE(MessageOf(last).empty());
}

// The elder greets the party with a face, asks a question, and answering it
// turns a switch on: the bell keeper then speaks from his other page.
TEST(EventsTest, TalkingToTheElderAndAnsweringTurnsTheBellKeepersPage)
{
    TEventsScenario scenario({1, 3}, 7, 7);
    // The elder types slowly (\S[4], \.): the first page is complete by frame 130.
    std::map<int, std::string> input{{0, "up"},         {4, ""},   {20, "decision"},  {21, ""},
                                     {140, "decision"}, {141, ""}, {210, "decision"}, {211, ""},
                                     {260, "down"},     {264, ""}, {290, "decision"}, {291, ""}};
    const auto states = scenario.Play(input, {120, 200, 250, 360}, {120});
    SKIP_UNLESS_SCRIPTS_DUMPED(states.at(120));
    // The elder's face (the demo's face 1) sits at the window's left, 16 pixels in.
    const TPicture screen = ReadScreenshot(scenario.ScreenshotPath(120));
    EXPECT_GT(CountColor(screen, 16, 176, 48, 48, 40, 56, 96), 48 * 48 / 4) << "face backdrop";
    EXPECT_GT(CountColor(screen, 16, 176, 48, 48, 236, 196, 160), 100) << "face skin";

    // The dump shows the text as typed, names filled in, colour codes kept.
    EXPECT_EQ(MessageOf(states.at(120)).front(), "\\C[2]Welcome\\C[0] to the meadow, Tarn.");
    EXPECT_EQ(MessageOf(states.at(200)),
              (std::vector<std::string>{"Shall I ring the bell?", "  Ring it", "  Not now"}));
    EXPECT_EQ(states.at(250)["switches"][0], 1) << "the first answer rings the bell";
    const nlohmann::json& events = states.at(250)["world"]["events"];
    const auto keeper = std::find_if(events.begin(), events.end(),
                                     [](const nlohmann::json& event) { return event["id"] == 3; });
    ASSERT_NE(keeper, events.end());
    EXPECT_EQ((*keeper)["page"], 2);
    EXPECT_EQ(MessageOf(states.at(360)), (std::vector<std::string>{"I heard the bell! Thank you."}));
}

TEST(EventsTest, NumberInputIsStoredInTheVariable)
{
    // The counter stands just below the party.
    TEventsScenario scenario({2}, 11, 5);
    const auto states = scenario.Play({{20, "decision"}, {21, ""}, {80, "up"}, {81, ""}, {100, "decision"}, {101, ""}},
                                      {60, 140});
    SKIP_UNLESS_SCRIPTS_DUMPED(states.at(60));
    EXPECT_EQ(MessageOf(states.at(60)), std::vector<std::string>{"How many sheep did you count?"});
    EXPECT_EQ(states.at(60)["script"]["message"]["number"], 0);
    EXPECT_EQ(VariableOf(states.at(140), 1), 100);
    EXPECT_EQ(MessageOf(states.at(140)), std::vector<std::string>{"100 sheep! Remarkable."});
}

TEST(EventsTest, MapEventCallsTheCommonEvent)
{
    TEventsScenario scenario({6}, 15, 1);
    const auto states = scenario.Play({{20, "decision"}, {21, ""}, {80, "decision"}, {81, ""}}, {70, 130});
    SKIP_UNLESS_SCRIPTS_DUMPED(states.at(70));
    EXPECT_EQ(MessageOf(states.at(70)), std::vector<std::string>{"Common events can be called from any map."});
    const nlohmann::json& interpreters = states.at(70)["script"]["interpreters"];
    ASSERT_EQ(interpreters.size(), 1u);
    EXPECT_EQ(interpreters[0]["frames"].size(), 2u) << "the map event's frame and the common event's";
    EXPECT_EQ(MessageOf(states.at(130)), std::vector<std::string>{"That was a common event."});
}

TEST(EventsTest, ParallelEventReadsTheHeldDirection)
{
    TEventsScenario scenario({4}, 9, 5);
    const auto states = scenario.Play({{20, "left"}, {60, ""}}, {40, 100});
    SKIP_UNLESS_SCRIPTS_DUMPED(states.at(40));
    EXPECT_EQ(VariableOf(states.at(40), 2), 2) << "left is held";
    EXPECT_EQ(VariableOf(states.at(100), 2), 0);
    const nlohmann::json& interpreters = states.at(100)["script"]["interpreters"];
    ASSERT_EQ(interpreters.size(), 1u);
    EXPECT_EQ(interpreters[0]["owner"], "event 4");
}

} // namespace
} // namespace tarnwell::testing
