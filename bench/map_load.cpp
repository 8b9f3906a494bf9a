// Map loading speed: the largest corpus map and map tree read from memory,
// each beside a plain copy of the same bytes, and whole corpus games (database, map tree and
// every map) read from memory, against the 16.7 ms of one frame.

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace tarnwell;
namespace fs = std::filesystem;

// Raw file contents of one game, held in memory so that the timed loops parse bytes and never wait
// for the disk.
struct TGameFiles {
    std::string Name;
    TBytes DataBase;
    TBytes MapTree;
    std::vector<TBytes> Maps;

    // Bytes one pass of LoadWholeGame consumes, which makes it the base of that benchmark's
    // throughput figure.
    size_t Size() const
    {
        size_t size = DataBase.size() + MapTree.size();
        for (const TBytes& map : Maps)
            size += map.size();
        return size;
    }
};

std::vector<TGameFiles> LoadCorpus()
{
    std::vector<TGameFiles> games;
    // With an error code given, a corpus folder that can't be opened yields an empty range instead
    // of an exception, so the result is empty and main reports it.
    std::error_code error;
    for (const auto& folder : fs::directory_iterator(TARNWELL_CORPUS_DIR, error)) {
        const fs::path tree = folder.path() / TLcfMapTree::FileName;
        // An entry without a map tree isn't taken as a game; this also passes over plain files
        // lying beside the game folders.
        if (!fs::exists(tree))
            continue;
        TGameFiles game;
        game.Name = folder.path().filename().string();
        game.DataBase = ReadFileBytes((folder.path() / TLcfDataBase::FileName).string());
        game.MapTree = ReadFileBytes(tree.string());
        for (const auto& file : fs::directory_iterator(folder.path()))
            if (file.path().extension() == ".lmu")
                game.Maps.push_back(ReadFileBytes(file.path().string()));
        games.push_back(std::move(game));
    }
    return games;
}

const std::vector<TGameFiles>& Corpus()
{
    // Read once, on the first call, and unchanged afterwards, so pointers into it stay valid for
    // the whole run.
    static const std::vector<TGameFiles> games = LoadCorpus();
    return games;
}

const TBytes& LargestMap()
{
    // Google Benchmark may call a benchmark function several times with growing iteration counts;
    // the static keeps the search to one. Among equal sizes the first wins: 300, 500, 500 picks
    // the second map.
    static const TBytes* largest = [] {
        const TBytes* best = nullptr;
        for (const TGameFiles& game : Corpus())
            for (const TBytes& map : game.Maps)
                if (!best || map.size() > best->size())
                    best = &map;
        return best;
    }();
    return *largest;
}

const TBytes& LargestMapTree()
{
    static const TBytes* largest = [] {
        const TBytes* best = nullptr;
        // The first game is always accepted, so a corpus with one game already gives a non-null
        // result; main checks for that before anything is registered.
        for (const TGameFiles& game : Corpus())
            if (!best || game.MapTree.size() > best->size())
                best = &game.MapTree;
        return best;
    }();
    return *largest;
}

void LoadLargestMapTree(benchmark::State& state)
{
    const TBytes& bytes = LargestMapTree();
    // Declared outside the loop, so each pass loads over the tree left by the previous one and
    // construction isn't timed.
    TLcfMapTree tree;
    for (auto _ : state) {
        tree.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(&tree);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void CopyBytes(benchmark::State& state, const TBytes& bytes)
{
    // Allocated before the loop, leaving only the copy itself in the measurement.
    TBytes copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read by someone, so the memcpy can't be
        // dropped as a dead store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void LoadLargestMap(benchmark::State& state)
{
    const TBytes& bytes = LargestMap();
    TLcfMap map;
    for (auto _ : state) {
        map.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(map.Events.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void CopyLargestMap(benchmark::State& state)
{
    CopyBytes(state, LargestMap());
}
void CopyLargestMapTree(benchmark::State& state)
{
    CopyBytes(state, LargestMapTree());
}

// What the player reads at start-up and on entering each map, all of it.
void LoadWholeGame(benchmark::State& state, const TGameFiles* game)
{
    for (auto _ : state) {
        // Unlike the single-file benchmarks, database, tree and map are built and destroyed within
        // each pass, so that cost counts too.
        auto database = std::make_unique<TLcfDataBase>();
        TStreamReader stream(game->DataBase);
        database->LoadFromStream(stream);
        TLcfMapTree tree;
        tree.LoadFromBytes(game->MapTree);
        // One object takes every map in turn; the count read after the loop belongs to the last
        // one.
        TLcfMap map;
        for (const TBytes& bytes : game->Maps)
            map.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(map.Events.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(game->Size()));
    state.counters["maps"] = double(game->Maps.size());
}

} // namespace

int main(int argc, char** argv)
{
    // The corpus is read from disk here, ahead of all timing.
    if (Corpus().empty()) {
        std::fprintf(stderr, "bench_map_load: no corpus games in %s\n", TARNWELL_CORPUS_DIR);
        return 1;
    }
    benchmark::RegisterBenchmark("LoadLargestMap", LoadLargestMap);
    benchmark::RegisterBenchmark("CopyLargestMap", CopyLargestMap);
    benchmark::RegisterBenchmark("LoadLargestMapTree", LoadLargestMapTree);
    benchmark::RegisterBenchmark("CopyLargestMapTree", CopyLargestMapTree);
    // Must be a reference: the registered pointer is used only after this loop, when a copy would
    // be gone.
    for (const TGameFiles& game : Corpus())
        benchmark::RegisterBenchmark(("LoadWholeGame/" + game.Name).c_str(), LoadWholeGame, &game)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
