// Loading the largest real database from memory, beside a plain copy of the
// same bytes: the copy bounds what any reader of those bytes can do.

#include "data/DataBaseObj.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using namespace tarnwell;
namespace fs = std::filesystem;

// The largest database of the corpus folders (and of TARNWELL_CORPUS if set).
const TBytes& LargestDatabase()
{
    // The search and the read happen on the first call only, and later calls return the same
    // buffer. The library may call a benchmark function several times while it settles on an
    // iteration count, so this keeps the disk out of the repeats.
    static const TBytes bytes = [] {
        std::vector<fs::path> roots{TARNWELL_CORPUS_DIR};
        if (const char* extra = std::getenv("TARNWELL_CORPUS"))
            roots.emplace_back(extra);
        fs::path largest;
        uintmax_t largestSize = 0;
        for (const fs::path& root : roots) {
            std::error_code error;
            // With an error code passed in, a root that is missing gives an empty range instead of
            // an exception, and the next root is still searched.
            for (const auto& game : fs::directory_iterator(root, error)) {
                const fs::path file = game.path() / TLcfDataBase::FileName;
                std::error_code sizeError;
                // On failure file_size returns the largest uintmax_t, so sizeError has to be
                // tested before the comparison, or a folder without a database would win. An empty
                // file never wins, and of two equal sizes the first one found stays.
                const uintmax_t size = fs::file_size(file, sizeError);
                if (!sizeError && size > largestSize) {
                    largest = file;
                    largestSize = size;
                }
            }
        }
        return largest.empty() ? TBytes{} : ReadFileBytes(largest.string());
    }();
    return bytes;
}

void DatabaseLoad(benchmark::State& state)
{
    const TBytes& bytes = LargestDatabase();
    if (bytes.empty()) {
        state.SkipWithError("no corpus database found");
        return;
    }
    TLcfDataBase database;
    for (auto _ : state) {
        // A new reader for each pass starts again at the first byte, while the database object is
        // kept from pass to pass.
        TStreamReader stream(bytes);
        database.LoadFromStream(stream);
        benchmark::DoNotOptimize(database.Players.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void DatabaseSave(benchmark::State& state)
{
    const TBytes& bytes = LargestDatabase();
    if (bytes.empty()) {
        state.SkipWithError("no corpus database found");
        return;
    }
    TLcfDataBase database;
    TStreamReader stream(bytes);
    database.LoadFromStream(stream);
    for (auto _ : state) {
        TBytes written = database.ToBytes();
        benchmark::DoNotOptimize(written.data());
    }
    // The rate counts the bytes of the loaded file, not those written, so it has the same base as
    // the load and the copy.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void MemoryCopy(benchmark::State& state)
{
    const TBytes& bytes = LargestDatabase();
    TBytes copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(DatabaseLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(DatabaseSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemoryCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
