// Text drawing: one full line of window text into an 8-bit sheet, the work
// the message window repeats as it types. The reference is a plain copy of
// the line's pixels.

#include "core/AssetLookup.h"
#include "graphics/GR_System.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

using namespace tarnwell;

// 52 bytes: Western words, Japanese kana and kanji, an EXFONT symbol.
constexpr const char* Line = "Alex used \x96\xF2\x91\x90 \x82\xF0\x8E\x67\x82\xC1\x82\xBD $A and healed 50 HP!";

void BM_DrawTextLine(benchmark::State& state)
{
    TAssetLookup assets("/nonexistent/", "");
    TLcfSystemGraphic graphic(assets, "");
    TAuroraSheet sheet;
    sheet.SetSize(320, 32);
    for (auto _ : state) {
        graphic.DrawText(sheet, 8, 8, Line, 0);
        benchmark::DoNotOptimize(sheet.ScanLine(10));
    }
    state.SetBytesProcessed(state.iterations() * 320 * 16);
}
BENCHMARK(BM_DrawTextLine);

void BM_CopyLinePixels(benchmark::State& state)
{
    std::vector<uint8_t> source(320 * 16, 1);
    std::vector<uint8_t> target(320 * 16);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * 320 * 16);
}
BENCHMARK(BM_CopyLinePixels);

} // namespace

BENCHMARK_MAIN();
