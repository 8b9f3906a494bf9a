#include "graphics/AuroraXyz.h"

#include "core/Errors.h"
#include "graphics/ByteCursor.h"
#include "graphics/ZlibStream.h"

#include <algorithm>

namespace tarnwell {

namespace {

constexpr uint8_t kMagic[4] = {'X', 'Y', 'Z', '1'};
constexpr size_t kPaletteBytes = 768;
constexpr int kMaxSide = 65535;

[[noreturn]] void ZlibError()
{
    throw EGameError("Zlib Error");
}

void PutU16LE(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

void TAuroraXyz::LoadFromStream(std::span<const uint8_t> stream)
{
    TByteCursor in(stream, "Invalid XYZ Image");
    const auto magic = in.Take(4);
    if (!std::equal(magic.begin(), magic.end(), kMagic))
        throw EInvalidGraphic("Invalid XYZ Image");
    const int width = in.U16LE();
    const int height = in.U16LE();
    const auto compressed = in.Take(in.Remaining());
    RequireJustifiedSize("XYZ", width, height, 1, compressed.size());
    SetSize(width, height, TPixelFormat::pf8bit);

    // One inflate with the finishing flush over palette and pixels, as if into
    // a single buffer; the pixels go straight into the picture since XYZ rows
    // are laid out exactly like its rows. Only a negative result is an error.
    TInflater inflater;
    inflater.SetInput(compressed);
    uint8_t palette[kPaletteBytes] = {};
    size_t produced = 0;
    // With the finishing flush zlib reports an unfinished stream as Z_BUF_ERROR;
    // only when the palette part is full does that mean "carry on".
    int result = inflater.Inflate(palette, Z_FINISH, produced);
    if (result == Z_BUF_ERROR && produced == kPaletteBytes)
        result = inflater.Inflate(Pixels(), Z_FINISH, produced);
    if (result < 0)
        ZlibError();

    for (size_t i = 0; i < Palette.size(); ++i)
        Palette[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 0};
}

void TAuroraXyz::SaveToStream(std::vector<uint8_t>& stream) const
{
    if (PixelFormat() != TPixelFormat::pf8bit)
        throw EInvalidGraphic("XYZ Image must have 8 bits per pixel");
    if (Width() > kMaxSide || Height() > kMaxSide)
        throw EInvalidGraphic("XYZ Image too large");

    std::vector<uint8_t> plain;
    plain.reserve(kPaletteBytes + Pixels().size());
    for (const auto& entry : Palette)
        plain.insert(plain.end(), {entry.Red, entry.Green, entry.Blue});
    plain.insert(plain.end(), Pixels().begin(), Pixels().end());

    TDeflater deflater;
    deflater.SetInput(plain);
    std::vector<uint8_t> packed(deflater.Bound(plain.size()));
    size_t produced = 0;
    if (deflater.Deflate(packed, Z_FINISH, produced) != Z_STREAM_END)
        ZlibError();

    stream.insert(stream.end(), std::begin(kMagic), std::end(kMagic));
    PutU16LE(stream, Width());
    PutU16LE(stream, Height());
    stream.insert(stream.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(produced));
}

} // namespace tarnwell
