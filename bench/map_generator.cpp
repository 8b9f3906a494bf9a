// Random map generation: a 500 x 500 map in each layout mode, with every
// option on and the widest caves, against the 16.7 ms of one frame. The
// whole generation happens while the map is entered.

#include "core/Random.h"
#include "data/LD_MapGenerator.h"
#include "data/LD_MapTree.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarnwell;

void BM_GenerateLargestMap(benchmark::State& state)
{
    TLcfMap map;
    map.Width = map.Height = 500;
    map.Lower.Resize(500, 500);
    map.Upper.Resize(500, 500);
    map.Generate = true;
    map.GeneratorMode = static_cast<int32_t>(state.range(0));
    map.Widen = 1;
    map.CaveWidth = map.CaveHeight = static_cast<int32_t>(state.range(1));
    // Autotiles for ground, walls and floor, so every cell gets its edges worked out.
    map.GeneratorTiles = {4000,  4050,  4100,  4150,  4200,  4250,  10001, 10002, 10003,
                          10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012};
    for (int id = 1; id <= 50; ++id) {
        TLcfEventItem& event = map.Events.Add(id);
        event.X = id * 9;
        event.Y = id * 7 % 500;
    }
    TLcfMapTree tree;
    TRandom random(7);
    for (auto _ : state) {
        GenerateMapLayers(map, tree, {250, 250}, random, NoChipKindAliases());
        benchmark::DoNotOptimize(map.Lower.Tiles());
    }
}
// mode, cave width and height
BENCHMARK(BM_GenerateLargestMap)
    ->Args({gmPassages, 4})
    ->Args({gmCaves, 4})
    ->Args({gmCaves, 10000})
    ->Args({gmMaze, 4})
    ->Args({gmOpenFloor, 4})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
