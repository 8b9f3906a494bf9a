// The field scene's frame (every character's Update, then the map drawn
// layer by layer) on the busiest corpus map and on the demo's harbour with
// 50 events walking at random, beside a plain copy of the tile pixels a frame
// draws (22 x 17 cells of 16 x 16, two layers, 16-bit).

#include "field/LS_Field.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"

#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace tarnwell {
namespace {

// The factory in TBenchWorld makes the events of both field benchmarks from this class, so a
// character's own movement is its route and nothing else.
class TWalker : public TLcfgCharacter {
public:
    void UpdateSelfMovement() override { RunRoute(Route, RouteIndex, true); }
};

struct TBenchWorld : testing::TTestWorld {
    explicit TBenchWorld(const std::string& project)
        : TTestWorld(
              project, [] { return std::unique_ptr<TCatalogItem>(std::make_unique<TWalker>()); }, 1),
          Input(Display), Field({Display, Input, Random}, Context)
    {
        LoadProject();
        Display.SetHeadless(true);
        Context.Field = &Field;
        Context.Display = &Display;
        Context.Input = &Input;
    }

    void Enter(int mapId)
    {
        Party.MapId = 0;
        Party.SetPosition(mapId, MapFile.Width / 2, MapFile.Height / 2);
    }

    // Input and Field take Display in the constructor's initialisers, so it must be declared
    // before them; on destruction it then goes after them.
    TAuroraDraw Display;
    TMultiInput Input;
    TLcfFieldScene Field;
};

// The corpus game and map with the most events.
std::pair<std::string, int> BusiestMap()
{
    // An empty path stands for "nothing found", and the caller skips the benchmark on it.
    std::pair<std::string, int> best{"", 0};
    size_t most = 0;
    const std::filesystem::path root = TARNWELL_CORPUS_DIR;
    // The iterators below are used without an error code and would throw on a folder that is not
    // there, so a missing corpus has to be caught first.
    if (!std::filesystem::is_directory(root))
        return best;
    for (const auto& game : std::filesystem::directory_iterator(root)) {
        if (!game.is_directory())
            continue;
        for (const auto& file : std::filesystem::directory_iterator(game.path()))
            if (game.is_directory() && file.path().extension() == ".lmu") {
                TLcfMap map;
                map.LoadFromFile(file.path().string());
                // With ">=" a map without events still counts while nothing better is known, so a
                // corpus with at least one map gives a result. Of maps with equally many events
                // the last one visited wins, and the order of a directory walk is not specified.
                if (map.Events.Count() >= most) {
                    most = map.Events.Count();
                    // The number is what follows the first three letters of the name:
                    // "Map0012.lmu" has the stem "Map0012", then "0012", which stoi reads as 12.
                    // The slash is added because the project path is put directly before file
                    // names.
                    best = {game.path().string() + "/", std::stoi(file.path().stem().string().substr(3))};
                }
            }
    }
    return best;
}

void RunFrames(benchmark::State& state, TBenchWorld& world)
{
    for (auto _ : state) {
        world.Frame();
        world.Field.Draw();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FieldBusiestCorpusMap(benchmark::State& state)
{
    const auto [project, mapId] = BusiestMap();
    if (project.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    TBenchWorld world(project);
    world.Enter(mapId);
    // The winner depends on the corpus at hand, so the label names the map and its event count;
    // results compare only where the labels agree.
    state.SetLabel(project + " map " + std::to_string(mapId) + ", " + std::to_string(world.Map.Events().Count()) +
                   " events");
    RunFrames(state, world);
}
BENCHMARK(BM_FieldBusiestCorpusMap)->Unit(benchmark::kMicrosecond);

// The demo's harbour (30 x 20, five events) with 50 villagers walking at
// random: the kind of map a small game is made of.
void BM_Field50MovingEvents(benchmark::State& state)
{
    const std::string project = std::string(TARNWELL_DEMO_DIR) + "/";
    constexpr int harbour = 2;
    if (!std::filesystem::exists(project + "Map0002.lmu")) {
        state.SkipWithError("the demo is not built");
        return;
    }
    TBenchWorld world(project);
    world.Enter(harbour);
    // One repeated command keeps the walkers busy for as long as the benchmark runs, and a step
    // that cannot be made is to be passed over, not waited for.
    TLcfMoveRoute route;
    route.Repeat = true;
    route.SkipImpossible = true;
    route.Commands.push_back({8, 0, {}, {}}); // a random step
    TLcfgCharacterList& events = world.Map.Events();
    // The loop ends on the number of events, not on the id, so the map's own events count towards
    // the 50: with five present, 45 are added. New ids start at 1001 to keep away from the map's
    // own, and one already in use is passed over.
    for (int id = 1; events.Count() < 50; ++id)
        if (!events.Find(id + 1000)) {
            TLcfgCharacter& walker = events.AddCharacter(id + 1000);
            walker.SetPosition(harbour, world.Random.Next(world.MapFile.Width),
                               world.Random.Next(world.MapFile.Height));
            // The remainder runs through the sprite indices 0 to 7, so neighbouring ids look
            // different.
            walker.SetSprite("WorldPeople", id % 8);
        }
    // The map's own events get the route as well, so all 50 walk. The loop above guarantees that
    // the indices 0 to 49 exist.
    for (size_t i = 0; i < 50; ++i)
        events.CharacterAt(i)->StartRoute(route, 8);
    state.SetLabel(std::to_string(events.Count()) + " events");
    RunFrames(state, world);
}
BENCHMARK(BM_Field50MovingEvents)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyOfTilePixels(benchmark::State& state)
{
    // 22 x 17 is 374 cells, at 256 pixels each 95,744 pixels; two layers of two bytes a pixel make
    // 382,976 bytes.
    const size_t bytes = 22 * 17 * 16 * 16 * 2 * 2;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        // Tells the compiler that memory may be read here, so it cannot drop a copy whose result
        // the next pass overwrites.
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainCopyOfTilePixels)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarnwell

BENCHMARK_MAIN();
