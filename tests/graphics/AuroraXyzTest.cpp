/*
 * Checks reading and writing of XYZ pictures against files built in memory. PlainXyzData makes the
 * uncompressed payload, a 768-byte palette followed by one byte per pixel, which the tests
 * compress, wrap in a header with BuildXyz and pass to Load. Palette and pixels follow simple
 * formulas, so the value expected at a position can be worked out. The failure tests damage the
 * magic, the header length, the zlib stream or the size.
 */
#include "graphics/AuroraXyz.h"

#include "ExpectError.h"
#include "PictureFixtures.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using namespace fixtures;

TBytes PlainXyzData(int width, int height)
{
    TBytes plain;
    for (int i = 0; i < 256; ++i)
        plain.insert(plain.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(~i)});
    // Pixels run row by row without padding and wrap at a byte: i = 36 gives 253, i = 37 gives
    // 260, stored as 4.
    for (int i = 0; i < width * height; ++i)
        plain.push_back(static_cast<uint8_t>(i * 7 + 1));
    return plain;
}

TAuroraXyz Load(const TBytes& file)
{
    TAuroraXyz xyz;
    xyz.LoadFromStream(file);
    return xyz;
}

TEST(AuroraXyz, ReadsPaletteAndRows)
{
    const auto xyz = Load(BuildXyz(3, 2, Compress(PlainXyzData(3, 2))));
    ASSERT_EQ(xyz.Width(), 3);
    ASSERT_EQ(xyz.Height(), 2);
    EXPECT_EQ(xyz.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(xyz.Palette[5], (TPaletteEntry{5, 2, 250, 0}));
    EXPECT_EQ(xyz.ScanLine(0)[0], 1);
    EXPECT_EQ(xyz.ScanLine(1)[2], 5 * 7 + 1);
}

TEST(AuroraXyz, WriterRoundTrips)
{
    const auto original = Load(BuildXyz(17, 5, Compress(PlainXyzData(17, 5))));
    TBytes bytes;
    original.SaveToStream(bytes);
    EXPECT_EQ(TBytes(bytes.begin(), bytes.begin() + 8), (TBytes{'X', 'Y', 'Z', '1', 17, 0, 5, 0}));
    EXPECT_EQ(Load(bytes), original);
}

TEST(AuroraXyz, AShortStreamLeavesTheMissingPixelsZero)
{
    TBytes plain = PlainXyzData(4, 4);
    // Keeps the palette and six pixels: all of row 0 and the first two of row 1, so row 1, column
    // 1 is the last one present.
    plain.resize(768 + 6);
    const auto xyz = Load(BuildXyz(4, 4, Compress(plain)));
    EXPECT_EQ(xyz.ScanLine(1)[1], 5 * 7 + 1);
    EXPECT_EQ(xyz.ScanLine(1)[2], 0);
    EXPECT_EQ(xyz.ScanLine(3)[3], 0);

    // Even the palette may be cut short.
    const auto bare = Load(BuildXyz(2, 2, Compress(TBytes(300, 9))));
    // 300 bytes make 100 whole entries, 0 to 99, and entry 100 keeps its default.
    EXPECT_EQ(bare.Palette[99], (TPaletteEntry{9, 9, 9, 0}));
    EXPECT_EQ(bare.Palette[100], TPaletteEntry{});
}

TEST(AuroraXyz, BadFilesRaiseTheirErrors)
{
    TBytes wrongMagic = BuildXyz(1, 1, Compress(PlainXyzData(1, 1)));
    wrongMagic[3] = '2';
    TBytes truncatedStream = Compress(PlainXyzData(8, 8));
    truncatedStream.resize(truncatedStream.size() / 2);

    EXPECT_ERROR(EInvalidGraphic, "Invalid XYZ Image", Load(wrongMagic));
    // Six bytes end before the height. The braces sit inside Load's parentheses because the macro
    // would otherwise split at their commas.
    EXPECT_ERROR(EInvalidGraphic, "Invalid XYZ Image", Load({'X', 'Y', 'Z', '1', 1, 0}));
    EXPECT_ERROR(EGameError, "Zlib Error", Load(BuildXyz(2, 2, {1, 2, 3, 4, 5})));
    EXPECT_ERROR(EGameError, "Zlib Error", Load(BuildXyz(8, 8, truncatedStream)));
    // More data than the picture holds does not fit the finishing inflate.
    EXPECT_ERROR(EGameError, "Zlib Error", Load(BuildXyz(2, 2, Compress(PlainXyzData(3, 3)))));
    // A tiny stream cannot honestly fill 65535 x 65535 pixels.
    EXPECT_ERROR(EInvalidGraphic, "XYZ Image too large", Load(BuildXyz(65535, 65535, Compress({0}))));
}

TEST(AuroraXyz, WriterRefusesWhatTheFormatCannotHold)
{
    TAuroraXyz truecolour;
    truecolour.SetSize(1, 1, TPixelFormat::pf24bit);
    TBytes out;
    EXPECT_ERROR(EInvalidGraphic, "XYZ Image must have 8 bits per pixel", truecolour.SaveToStream(out));
}

} // namespace
} // namespace tarnwell
