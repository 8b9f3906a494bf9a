// The demo's maps as one world: the meadow's path leads to the harbour,
// whose sailor greets the party with a scene of move routes and a camera
// pan; doors on the harbour and on an island lead into houses. Then the map commands on
// their own, given to the harbour by an autorun event of the test. Cells
// are those of demo/world/*.json.

#include "scenario/WorldScenario.h"

namespace tarnwell {
namespace {

using namespace testing;

constexpr int Meadow = 1;
constexpr int Harbour = 2;
constexpr int Archipelago = 3;
constexpr int Cottage = 4;
constexpr int FishersHut = 5;
// The sailor of the harbour, at (23, 7) facing right.
constexpr int Sailor = 4;
// The switch that ends the test's autorun event.
constexpr int DoneSwitch = 20;

TJson Line(int code, const std::vector<int>& params = {}, const std::string& text = "")
{
    TJson line{{"code", code}, {"params", params}};
    if (!text.empty())
        line["text"] = text;
    return line;
}

// An autorun event running the lines once: its last line turns DoneSwitch
// on, which selects its empty second page.
TJson AutorunOnce(std::vector<TJson> lines)
{
    lines.push_back(Line(10210, {0, DoneSwitch, DoneSwitch, 0}));
    lines.push_back(Line(0));
    return {{"name", "Test"},
            {"x", 29},
            {"y", 0},
            {"pages",
             {{{"id", 1}, {"trigger", 3}, {"script", lines}},
              {{"id", 2}, {"condition", {{"flags", 1}, {"switchA", DoneSwitch}}}, {"script", {Line(0)}}}}}};
}

const nlohmann::json& EventOf(const nlohmann::json& world, int id)
{
    for (const nlohmann::json& event : world["events"])
        if (event["id"] == id)
            return event;
    throw std::runtime_error("no event " + std::to_string(id));
}

int VariableOf(const nlohmann::json& dump, int id)
{
    const nlohmann::json& variables = dump["variables"];
    return id <= static_cast<int>(variables.size()) ? variables[id - 1].get<int>() : 0;
}

TEST(TeleportTest, TheMeadowsPathLeadsToTheHarbourWhereTheSailorComesToGreet)
{
    TWorldScenario world;
    // The opening's two messages, then east along the path: the step onto
    // its last cell (19, 7) ends at frame 280.
    std::vector<TWorldInput> input{{30, "decision"},  {31, ""},  {120, "decision"}, {121, ""},
                                   {200, "right"},    {370, ""}, {400, "decision"}, {401, ""},
                                   {600, "decision"}, {601, ""}};
    std::vector<int> dumps{280, 313, 314, 560, 700};
    for (int at = 405; at <= 500; ++at)
        dumps.push_back(at);
    const auto states = world.Play(input, dumps);

    EXPECT_EQ(states.at(280)["mapId"], Meadow);
    EXPECT_EQ(CellOf(states.at(280)["party"]), std::pair(19, 7));
    // The default erase fades out by 3 points a frame: 34 frames later the
    // party stands on the harbour's west edge, facing east as the door says.
    EXPECT_EQ(states.at(313)["mapId"], Meadow) << "still fading out";
    const nlohmann::json& arrived = states.at(314);
    EXPECT_EQ(arrived["mapId"], Harbour);
    EXPECT_EQ(CellOf(arrived["party"]), std::pair(1, 8));
    EXPECT_EQ(arrived["party"]["direction"], 1);
    EXPECT_EQ(arrived["party"]["facing"], 1);

    // Still walking east, the party steps on (2, 8): the sailor sets off, and
    // the camera pans six tiles east towards him and back.
    int widest = 0;
    for (int at = 405; at <= 500; ++at) {
        const nlohmann::json& view = states.at(at)["view"];
        widest = std::max(widest, view["scrollX"].get<int>());
        EXPECT_EQ(view["scrollX"].get<int>(), 2304 - view["panX"].get<int>()) << "at " << at;
    }
    EXPECT_EQ(widest, 6 * 256);
    EXPECT_EQ(states.at(500)["view"]["scrollX"], 0);
    EXPECT_EQ(states.at(500)["view"]["panX"], 2304);

    // His message waits until his route is done: twenty steps west, next to
    // the party.
    const nlohmann::json& greeting = world.DumpAt(560);
    EXPECT_EQ(greeting["script"]["message"]["lines"][0], "Welcome to the harbour! My boat is moored");
    EXPECT_EQ(CellOf(EventOf(states.at(560), Sailor)), std::pair(3, 8));

    const nlohmann::json& sailor = EventOf(states.at(700), Sailor);
    EXPECT_EQ(CellOf(sailor), std::pair(23, 7)) << "back to the pier";
    EXPECT_EQ(sailor["direction"], 1);
    EXPECT_EQ(world.DumpAt(700)["switches"][1], 1);
    EXPECT_TRUE(world.DumpAt(700)["script"]["interpreters"].empty());
}

TEST(TeleportTest, TheTeleportsEraseTransitionCanBeTurnedOff)
{
    // The default erase fades out for 34 frames before the party arrives; a
    // script that sets the teleport's erase to "none" (20) arrives at once,
    // the show transition still following.
    std::vector<int> arrivals;
    for (const bool instant : {false, true}) {
        TWorldScenario world(Harbour, 10, 10);
        std::vector<TJson> lines{Line(11410, {10})};
        if (instant)
            lines.push_back(Line(10690, {0, 20}));
        lines.push_back(Line(10810, {Archipelago, 4, 12, 0}));
        world.AddEvent(Harbour, AutorunOnce(lines));
        std::vector<int> dumps;
        for (int at = 0; at <= 150; ++at)
            dumps.push_back(at);
        const auto states = world.Play({}, dumps);
        const auto arrived = std::find_if(states.begin(), states.end(),
                                          [](const auto& state) { return state.second["mapId"] == Archipelago; });
        ASSERT_NE(arrived, states.end());
        arrivals.push_back(arrived->first);
    }
    EXPECT_EQ(arrivals[0] - arrivals[1], 34);
}

TEST(TeleportTest, HouseDoorsLeadInAndOut)
{
    // Standing below the door; one step up goes in, one step down comes out.
    const struct {
        int Map, X, Y;
        int House, InsideX, InsideY;
    } doors[] = {
        {Harbour, 22, 3, Cottage, 5, 5},
        {Archipelago, 37, 12, FishersHut, 4, 4},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.House);
        TWorldScenario world(door.Map, door.X, door.Y);
        std::vector<TWorldInput> input = Taps(0, "up", 1);
        for (const TWorldInput& tap : Taps(120, "down", 1))
            input.push_back(tap);
        const auto states = world.Play(input, {100, 250});
        EXPECT_EQ(states.at(100)["mapId"], door.House);
        EXPECT_EQ(CellOf(states.at(100)["party"]), std::pair(door.InsideX, door.InsideY));
        EXPECT_EQ(states.at(100)["party"]["direction"], 0);
        EXPECT_EQ(states.at(250)["mapId"], door.Map);
        EXPECT_EQ(CellOf(states.at(250)["party"]), std::pair(door.X, door.Y));
        EXPECT_EQ(states.at(250)["party"]["direction"], 2);
    }
}

TEST(TeleportTest, ARepeatingRouteThatSkipsWhatItCannotDoEndsAtTheWall)
{
    // Three steps west from (2, 6): two are possible, the third runs into
    // the map's edge and is skipped; the repeating route then has reached
    // its end once, so the script goes on and halts it.
    TWorldScenario world(Harbour, 2, 6);
    world.AddEvent(Harbour, AutorunOnce({Line(11330, {10001, 8, 1, 1, 3, 3, 3}), Line(11340), Line(11350),
                                         Line(10820, {11, 12, 13})}));
    const auto states = world.Play({}, {200});
    const nlohmann::json& party = states.at(200)["party"];
    EXPECT_EQ(CellOf(party), std::pair(0, 6));
    EXPECT_EQ(party["routeActive"], false);
    EXPECT_EQ(party["direction"], 3);
    EXPECT_EQ(VariableOf(world.DumpAt(200), 12), 0) << "the script went on only once the route was done";
}

TEST(TeleportTest, AMemorisedLocationIsRecalledAfterATeleport)
{
    TWorldScenario world(Harbour, 10, 10);
    world.AddEvent(Harbour, AutorunOnce({
                                Line(10820, {1, 2, 3}),
                                Line(10810, {Archipelago, 4, 12, 3}),
                                Line(10820, {4, 5, 6}),
                                Line(10830, {1, 2, 3, 1}),
                                Line(10860, {Sailor, 0, 7, 1, 3}),
                                Line(10870, {1, Sailor}),
                                Line(10920, {0, 7, 1, 7}),
                                Line(10910, {0, 4, 4, 8}),
                            }));
    const auto states = world.Play({}, {300});
    const nlohmann::json& dump = world.DumpAt(300);
    const std::vector<int> variables{VariableOf(dump, 1), VariableOf(dump, 2), VariableOf(dump, 3),
                                     VariableOf(dump, 4), VariableOf(dump, 5), VariableOf(dump, 6)};
    EXPECT_EQ(variables, (std::vector<int>{Harbour, 10, 10, Archipelago, 4, 12}));
    const nlohmann::json& back = states.at(300);
    EXPECT_EQ(back["mapId"], Harbour);
    EXPECT_EQ(CellOf(back["party"]), std::pair(10, 10));
    EXPECT_EQ(back["party"]["direction"], 0) << "recalled facing up";

    // The sailor was put on (7, 1) facing down, then swapped with the
    // shopkeeper of (4, 2).
    EXPECT_EQ(CellOf(EventOf(back, Sailor)), std::pair(4, 2));
    EXPECT_EQ(EventOf(back, Sailor)["direction"], 2);
    EXPECT_EQ(CellOf(EventOf(back, 1)), std::pair(7, 1));
    EXPECT_EQ(VariableOf(dump, 7), 1) << "the shopkeeper's id at (7, 1)";
    EXPECT_EQ(VariableOf(dump, 8), 6) << "the shop's floor is the town terrain";
}

TEST(TeleportTest, ATeleportToAMapThatDoesNotExistEndsTheGameWithAnError)
{
    const struct {
        int Map;
        const char* Reported;
    } cases[] = {
        {0, "Event script referenced a map that does not exist."},
        {99, "Map0099.lmu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Map);
        TWorldScenario world(Harbour, 10, 10);
        world.AddEvent(Harbour, AutorunOnce({Line(10810, {c.Map, 1, 1, 0})}));
        const TPlayerRun run = world.Run({}, {}, {}, 100);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.ErrorOutput.find(c.Reported), std::string::npos) << run.ErrorOutput;
    }
}

TEST(TeleportTest, AfterTeleportingToAnotherMapTheScriptNoLongerHasAnEvent)
{
    // The script goes on over there, but "this event" stayed behind.
    TWorldScenario world(Harbour, 10, 10);
    world.AddEvent(Harbour,
                   AutorunOnce({Line(10810, {Archipelago, 4, 12, 0}), Line(11320, {10005, 31, 31, 31, 20, 5, 0})}));
    const TPlayerRun run = world.Run({}, {}, {}, 100);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.ErrorOutput.find("Event script referenced an event that does not exist."), std::string::npos)
        << run.ErrorOutput;
}

TEST(TeleportTest, AParallelEventsTeleportIsCarriedOutAndDropsItsScript)
{
    // After a wait the parallel event would turn switch 21 on; but the
    // teleport to the islands, at the end of the frame, rebuilds the events
    // and the script goes with them.
    TWorldScenario world(Harbour, 10, 10);
    world.AddEvent(
        Harbour,
        {{"name", "Parallel"},
         {"x", 29},
         {"y", 0},
         {"pages",
          {{{"id", 1},
            {"trigger", 4},
            {"script",
             {Line(10810, {Archipelago, 4, 12, 2}), Line(11410, {1}), Line(10210, {0, 21, 21, 0}), Line(0)}}}}}});
    const auto states = world.Play({}, {100});
    EXPECT_EQ(states.at(100)["mapId"], Archipelago);
    EXPECT_EQ(CellOf(states.at(100)["party"]), std::pair(4, 12));
    EXPECT_EQ(states.at(100)["party"]["direction"], 1);
    const nlohmann::json& switches = world.DumpAt(100)["switches"];
    EXPECT_TRUE(switches.size() < 21 || switches[20] == 0);
}

} // namespace
} // namespace tarnwell
