/*
 * Checks the 8-bit palette sheet: hue shifts, clearing, comparing and mirroring, clipped drawing,
 * and loading from pictures, streams, files and XYZ resources. Small sheets are written out pixel
 * by pixel with SheetOf, changed by one operation and read back with PixelsOf, so each expected
 * list can be worked out by hand. Loading tests make their input with PalettePicture and PngOf,
 * which encode a picture in memory before the sheet reads it.
 */
#include "graphics/AuroraSheet.h"

#include "ExpectError.h"
#include "PictureFixtures.h"
#include "core/Errors.h"
#include "graphics/AuroraPng.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarnwell {
namespace {

using namespace fixtures;

// A sheet whose pixels read row by row from the given values.
TAuroraSheet SheetOf(int width, int height, std::initializer_list<uint8_t> pixels)
{
    TAuroraSheet sheet;
    sheet.SetSize(width, height);
    // The values are written on from row 0 across row ends, so there must be no more of them than
    // width x height. With fewer, the remaining pixels stay 0, and {} gives an empty sheet.
    std::copy(pixels.begin(), pixels.end(), sheet.ScanLine(0));
    return sheet;
}

TBytes PixelsOf(const TAuroraSheet& sheet)
{
    return TBytes(sheet.ScanLine(0), sheet.ScanLine(0) + sheet.Width() * sheet.Height());
}

TEST(AuroraSheet, ShiftHueTurnsColoursAndLeavesGreysAndEntryZero)
{
    TAuroraSheet sheet;
    sheet.SetPaletteEntry(0, 255, 0, 0);
    // The same red as entry 0, so the difference after the shift comes from the entry number
    // alone.
    sheet.SetPaletteEntry(1, 255, 0, 0);
    sheet.SetPaletteEntry(2, 200, 100, 50);
    sheet.SetPaletteEntry(3, 90, 90, 90);
    sheet.ShiftHue(120);
    EXPECT_EQ(sheet.Palette[0], (TPaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{0, 255, 0, 0}));
    EXPECT_EQ(sheet.Palette[3], (TPaletteEntry{90, 90, 90, 0}));
    // The table holds 16-bit colours with 5, 6 and 5 bits, so full green is 63 in the middle
    // field.
    EXPECT_EQ(sheet.ColorTable()[1], 63 << 5); // the table follows

    // Hue 20 + 30 = 50: sector 0 with f = 5/6, S = 191, l = 149.80, q = 125.
    TAuroraSheet other;
    other.SetPaletteEntry(1, 200, 100, 50);
    other.ShiftHue(30);
    // Red remains the maximum and blue the minimum, while green rises from that minimum by q: 50 +
    // 125 = 175.
    EXPECT_EQ(other.Palette[1], (TPaletteEntry{200, 175, 50, 0}));
}

TEST(AuroraSheet, ShiftHueTwiceShiftsTwice)
{
    TAuroraSheet sheet;
    sheet.SetPaletteEntry(1, 255, 0, 0);
    sheet.ShiftHue(60);
    EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{255, 255, 0, 0}));
    sheet.ShiftHue(60);
    EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{0, 255, 0, 0}));
    // Each shift starts from the current palette, so two shifts of 60 have moved red to green, and
    // -120 brings it back.
    sheet.ShiftHue(-120);
    EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{255, 0, 0, 0}));
}

TEST(AuroraSheet, SizeClearAndRelease)
{
    TAuroraSheet sheet = SheetOf(2, 2, {1, 2, 3, 4});
    sheet.SetPaletteEntry(5, 1, 2, 3);
    sheet.UpdateColorTable();
    sheet.SetSize(2, 2);
    EXPECT_EQ(PixelsOf(sheet), (TBytes{1, 2, 3, 4})); // same size keeps the pixels
    sheet.Clear();
    EXPECT_EQ(PixelsOf(sheet), (TBytes{0, 0, 0, 0}));
    EXPECT_EQ(sheet.Palette[5], TPaletteEntry{});
    EXPECT_EQ(sheet.ColorTable()[5], 0);
    sheet.Release();
    EXPECT_EQ(sheet.BoundsRect(), (TRect{0, 0, 0, 0}));
}

TEST(AuroraSheet, MirrorSameRectBlankAndSolid)
{
    // The rows are {1, 2, 0, 3} and {1, 2, 4, 4}. Rectangles are left, top, right, bottom, with
    // the right and bottom edges excluded.
    TAuroraSheet sheet = SheetOf(4, 2, {1, 2, 0, 3, 1, 2, 4, 4});
    EXPECT_TRUE(sheet.SameRect({0, 0, 2, 2}, {0, 1, 2, 2}) == false); // sizes differ
    EXPECT_TRUE(sheet.SameRect({0, 0, 2, 1}, {0, 1, 2, 2}));
    EXPECT_FALSE(sheet.SameRect({0, 0, 3, 1}, {0, 1, 3, 2}));
    EXPECT_TRUE(sheet.SameRect({0, 0, 3, 0}, {1, 1, 4, 1}));  // no rows
    EXPECT_FALSE(sheet.SameRect({2, 0, 6, 1}, {0, 1, 4, 2})); // outside the sheet
    EXPECT_TRUE(sheet.IsBlank({2, 0, 3, 1}));
    EXPECT_FALSE(sheet.IsBlank({1, 0, 3, 1}));
    EXPECT_TRUE(sheet.IsSolid({0, 1, 4, 2}));
    EXPECT_FALSE(sheet.IsSolid({0, 0, 4, 1}));
    // A rectangle without any pixels counts as both blank and solid.
    EXPECT_TRUE(sheet.IsBlank({1, 1, 1, 2}));
    EXPECT_TRUE(sheet.IsSolid({1, 1, 1, 2}));

    sheet.Mirror();
    // Each row is reversed in place, and the rows keep their order.
    EXPECT_EQ(PixelsOf(sheet), (TBytes{3, 0, 2, 1, 4, 4, 2, 1}));
}

TEST(AuroraSheet, FillRectAndDrawAreClipped)
{
    TAuroraSheet target = SheetOf(3, 3, {});
    // Clipped to the 3 x 3 sheet this leaves columns 0 and 1 of rows 1 and 2.
    target.FillRect({-5, 1, 2, 9}, 7);
    EXPECT_EQ(PixelsOf(target), (TBytes{0, 0, 0, 7, 7, 0, 7, 7, 0}));

    TAuroraSheet source = SheetOf(2, 2, {1, 0, 0, 2});
    // The first source row falls above the sheet. The second, {0, 2}, lands at columns 1 and 2 of
    // row 0, and its 0 is written too because the source is opaque.
    target.Draw(1, -1, source, source.BoundsRect());
    EXPECT_EQ(PixelsOf(target), (TBytes{0, 0, 2, 7, 7, 0, 7, 7, 0}));
    source.Transparent = true;
    // Cutting the column at -1 moves the target from x = 0 to x = 1. The 1 lands at (1, 1) and the
    // 2 at (2, 2), while the zeros are skipped, so the 7 at (1, 2) survives.
    target.Draw(0, 1, source, {-1, 0, 2, 2}); // the source is clipped first
    EXPECT_EQ(PixelsOf(target), (TBytes{0, 0, 2, 7, 1, 0, 7, 7, 2}));
}

TEST(AuroraSheet, DrawOntoItselfReadsBeforeWriting)
{
    TAuroraSheet sheet = SheetOf(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Pixel (1, 1) is both source and target. Copying in place would overwrite its 5 with 1 before
    // it was read, and the last pixel would become 1.
    sheet.Draw(1, 1, sheet, {0, 0, 2, 2});
    EXPECT_EQ(PixelsOf(sheet), (TBytes{1, 2, 3, 4, 1, 2, 7, 4, 5}));
}

TPicture PalettePicture(int width, int height)
{
    TPicture picture;
    picture.SetSize(width, height, TPixelFormat::pf8bit);
    // Numbering the pixels from 1 makes each value name its position and keeps 0 free to mean not
    // copied.
    for (size_t i = 0; i < picture.Pixels().size(); ++i)
        picture.Pixels()[i] = static_cast<uint8_t>(i + 1);
    picture.Palette[1] = {255, 255, 255, 0};
    return picture;
}

TEST(AuroraSheet, LoadFromBitmapCopiesFromTheOriginAndTakesThePalette)
{
    const TPicture picture = PalettePicture(4, 3); // 1..12
    TAuroraSheet sheet;
    sheet.SetSize(3, 3);
    sheet.LoadFromBitmap(picture, {2, 1});
    // Row 1 of the picture is {5, 6, 7, 8}, so starting at column 2 gives 7 and 8. Where the
    // picture runs out, the sheet is 0.
    EXPECT_EQ(PixelsOf(sheet), (TBytes{7, 8, 0, 11, 12, 0, 0, 0, 0}));
    EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(sheet.ColorTable()[1], 0xFFFF);

    TAuroraSheet sized;
    sized.AutoSize = true;
    sized.LoadFromBitmap(picture);
    EXPECT_EQ(sized.BoundsRect(), (TRect{0, 0, 4, 3}));
    EXPECT_EQ(sized.ScanLine(2)[3], 12);
}

TEST(AuroraSheet, LoadFromBitmapRefusesTruecolour)
{
    TPicture truecolour;
    truecolour.SetSize(2, 2, TPixelFormat::pf24bit);
    TAuroraSheet sheet;
    EXPECT_ERROR(EInvalidGraphic, "Inavlid image format", sheet.LoadFromBitmap(truecolour));
}

TBytes PngOf(const TPicture& picture)
{
    TAuroraPng png;
    // Assigns only the picture part, since SaveToStream belongs to TAuroraPng.
    static_cast<TPicture&>(png) = picture;
    TBytes bytes;
    png.SaveToStream(bytes);
    return bytes;
}

TEST(AuroraSheet, LoadFromStreamFollowsRaiseErrors)
{
    TAuroraSheet sheet = SheetOf(2, 2, {5, 5, 5, 5});
    sheet.AutoSize = true;
    sheet.LoadFromStream(PngOf(PalettePicture(3, 1)), true);
    EXPECT_EQ(PixelsOf(sheet), (TBytes{1, 2, 3}));

    TPicture truecolour;
    truecolour.SetSize(1, 1, TPixelFormat::pf24bit);
    EXPECT_ERROR(EInvalidGraphic, "Inavlid image format", sheet.LoadFromStream(PngOf(truecolour), true));
    // Fills the sheet with nonzero pixels, so that the zeros below can only come from the failed
    // load.
    sheet.Draw(0, 0, SheetOf(3, 1, {9, 9, 9}), {0, 0, 3, 1});
    sheet.LoadFromStream(TBytes{'B', 'M'}, false); // swallowed; the sheet is left cleared
    EXPECT_EQ(PixelsOf(sheet), (TBytes{0, 0, 0}));
}

TEST(AuroraSheet, LoadFromFileWithAnEmptyNameLeavesAClearedSheet)
{
    TAuroraSheet sheet = SheetOf(1, 1, {3});
    sheet.LoadFromFile("", true);
    // An empty name raises nothing even with errors switched on. The pixel goes from 3 to 0 and
    // the size stays.
    EXPECT_EQ(PixelsOf(sheet), (TBytes{0}));
}

TEST(AuroraSheet, LoadFromFileReadsByContentAndReportsMissingFiles)
{
    const auto folder = std::filesystem::path(testing::TempDir()) / "tarnwell-sheet-test";
    std::filesystem::create_directories(folder);
    const auto path = (folder / "picture.bmp").string(); // PNG bytes, whatever the name says
    const TBytes bytes = PngOf(PalettePicture(2, 1));
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    TAuroraSheet sheet;
    sheet.AutoSize = true;
    sheet.LoadFromFile(path, true);
    EXPECT_EQ(PixelsOf(sheet), (TBytes{1, 2}));

    const auto missing = (folder / "missing.png").string();
    EXPECT_NO_THROW(sheet.LoadFromFile(missing, false));
    try {
        sheet.LoadFromFile(missing, true);
        ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
        // Only the presence of the path is required, not the exact wording of the message.
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(folder);
}

TEST(AuroraSheet, LoadFromXyzResourceOnlyReadsXyz)
{
    // An XYZ picture begins with 256 palette entries of 3 bytes, 768 in all, and the pixels
    // follow.
    TBytes plain(768, 0);
    plain.insert(plain.end(), {4, 5});
    TAuroraSheet sheet;
    sheet.AutoSize = true;
    sheet.LoadFromXyzResource(BuildXyz(2, 1, Compress(plain)), true);
    EXPECT_EQ(PixelsOf(sheet), (TBytes{4, 5}));
    // The same PNG bytes would load through LoadFromStream, but this entry point accepts no other
    // format.
    EXPECT_ERROR(EInvalidGraphic, "Invalid XYZ Image", sheet.LoadFromXyzResource(PngOf(PalettePicture(1, 1)), true));
}

} // namespace
} // namespace tarnwell
