// Drawing a full-screen sheet onto the board, opaque, with transparency, blended and
// turned, against a plain copy of the same number of 16-bit pixels.

#include "graphics/AuroraBoard.h"
#include "graphics/AuroraSheet.h"
#include "graphics/RowPainter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace tarnwell;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int64_t kPixels = int64_t{kWidth} * kHeight;

// A sheet with a few hundred colours in irregular patches and about a
// quarter of index 0, like a character or a picture with holes.
TAuroraSheet MakeSheet()
{
    TAuroraSheet sheet;
    sheet.SetSize(kWidth, kHeight);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            sheet.ScanLine(y)[x] = random() % 4 == 0 ? 0 : static_cast<uint8_t>((x / 5 + y / 3) * 7 + random() % 3);
    for (int i = 0; i < 256; ++i)
        sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i));
    sheet.UpdateColorTable();
    return sheet;
}

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_CopyPixels(benchmark::State& state)
{
    std::vector<uint16_t> from(kPixels, 0x1234), to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPixels * sizeof(uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void DrawWith(benchmark::State& state, bool transparent, int opacity)
{
    TAuroraBoard board(kWidth, kHeight);
    TAuroraSheet sheet = MakeSheet();
    sheet.Transparent = transparent;
    sheet.Opacity = opacity;
    // TARNWELL_PORTABLE_DRAW=1 measures the one-by-one path.
    state.SetLabel(TRowPainter::PathName(TRowPainter::ChosenPath()));
    for (auto _ : state) {
        board.Draw(0, 0, sheet, sheet.BoundsRect());
        benchmark::DoNotOptimize(board.ScanLine(0));
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_DrawOpaque(benchmark::State& state)
{
    DrawWith(state, false, 255);
}
void BM_DrawTransparent(benchmark::State& state)
{
    DrawWith(state, true, 255);
}
void BM_DrawBlended(benchmark::State& state)
{
    DrawWith(state, true, 128);
}

void BM_DrawRotate(benchmark::State& state)
{
    TAuroraBoard board(kWidth, kHeight);
    TAuroraSheet sheet = MakeSheet();
    sheet.Transparent = true;
    uint8_t angle = 0;
    for (auto _ : state) {
        board.DrawRotate(kWidth / 2, kHeight / 2, sheet, sheet.BoundsRect(), kWidth / 2, kHeight / 2, angle, 1.0);
        angle = static_cast<uint8_t>(angle + 5);
        benchmark::DoNotOptimize(board.ScanLine(0));
        benchmark::ClobberMemory();
    }
    // Counted as the sheet's pixels; the turned box visits up to twice as many.
    Report(state);
}

BENCHMARK(BM_CopyPixels);
BENCHMARK(BM_DrawOpaque);
BENCHMARK(BM_DrawTransparent);
BENCHMARK(BM_DrawBlended);
BENCHMARK(BM_DrawRotate);

} // namespace

BENCHMARK_MAIN();
