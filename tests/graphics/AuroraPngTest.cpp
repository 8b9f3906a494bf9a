/*
 * Builds PNG files in memory, loads them with TAuroraPng and compares the decoded bytes, or the
 * error message, with what was put in. Raw rows pass through the row filters in FilteredImage,
 * then through Compress, and are wrapped in chunks either by BuildPng from a layout or by hand
 * with PngChunk where the chunk order matters. Load decodes the result and ExpectRows compares it
 * with the raw rows. The last tests go the other way: they save pictures, read them back and walk
 * the written chunks.
 */
#include "graphics/AuroraPng.h"

#include "ExpectError.h"
#include "PictureFixtures.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace tarnwell {
namespace {

using namespace fixtures;

// The encoder side of the PNG filters, written out independently of the reader.
uint8_t PaethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // The order of the comparisons settles ties: left first, then above, then upper left. With a =
    // 30, b = 60, c = 50, p is 40 and the distances are 10, 20 and 10, so the left value 30 wins
    // over the equally near upper left.
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

TBytes FilterRow(uint8_t filter, const TBytes& row, const TBytes& above, int bpp)
{
    // A filtered row is one byte longer than the raw one, as it begins with its filter type.
    TBytes out = {filter};
    for (size_t i = 0; i < row.size(); ++i) {
        // The left neighbour is bpp bytes back, so a truecolour byte is predicted from the same
        // channel of the previous pixel. The first pixel has no left neighbour and uses 0.
        const int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
        const int b = above[i];
        const int c = i >= static_cast<size_t>(bpp) ? above[i - bpp] : 0;
        int predictor = 0;
        switch (filter) {
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        // The sum is taken as int, so it does not wrap at 256 before halving: 200 and 201 give
        // 200.
        case 3: predictor = (a + b) / 2; break;
        case 4: predictor = PaethPredictor(a, b, c); break;
        default: break;
        }
        // The difference wraps modulo 256, and the reader's addition wraps back: a byte of 5 with
        // predictor 10 is stored as 251, and 251 + 10 gives 5 again.
        out.push_back(static_cast<uint8_t>(row[i] - predictor));
    }
    return out;
}

TBytes GreyPalette(int entries)
{
    TBytes palette;
    // Entry i is {i, 255 - i, 7}, so entry 2 is {2, 253, 7}. The channels differ within nearly
    // every entry, and the count must not exceed 256 for the values to fit a byte.
    for (int i = 0; i < entries; ++i)
        palette.insert(palette.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7});
    return palette;
}

// Rows of a picture whose neighbouring bytes differ irregularly, so every
// predictor sees left, above and upper-left values of all orders.
std::vector<TBytes> SampleRows(size_t rowBytes, int rows, unsigned seed)
{
    // The seed is passed in and the generator's sequence is fixed by the standard, so a failing
    // row is the same on every run.
    std::mt19937 random(seed);
    std::vector<TBytes> out(rows, TBytes(rowBytes));
    for (auto& row : out)
        for (auto& byte : row)
            byte = static_cast<uint8_t>(random());
    return out;
}

TAuroraPng Load(const TBytes& file)
{
    TAuroraPng png;
    png.LoadFromStream(file);
    return png;
}

void ExpectRows(const TPicture& picture, const std::vector<TBytes>& rows)
{
    // The assertion stops this helper before the loop could ask for scan lines the picture does
    // not have.
    ASSERT_EQ(picture.Height(), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        // The row is cut to the picture's own RowBytes, so a wrong width also shows up as unequal
        // vectors.
        const TBytes actual(picture.ScanLine(static_cast<int>(y)),
                            picture.ScanLine(static_cast<int>(y)) + picture.RowBytes());
        EXPECT_EQ(actual, rows[y]) << "row " << y;
    }
}

TBytes FilteredImage(const std::vector<TBytes>& rows, const std::vector<uint8_t>& filters, int bpp)
{
    std::vector<TBytes> filtered;
    // The row above the first counts as all zero, as the PNG filters require.
    TBytes above(rows[0].size(), 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        // The filter list repeats when it is shorter than the picture, so {0} applies filter 0 to
        // every row and {0, 1, 2, 3, 4} starts again at row 5.
        filtered.push_back(FilterRow(filters[y % filters.size()], rows[y], above, bpp));
        // Prediction works on the raw row, not the filtered one, because the reader has already
        // restored the row above when it decodes the next.
        above = rows[y];
    }
    return JoinRows(filtered);
}

TEST(AuroraPng, EveryFilterTypeDecodesForPaletteAndTruecolour)
{
    for (const int bpp : {1, 3}) {
        SCOPED_TRACE(bpp);
        const auto rows = SampleRows(7 * bpp, 10, 42u + bpp);
        // Each filter twice, and a first row with every filter, since the row
        // above the first is all zero.
        for (uint8_t first = 0; first <= 4; ++first) {
            // The layout's leading fields are width, height, colour type, palette and image data.
            // Colour type 3 is palette with one byte per pixel, and 2 is truecolour with three.
            TPngLayout layout{7, 10, static_cast<uint8_t>(bpp == 1 ? 3 : 2), GreyPalette(256)};
            // Ten filters for ten rows, so nothing repeats: only row 0 varies with the outer loop,
            // and the rest run up through the types and down again.
            layout.ImageData = Compress(FilteredImage(rows, {first, 0, 1, 2, 3, 4, 4, 3, 2, 1}, bpp));
            const auto png = Load(BuildPng(layout));
            EXPECT_EQ(png.PixelFormat(), bpp == 1 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit);
            ExpectRows(png, rows);
        }
    }
}

TEST(AuroraPng, PaethBreaksTiesLeftThenAboveThenUpperLeft)
{
    struct TCase {
        uint8_t UpperLeft, Above, Left, Expected;
    };
    // For each case the second pixel of row 1 is 100 over its predictor.
    const TCase cases[] = {
        {50, 60, 30, 30}, // left and upper left equally near: left
        {50, 30, 60, 30}, // above and upper left equally near: above
        {50, 40, 60, 50}, // upper left nearest
        {10, 20, 30, 30}, // left nearest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.UpperLeft) << " " << int(c.Above) << " " << int(c.Left));
        const TBytes row0 = {0, c.UpperLeft, c.Above};
        // The first pixel of the row has only the byte above it, so its predictor is UpperLeft,
        // and storing Left - UpperLeft makes it decode to Left. In the first case 30 - 50 is
        // stored as 236, and 236 + 50 wraps to 30.
        const TBytes row1 = {4, static_cast<uint8_t>(c.Left - c.UpperLeft), 100};
        TPngLayout layout{2, 2, 3, GreyPalette(256), Compress(JoinRows({row0, row1}))};
        const auto png = Load(BuildPng(layout));
        EXPECT_EQ(png.ScanLine(1)[0], c.Left);
        // In the first case the predictor is the left value 30, so the stored 100 decodes to 130.
        EXPECT_EQ(png.ScanLine(1)[1], static_cast<uint8_t>(100 + c.Expected));
    }
}

TEST(AuroraPng, AverageOfTheFirstPixelTakesHalfTheByteAbove)
{
    const TBytes row0 = {0, 10, 21, 33, 200, 201, 202};
    const TBytes row1 = {3, 1, 1, 1, 1, 1, 1};
    TPngLayout layout{2, 2, 2, {}, Compress(JoinRows({row0, row1}))};
    const auto png = Load(BuildPng(layout));
    // The halves round down, so 21 above gives 10. The second pixel averages the decoded left
    // byte, not the stored one: its first channel is (6 + 200) / 2 = 103, plus 1 is 104.
    const TBytes expected = {1 + 5, 1 + 10, 1 + 16, 1 + (6 + 200) / 2, 1 + (11 + 201) / 2, 1 + (17 + 202) / 2};
    EXPECT_EQ(TBytes(png.ScanLine(1), png.ScanLine(1) + 6), expected);
}

TEST(AuroraPng, AnUnknownFilterTypeLeavesTheRowAsStored)
{
    // The row's filter byte is 9, outside the defined 0 to 4. It is still consumed as the filter
    // byte, and the three bytes after it are the pixels.
    TPngLayout layout{3, 1, 3, GreyPalette(256), Compress({9, 5, 6, 7})};
    const auto png = Load(BuildPng(layout));
    EXPECT_EQ(TBytes(png.ScanLine(0), png.ScanLine(0) + 3), (TBytes{5, 6, 7}));
}

TEST(AuroraPng, ImageDataSplitOverManyChunksReadsTheSame)
{
    const auto rows = SampleRows(13, 9, 7);
    const TBytes stream = Compress(FilteredImage(rows, {0, 1, 2, 3, 4}, 1));
    // The random pixels reach beyond the 16 palette entries, so this also shows that the reader
    // keeps such indices unchanged.
    TPngLayout layout{13, 9, 3, GreyPalette(16), stream};
    const auto whole = Load(BuildPng(layout));
    ExpectRows(whole, rows);

    // One byte per chunk, and uneven pieces that end inside rows.
    layout.Splits.assign(stream.size() - 1, 1);
    EXPECT_EQ(Load(BuildPng(layout)), whole);
    layout.Splits = {3, 17, 1, 40};
    EXPECT_EQ(Load(BuildPng(layout)), whole);
}

TEST(AuroraPng, ChunksBetweenImageDataAtARowBoundaryAreSkipped)
{
    // A stored (level 0) stream maps input bytes to output bytes one to one:
    // 2 bytes of zlib header and 5 of block header, then the rows.
    const auto rows = SampleRows(4, 2, 3);
    const TBytes stream = Compress(FilteredImage(rows, {0}, 1), 0);
    TBytes file = PngSignature();
    PngChunk(file, "IHDR", PngHeaderData(4, 2, 8, 3));
    // Each filtered row is 5 bytes, a filter byte and 4 pixels, so this chunk ends exactly after
    // row 0 and the text chunk falls between two rows.
    PngChunk(file, "IDAT", TBytes(stream.begin(), stream.begin() + 7 + 5));
    PngChunk(file, "tEXt", {'a', 0, 'b'});
    PngChunk(file, "IDAT", TBytes(stream.begin() + 7 + 5, stream.end()));
    PngChunk(file, "IEND", {});
    ExpectRows(Load(file), rows);
}

TEST(AuroraPng, ARowCarriedOnInAnotherChunkTypeIsRefused)
{
    const TBytes stream = Compress(FilteredImage(SampleRows(4, 2, 3), {0}, 1), 0);
    TBytes file = PngSignature();
    PngChunk(file, "IHDR", PngHeaderData(4, 2, 8, 3));
    PngChunk(file, "IDAT", TBytes(stream.begin(), stream.begin() + 7 + 2)); // half a row
    PngChunk(file, "tEXt", {'a', 0, 'b'});
    PngChunk(file, "IDAT", TBytes(stream.begin() + 7 + 2, stream.end()));
    PngChunk(file, "IEND", {});
    // Splitting a row over successive IDAT chunks is allowed. Here the reader needs more bytes of
    // row 0 and meets a tEXt chunk instead.
    EXPECT_ERROR(EInvalidGraphic, "Invalid PNG Image", Load(file));
}

TEST(AuroraPng, AncillaryChunksAndBadCrcsChangeNothing)
{
    const auto rows = SampleRows(5, 3, 11);
    TPngLayout layout{5, 3, 3, GreyPalette(4), Compress(FilteredImage(rows, {4}, 1))};
    const auto plain = Load(BuildPng(layout));
    // In a palette picture tRNS carries alpha for the entries, and gAMA a gamma value. The loaded
    // picture must equal the plain one all the same.
    layout.ExtraChunks = {{"tRNS", {0, 0, 0}}, {"gAMA", {0, 0, 0xB1, 0x8F}}, {"tEXt", {'k', 0, 'v'}}};
    TBytes file = BuildPng(layout);
    // The CRC starts after the 8-byte signature, 8 bytes of chunk length and type and 13 bytes of
    // header data, at offset 29. Loading must succeed although it no longer matches.
    file[8 + 8 + 13] ^= 0xFF; // the IHDR's CRC
    EXPECT_EQ(Load(file), plain);
}

TEST(AuroraPng, AShortPaletteLeavesTheOtherEntriesBlack)
{
    TPngLayout layout{1, 1, 3, {10, 20, 30, 40, 50, 60}, Compress({0, 1})};
    const auto png = Load(BuildPng(layout));
    EXPECT_EQ(png.Palette[0], (TPaletteEntry{10, 20, 30, 0}));
    EXPECT_EQ(png.Palette[1], (TPaletteEntry{40, 50, 60, 0}));
    for (int i = 2; i < 256; ++i)
        EXPECT_EQ(png.Palette[i], TPaletteEntry{}) << i;
}

TEST(AuroraPng, AStreamEndingAtARowBoundaryLeavesTheMissingRowsZero)
{
    const auto rows = SampleRows(3, 2, 5);
    // The header promises four rows but the stream holds two, so rows 2 and 3 have no data.
    TPngLayout layout{3, 4, 3, GreyPalette(4), Compress(FilteredImage(rows, {1}, 1))};
    const auto png = Load(BuildPng(layout));
    EXPECT_EQ(TBytes(png.ScanLine(1), png.ScanLine(1) + 3), rows[1]);
    EXPECT_EQ(TBytes(png.ScanLine(3), png.ScanLine(3) + 3), (TBytes{0, 0, 0}));
}

TEST(AuroraPng, DamagedFilesRaiseTheirErrors)
{
    // One complete row for the 2 x 1 palette picture used below: filter 0, then pixels 1 and 2.
    // Each damaged file therefore fails for its own reason, not for its image data.
    const TBytes goodStream = Compress({0, 1, 2});
    auto withHeader = [&](const TBytes& header) {
        TBytes file = PngSignature();
        PngChunk(file, "IHDR", header);
        PngChunk(file, "IDAT", goodStream);
        PngChunk(file, "IEND", {});
        return file;
    };
    // Puts the given chunk between a good header and good image data.
    auto withChunk = [&](const std::string& type, const TBytes& data) {
        TBytes file = PngSignature();
        PngChunk(file, "IHDR", PngHeaderData(2, 1, 8, 3));
        PngChunk(file, type, data);
        PngChunk(file, "IDAT", goodStream);
        PngChunk(file, "IEND", {});
        return file;
    };
    TBytes badSignature = withHeader(PngHeaderData(2, 1, 8, 3));
    // This byte of the signature is the carriage return 0x0D. Turning it into a line feed is the
    // kind of damage a text-mode transfer does.
    badSignature[4] = 0x0A;
    TBytes longHeader = PngHeaderData(2, 1, 8, 3);
    longHeader.push_back(0);
    TBytes dataFirst = PngSignature();
    PngChunk(dataFirst, "IDAT", goodStream);
    TBytes corrupt = withHeader(PngHeaderData(2, 1, 8, 3));
    // Offset 41 is the 8-byte signature, the whole 25-byte IHDR chunk (8 + 13 + 4) and the 8 bytes
    // of length and type that open the IDAT.
    corrupt[8 + 25 + 8] ^= 0x55; // the zlib header of the image data

    struct TCase {
        const char* Name;
        TBytes File;
        const char* Message;
    };
    // The 771 bytes of PLTE are 257 entries, one more than a palette may have. The huge sides
    // multiply to more than 64 bits can hold at 3 bytes per pixel, so a size computed without care
    // would wrap. The 16000 x 16000 header asks for 256 million pixels from a stream that holds
    // two.
    const TCase cases[] = {
        {"signature", badSignature, "Invalid PNG Image"},
        {"IHDR too long", withHeader(longHeader), "Invalid PNG Image"},
        {"IHDR not first", dataFirst, "Invalid PNG Image"},
        {"PLTE too long", withChunk("PLTE", TBytes(771, 1)), "Invalid PNG Image"},
        {"IEND with data", withChunk("IEND", {1}), "Invalid PNG Image"},
        {"corrupt stream", corrupt, "Invalid PNG Image"},
        {"greyscale", withHeader(PngHeaderData(2, 1, 8, 0)), "Unsupported PNG Image"},
        {"with alpha", withHeader(PngHeaderData(2, 1, 8, 6)), "Unsupported PNG Image"},
        {"4-bit palette", withHeader(PngHeaderData(2, 1, 4, 3)), "Unsupported PNG Image"},
        {"16-bit colour", withHeader(PngHeaderData(2, 1, 16, 2)), "Unsupported PNG Image"},
        {"interlaced", withHeader(PngHeaderData(2, 1, 8, 3, 1)), "Unsupported PNG Image"},
        {"huge sides", withHeader(PngHeaderData(0xFFFFFFFF, 0xFFFFFFFF, 8, 2)), "PNG Image too large"},
        {"more pixels than the data can hold", withHeader(PngHeaderData(16000, 16000, 8, 3)), "PNG Image too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_ERROR(EInvalidGraphic, c.Message, Load(c.File));
    }
}

TEST(AuroraPng, EveryTruncationIsRefused)
{
    const auto rows = SampleRows(6, 4, 9);
    // The cuts run from the empty file to five bytes short of the end, where the last letter of
    // the IEND type is missing.
    const TBytes file = BuildPng({6, 4, 3, GreyPalette(8), Compress(FilteredImage(rows, {2}, 1))});
    // Only the CRC of IEND may be missing.
    for (size_t size = 0; size + 4 < file.size(); ++size)
        EXPECT_ERROR(EInvalidGraphic, "Invalid PNG Image", Load(TBytes(file.begin(), file.begin() + size)));
}

TEST(AuroraPng, WriterRoundTripsBothKinds)
{
    TAuroraPng palette;
    palette.SetSize(5, 3, TPixelFormat::pf8bit);
    for (int i = 0; i < 256; ++i)
        palette.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), 0};
    // The values wrap modulo 256, which is harmless as only equality after the round trip counts.
    for (size_t i = 0; i < palette.Pixels().size(); ++i)
        palette.Pixels()[i] = static_cast<uint8_t>(i * 17);

    TAuroraPng truecolour;
    truecolour.SetSize(4, 2, TPixelFormat::pf24bit);
    for (size_t i = 0; i < truecolour.Pixels().size(); ++i)
        truecolour.Pixels()[i] = static_cast<uint8_t>(i * 29 + 3);

    for (const TAuroraPng* original : {&palette, &truecolour}) {
        TBytes bytes;
        original->SaveToStream(bytes);
        const auto back = Load(bytes);
        EXPECT_EQ(back.PixelFormat(), original->PixelFormat());
        EXPECT_EQ(TBytes(back.Pixels().begin(), back.Pixels().end()),
                  TBytes(original->Pixels().begin(), original->Pixels().end()));
        // The palette is compared only for the 8-bit picture, whose pixels depend on it.
        if (original == &palette) {
            EXPECT_EQ(back.Palette, original->Palette);
        }
    }
}

TEST(AuroraPng, WriterCutsImageDataEvery65536BytesWithValidCrcs)
{
    TAuroraPng noise;
    // The picture has 400 x 400 x 3 = 480000 bytes, and random bytes hardly compress, so the
    // stream is sure to span several chunks of 65536.
    noise.SetSize(400, 400, TPixelFormat::pf24bit);
    std::mt19937 random(1);
    for (auto& byte : noise.Pixels())
        byte = static_cast<uint8_t>(random());
    TBytes bytes;
    noise.SaveToStream(bytes);

    auto be32 = [&](size_t at) {
        // The top byte is widened before the shift because a byte promoted to int could overflow
        // when shifted by 24.
        return static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    };
    std::vector<uint32_t> idatSizes;
    for (size_t at = 8; at < bytes.size();) {
        const uint32_t length = be32(at);
        const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
        // A PNG chunk's CRC covers the type and the data but not the length field, hence the start
        // at + 4 and the size length + 4.
        const uLong crc = crc32(0, bytes.data() + at + 4, length + 4);
        const size_t crcAt = at + 8 + length;
        EXPECT_EQ(crc, be32(crcAt)) << type;
        if (type == "IDAT")
            idatSizes.push_back(length);
        // Steps over the CRC to the next chunk. The walk ends when the last chunk reaches the end
        // of the file.
        at = crcAt + 4;
    }
    ASSERT_GE(idatSizes.size(), 3u);
    // The last chunk holds the remainder and may be shorter, so it is left out here and checked
    // for the upper bound only.
    for (size_t i = 0; i + 1 < idatSizes.size(); ++i)
        EXPECT_EQ(idatSizes[i], 65536u);
    EXPECT_LE(idatSizes.back(), 65536u);

    TBytes again;
    noise.SaveToStream(again);
    EXPECT_EQ(again, bytes);
    // The cast compares the two as pictures, through the base class.
    EXPECT_EQ(Load(bytes), static_cast<const TPicture&>(noise));
}

} // namespace
} // namespace tarnwell
