/*
 * Builds small BMP files in memory, loads them and compares the result with rows worked out by
 * hand. BuildBmp turns a layout into file bytes, Load decodes them, and Row copies out one line,
 * counted from the top although the files mostly store the bottom row first. Damaged layouts must
 * raise a given message instead.
 */
#include "graphics/AuroraBmp.h"

#include "ExpectError.h"
#include "PictureFixtures.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using namespace fixtures;

TAuroraBmp Load(const TBytes& file)
{
    TAuroraBmp bmp;
    bmp.LoadFromStream(file);
    return bmp;
}

// RowBytes leaves out the file's padding, so a row of width 3 compares as 3 bytes.
TBytes Row(const TPicture& picture, int y)
{
    return TBytes(picture.ScanLine(y), picture.ScanLine(y) + picture.RowBytes());
}

TEST(AuroraBmp, PaletteBitmapsOfEveryDepthBecome8Bit)
{
    struct TCase {
        int Bits;
        TBytes Stored; // two rows, bottom row first, each padded to 4 bytes
        TBytes Top, Bottom;
    };
    const TCase cases[] = {
        {8, {4, 5, 6, 0, 1, 2, 3, 0}, {1, 2, 3}, {4, 5, 6}},
        {4, {0x45, 0x60, 0, 0, 0x12, 0x30, 0, 0}, {1, 2, 3}, {4, 5, 6}},
        {1, {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}, {1, 0, 1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bits);
        // The leftmost pixel sits in the highest bits: 0x45 0x60 unpacks to 4, 5, 6 with the last
        // nibble ignored, and 0b01000000 to 0, 1, 0.
        const auto bmp = Load(BuildBmp({3, 2, c.Bits, 0, {0x102030, 0x405060, 0x708090}, {}, c.Stored}));
        EXPECT_EQ(bmp.PixelFormat(), TPixelFormat::pf8bit);
        EXPECT_EQ(Row(bmp, 0), c.Top);
        EXPECT_EQ(Row(bmp, 1), c.Bottom);
        EXPECT_EQ(bmp.Palette[1], (TPaletteEntry{0x40, 0x50, 0x60, 0}));
        // Only three colours are supplied; entries past them must be zero.
        EXPECT_EQ(bmp.Palette[3], TPaletteEntry{});
    }
}

TEST(AuroraBmp, TopDownAndCoreHeaderBitmaps)
{
    // A negative height makes the first stored row the top one.
    const auto topDown = Load(BuildBmp({2, -2, 8, 0, {0x010203}, {}, {1, 2, 0, 0, 3, 4}}));
    EXPECT_EQ(Row(topDown, 0), (TBytes{1, 2}));
    EXPECT_EQ(Row(topDown, 1), (TBytes{3, 4}));

    // The trailing 12 selects the old core header, whose palette entries take three bytes; a wrong
    // step would shift entry 255 and the pixels.
    TBmpLayout core{2, 1, 8, 0, std::vector<uint32_t>(256, 0x0A0B0C), {}, {7, 8}, 12};
    const auto old = Load(BuildBmp(core));
    EXPECT_EQ(Row(old, 0), (TBytes{7, 8}));
    EXPECT_EQ(old.Palette[255], (TPaletteEntry{0x0A, 0x0B, 0x0C, 0}));
}

TEST(AuroraBmp, DeepBitmapsBecomeTruecolourInRedGreenBlueOrder)
{
    struct TCase {
        const char* Name;
        int Bits;
        uint32_t Compression;
        std::vector<uint32_t> Masks;
        TBytes Stored;
    };
    // One pixel of red 255, green 0x80-ish, blue 0 in each layout.
    const TCase cases[] = {
        {"24-bit", 24, 0, {}, {0x00, 0x80, 0xFF, 0}},
        {"32-bit", 32, 0, {}, {0x00, 0x80, 0xFF, 0x00}},
        {"16-bit 5-5-5", 16, 0, {}, {0x00, 0x7E, 0, 0}}, // 0 11111 10000 00000
        {"16-bit 5-6-5 fields", 16, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xFC, 0, 0}},
        {"32-bit fields", 32, 3, {0x0000FF00, 0x00FF0000, 0xFF000000}, {0x00, 0xFF, 0x80, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto bmp = Load(BuildBmp({1, 1, c.Bits, c.Compression, {}, c.Masks, c.Stored}));
        ASSERT_EQ(bmp.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(bmp.ScanLine(0)[0], 255);
        // The tolerance covers different ways to widen the channel: 16 of 31 becomes 128 by
        // shifting but about 131 by scaling.
        EXPECT_NEAR(bmp.ScanLine(0)[1], 0x80, 4);
        EXPECT_EQ(bmp.ScanLine(0)[2], 0);
    }
}

TEST(AuroraBmp, RunLengthCodesFillRowsBottomUp)
{
    // RLE8: a run, an absolute run (odd, so padded), end of line, a delta,
    // a run clipped at the right edge, end of bitmap.
    const TBytes rle8 = {3, 9, 0, 3, 1, 2, 3, 0, 0, 0, //
                         0, 2, 1, 1, 9, 7, 0, 1};
    // The delta goes one right and one up from the start of row 1, so that row stays zero. The run
    // of nine then fits five pixels in row 0 and drops four.
    const auto eight = Load(BuildBmp({6, 3, 8, 1, {0x111111}, {}, rle8}));
    EXPECT_EQ(Row(eight, 2), (TBytes{9, 9, 9, 1, 2, 3}));
    EXPECT_EQ(Row(eight, 1), (TBytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Row(eight, 0), (TBytes{0, 7, 7, 7, 7, 7}));

    // RLE4: a run alternates its two nibbles; an absolute run of 3 nibbles
    // takes 2 bytes, already even.
    const TBytes rle4 = {5, 0x12, 0, 3, 0x34, 0x50, 0, 0, 2, 0xAB};
    // This stream has no end-of-bitmap code; it must still load, with the unreached pixels left at
    // 0.
    const auto four = Load(BuildBmp({8, 2, 4, 2, {0x111111}, {}, rle4}));
    EXPECT_EQ(Row(four, 1), (TBytes{1, 2, 1, 2, 1, 3, 4, 5}));
    EXPECT_EQ(Row(four, 0), (TBytes{0xA, 0xB, 0, 0, 0, 0, 0, 0}));
}

TEST(AuroraBmp, DamagedFilesRaiseTheirErrors)
{
    const TBmpLayout good{4, 4, 8, 0, {0x112233}, {}, TBytes(16, 1)};
    TBytes wrongMagic = BuildBmp(good);
    wrongMagic[1] = 'A';
    const TBytes whole = BuildBmp(good);
    TBmpLayout tooLarge = good;
    tooLarge.Width = 20000;
    TBmpLayout manyRuns = good;
    manyRuns.Width = manyRuns.Height = 16000;
    manyRuns.Compression = 1;
    // These bytes are just an end-of-bitmap code, while 16000 x 16000 pixels at 8 bits take 256
    // million bytes.
    manyRuns.Pixels = {0, 1};

    struct TCase {
        const char* Name;
        TBytes File;
        const char* Message;
    };
    // The order of checks matters: the JPEG case holds 16 bytes where 4 x 4 at 24 bits needs 48,
    // yet it must be reported as unsupported, not as invalid for missing pixels.
    const TCase cases[] = {
        {"magic", wrongMagic, "Invalid BMP Image"},
        {"empty", {}, "Invalid BMP Image"},
        {"pixels cut short", TBytes(whole.begin(), whole.end() - 5), "Invalid BMP Image"},
        {"header cut short", TBytes(whole.begin(), whole.begin() + 30), "Invalid BMP Image"},
        {"negative width", BuildBmp({-4, 4, 8, 0, {}, {}, TBytes(16, 1)}), "Invalid BMP Image"},
        {"2-bit", BuildBmp({4, 4, 2, 0, {}, {}, TBytes(16, 1)}), "Unsupported BMP Image"},
        {"JPEG inside", BuildBmp({4, 4, 24, 4, {}, {}, TBytes(16, 1)}), "Unsupported BMP Image"},
        {"RLE8 at 4 bits", BuildBmp({4, 4, 4, 1, {}, {}, TBytes(16, 1)}), "Unsupported BMP Image"},
        {"odd header size", BuildBmp({4, 4, 8, 0, {}, {}, TBytes(16, 1), 20}), "Unsupported BMP Image"},
        {"side too large", BuildBmp(tooLarge), "BMP Image too large"},
        {"runs cannot fill it", BuildBmp(manyRuns), "BMP Image too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_ERROR(EInvalidGraphic, c.Message, Load(c.File));
    }
}

TEST(AuroraBmp, TheLastRowMayLackItsPadding)
{
    // Two padded rows would take 8 bytes and 7 are stored; the top row comes last in the file, so
    // it is the short one.
    const auto bmp = Load(BuildBmp({3, 2, 8, 0, {0x010101}, {}, {4, 5, 6, 0, 1, 2, 3}}));
    EXPECT_EQ(Row(bmp, 0), (TBytes{1, 2, 3}));
}

} // namespace
} // namespace tarnwell
