// Decoding 8-bit palette PNG pictures of the sizes games use (a chipset of
// 480 x 256, a full-screen picture of 640 x 480) with our reader and with
// libpng, the same bytes in the same run.

#include "graphics/AuroraPng.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace tarnwell;

// Something like game art: 16 x 16 tiles of a few patterns in shifting
// colours, soft gradients, outlines and a sprinkle of noise, so the
// compressed data is neither trivial nor random.
std::vector<uint8_t> MakePng(int width, int height)
{
    TAuroraPng picture;
    picture.SetSize(width, height, TPixelFormat::pf8bit);
    for (int i = 0; i < 256; ++i)
        picture.Palette[i] = {static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i),
                              0};
    std::mt19937 random(12345);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int tile = (x / 16 + 7 * (y / 16)) % 5;
            const int tx = x % 16, ty = y % 16;
            int value;
            switch (tile) {
            case 0: value = 16 + (tx + ty) / 2; break;                                     // gradient
            case 1: value = (tx == 0 || ty == 0) ? 1 : 40 + ((tx ^ ty) & 3); break;        // bricks
            case 2: value = 80 + static_cast<int>(8 * std::sin((x + 2 * y) / 5.0)); break; // water
            case 3: value = (tx - 8) * (tx - 8) + (ty - 8) * (ty - 8) < 36 ? 120 + tx / 4 : 0; break;
            default: value = 160 + static_cast<int>(random() % 6); break; // grass
            }
            row[x] = static_cast<uint8_t>(value);
        }
    }
    std::vector<uint8_t> bytes;
    picture.SaveToStream(bytes);
    return bytes;
}

void BM_AuroraPng(benchmark::State& state)
{
    const auto bytes = MakePng(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        TAuroraPng png;
        png.LoadFromStream(bytes);
        benchmark::DoNotOptimize(png.ScanLine(0));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

struct TMemoryReader {
    const std::vector<uint8_t>* Bytes;
    size_t At = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t size)
{
    auto* reader = static_cast<TMemoryReader*>(png_get_io_ptr(png));
    if (reader->At + size > reader->Bytes->size())
        png_error(png, "read past the end");
    std::memcpy(out, reader->Bytes->data() + reader->At, size);
    reader->At += size;
}

// libpng into the same kind of buffer: one row of palette indices per line,
// the palette fetched too.
void DecodeWithLibpng(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng failed");
    }
    TMemoryReader reader{&bytes};
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    pixels.resize(static_cast<size_t>(width) * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * width;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void BM_Libpng(benchmark::State& state)
{
    const auto bytes = MakePng(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    for (auto _ : state) {
        DecodeWithLibpng(bytes, pixels, rows);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1));
}

BENCHMARK(BM_AuroraPng)->Args({480, 256})->Args({640, 480});
BENCHMARK(BM_Libpng)->Args({480, 256})->Args({640, 480});

} // namespace

BENCHMARK_MAIN();
