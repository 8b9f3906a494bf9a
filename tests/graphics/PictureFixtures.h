/*
 * Builds PNG, BMP and XYZ files as byte vectors. The Put helpers append integers in the byte order
 * each format wants, Compress makes the zlib streams, and one Build function per format joins the
 * pieces in file order. Sizes, offsets and checksums are worked out here, but pixel data is taken
 * as given, so a test can pass in rows that do not fit the stated dimensions.
 */
#pragma once

// Picture files built byte by byte in memory, so that every reader test can
// say exactly which bytes it feeds in.

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace tarnwell::fixtures {

using TBytes = std::vector<uint8_t>;

inline void PutU16LE(TBytes& out, uint32_t v)
{
    // The casts drop everything above the low 16 bits.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32LE(TBytes& out, uint32_t v)
{
    // Low half first: 0x12345678 is stored as 78 56 34 12.
    PutU16LE(out, v & 0xFFFF);
    PutU16LE(out, v >> 16);
}

inline void PutU32BE(TBytes& out, uint32_t v)
{
    // Highest byte first, as PNG stores its integers: 0x12345678 becomes 12 34 56 78.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

inline TBytes Compress(const TBytes& plain, int level = Z_DEFAULT_COMPRESSION)
{
    // The bound is only an upper limit for the buffer. compress2 replaces size with the length it
    // really wrote, and the resize below cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    TBytes packed(size);
    compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()), level);
    packed.resize(size);
    return packed;
}

// ---- PNG ----

inline void PngChunk(TBytes& out, const std::string& type, const TBytes& data)
{
    // The length counts the data alone, without type or checksum.
    PutU32BE(out, static_cast<uint32_t>(data.size()));
    TBytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The checksum covers type and data but not the length, which is why both are first gathered
    // in body.
    PutU32BE(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

inline TBytes PngSignature()
{
    return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
}

inline TBytes PngHeaderData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t interlace = 0)
{
    TBytes data;
    PutU32BE(data, width);
    PutU32BE(data, height);
    // The two zeros are the compression and filter methods, the only values PNG defines for them.
    data.insert(data.end(), {depth, colorType, 0, 0, interlace});
    return data;
}

// The filtered rows (each with its filter byte) joined, as the image data
// carries them before compression.
inline TBytes JoinRows(const std::vector<TBytes>& rows)
{
    TBytes all;
    for (const auto& row : rows)
        all.insert(all.end(), row.begin(), row.end());
    return all;
}

struct TPngLayout {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint8_t ColorType = 3;
    TBytes Palette{};                                          // PLTE data; none when empty
    TBytes ImageData{};                                        // the zlib stream of all rows
    // Must not add up to more than ImageData holds: BuildPng takes the pieces by iterator without
    // a bounds check.
    std::vector<size_t> Splits{};                              // IDAT sizes; the last takes the rest
    std::vector<std::pair<std::string, TBytes>> ExtraChunks{}; // before the first IDAT
};

inline TBytes BuildPng(const TPngLayout& layout)
{
    TBytes out = PngSignature();
    PngChunk(out, "IHDR", PngHeaderData(layout.Width, layout.Height, 8, layout.ColorType));
    if (!layout.Palette.empty())
        PngChunk(out, "PLTE", layout.Palette);
    for (const auto& [type, data] : layout.ExtraChunks)
        PngChunk(out, type, data);
    size_t at = 0;
    for (size_t size : layout.Splits) {
        PngChunk(out, "IDAT", TBytes(layout.ImageData.begin() + at, layout.ImageData.begin() + at + size));
        at += size;
    }
    // Written in every case: 20 bytes with Splits {10, 5} give chunks of 10, 5 and 5, no Splits
    // give one chunk, and Splits that use up the data leave an empty chunk here.
    PngChunk(out, "IDAT", TBytes(layout.ImageData.begin() + at, layout.ImageData.end()));
    PngChunk(out, "IEND", {});
    return out;
}

// ---- BMP ----

struct TBmpLayout {
    int Width = 0;
    int Height = 0; // negative: top-down
    int Bits = 8;
    uint32_t Compression = 0;
    std::vector<uint32_t> Palette{}; // 0x00RRGGBB entries
    std::vector<uint32_t> Masks{};   // bit fields after the info header
    TBytes Pixels{};                 // exactly as stored in the file
    uint32_t HeaderBytes = 40;       // 12 for the old core header
};

inline TBytes BuildBmp(const TBmpLayout& layout)
{
    const bool core = layout.HeaderBytes == 12;
    const uint32_t entryBytes = core ? 3 : 4;
    // Pixels start after the 14-byte file header, the info header, the masks and the palette. With
    // a 40-byte header and one palette entry that is 14 + 40 + 4 = 58.
    const uint32_t offset = 14 + layout.HeaderBytes + static_cast<uint32_t>(layout.Masks.size()) * 4 +
                            static_cast<uint32_t>(layout.Palette.size()) * entryBytes;
    TBytes out = {'B', 'M'};
    PutU32LE(out, offset + static_cast<uint32_t>(layout.Pixels.size()));
    PutU32LE(out, 0);
    PutU32LE(out, offset);
    PutU32LE(out, layout.HeaderBytes);
    if (core) {
        // The core header has only 16 bits for each dimension.
        PutU16LE(out, static_cast<uint32_t>(layout.Width));
        PutU16LE(out, static_cast<uint32_t>(layout.Height));
        PutU16LE(out, 1);
        PutU16LE(out, static_cast<uint32_t>(layout.Bits));
    } else {
        PutU32LE(out, static_cast<uint32_t>(layout.Width));
        // A negative height keeps its two's complement bits, so -2 is stored as 0xFFFFFFFE.
        PutU32LE(out, static_cast<uint32_t>(layout.Height));
        PutU16LE(out, 1);
        PutU16LE(out, static_cast<uint32_t>(layout.Bits));
        PutU32LE(out, layout.Compression);
        PutU32LE(out, static_cast<uint32_t>(layout.Pixels.size()));
        PutU32LE(out, 2835);
        PutU32LE(out, 2835);
        // The entry count lets a palette be shorter than the bit depth allows.
        PutU32LE(out, static_cast<uint32_t>(layout.Palette.size()));
        PutU32LE(out, 0);
        // The fields above fill exactly 54 bytes, so this changes nothing for a 40-byte header and
        // pads a longer one with zeros up to its stated size.
        out.resize(14 + layout.HeaderBytes, 0);
    }
    for (uint32_t mask : layout.Masks)
        PutU32LE(out, mask);
    for (uint32_t rgb : layout.Palette) {
        // Stored blue, green, red: 0x010203 becomes 03 02 01, followed by a zero byte except under
        // the core header.
        out.insert(out.end(),
                   {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16)});
        if (!core)
            out.push_back(0);
    }
    out.insert(out.end(), layout.Pixels.begin(), layout.Pixels.end());
    return out;
}

// ---- XYZ ----

inline TBytes BuildXyz(uint16_t width, uint16_t height, const TBytes& stream)
{
    // The stream is appended as it is; the caller compresses palette and pixel indices together.
    TBytes out = {'X', 'Y', 'Z', '1'};
    PutU16LE(out, width);
    PutU16LE(out, height);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

} // namespace tarnwell::fixtures
