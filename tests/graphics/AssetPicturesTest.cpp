#include "graphics/AssetPictures.h"

#include "core/Errors.h"
#include "graphics/AuroraSheet.h"
#include "graphics/ExpectError.h"
#include "graphics/GR_SystemFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarnwell {
namespace {

using testing::TTestProject;

// Marks one pixel, column 2 of row 1, with index 7 and gives that index its own colour, so a test
// can tell whether both pixels and palette arrived.
TPicture SmallPicture()
{
    TPicture picture;
    picture.SetSize(4, 3, TPixelFormat::pf8bit);
    picture.Palette[7] = {10, 20, 30, 0};
    picture.ScanLine(1)[2] = 7;
    return picture;
}

// Google Test builds a new fixture object for each test, so every test starts with its own
// Project.
class AssetPicturesTest : public ::testing::Test {
protected:
    TTestProject Project;
};

TEST_F(AssetPicturesTest, LoadsAFoundPictureIntoTheSheet)
{
    Project.AddPicture("Title", "Dawn", SmallPicture());
    TAuroraSheet sheet;
    // The sheet is larger than the 4 by 3 picture. Pixel (7, 7) lies outside the picture, so it
    // would still hold the 9 if loading did not clear the sheet first.
    sheet.SetSize(8, 8);
    sheet.FillRect(sheet.BoundsRect(), 9);
    TAssetPictures(*Project.Assets, true).LoadSheet(sheet, "Title", "Dawn");
    EXPECT_EQ(sheet.ScanLine(1)[2], 7);
    EXPECT_EQ(sheet.ScanLine(7)[7], 0) << "the sheet is cleared before loading";
    EXPECT_EQ(sheet.Palette[7], (TPaletteEntry{10, 20, 30, 0}));
}

TEST_F(AssetPicturesTest, WithoutPlaceholdersAMissingPictureIsAnErrorNamingIt)
{
    const TAssetPictures pictures(*Project.Assets);
    TAuroraSheet sheet;
    EXPECT_ERROR(EFileError, "The picture \"CharSet/Hero1\" was not found.",
                 pictures.LoadSheet(sheet, "CharSet", "Hero1"));
    // A name that would leave the project is never looked up; it is missing.
    EXPECT_ERROR(EFileError, "The picture \"Title/../../etc/x\" was not found.",
                 pictures.ReadPicture("Title", "../../etc/x"));
}

TEST_F(AssetPicturesTest, AnEmptyNameLeavesTheSheetClearedEvenWithPlaceholders)
{
    TAuroraSheet sheet;
    sheet.SetSize(4, 4);
    sheet.FillRect(sheet.BoundsRect(), 5);
    TAssetPictures(*Project.Assets, true).LoadSheet(sheet, "Frame", "");
    EXPECT_TRUE(sheet.IsBlank(sheet.BoundsRect()));
}

TEST_F(AssetPicturesTest, StandInsHaveTheSizeTheirFolderImpliesAndAreNeverBlackOrBlank)
{
    const struct {
        const char* folder;
        int width, height;
    } cases[] = {
        {"ChipSet", 480, 256},  {"CharSet", 288, 256}, {"FaceSet", 192, 192},  {"System", 160, 80},
        {"System2", 80, 96},    {"Title", 320, 240},   {"Panorama", 320, 240}, {"Picture", 320, 240},
        {"Backdrop", 320, 160}, {"Monster", 96, 96},   {"GameOver", 320, 240}, {"Battle", 480, 480},
    };
    const TAssetPictures pictures(*Project.Assets, true);
    ::testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const TPicture picture = pictures.ReadPicture(c.folder, "Missing");
        ASSERT_EQ(picture.Width(), c.width);
        ASSERT_EQ(picture.Height(), c.height);
        bool anyIndexZero = false;
        bool anyBright = false;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const uint8_t index = picture.ScanLine(y)[x];
                anyIndexZero |= index == 0;
                const TPaletteEntry& colour = picture.Palette[index];
                anyBright |= colour.Red + colour.Green + colour.Blue > 300;
            }
        // Index 0 would vanish on transparent sheets such as character sprites.
        EXPECT_FALSE(anyIndexZero);
        EXPECT_TRUE(anyBright);
    }
    ::testing::internal::GetCapturedStderr();
}

TEST_F(AssetPicturesTest, EachMissingNameIsReportedOnceAcrossCopies)
{
    const TAssetPictures pictures(*Project.Assets, true);
    // The copy shares the record of names already reported with the original, so its request for
    // the same picture adds no second line. FaceSet/Hero1 is reported because folder and name
    // count together.
    const TAssetPictures copy = pictures;
    ::testing::internal::CaptureStderr();
    pictures.ReadPicture("CharSet", "Hero1");
    copy.ReadPicture("CharSet", "Hero1");
    pictures.ReadPicture("FaceSet", "Hero1");
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "tarnwell: the picture \"CharSet/Hero1\" was not found; a stand-in is shown.\n"
                      "tarnwell: the picture \"FaceSet/Hero1\" was not found; a stand-in is shown.\n");
}

TEST_F(AssetPicturesTest, ADamagedPictureStillRaisesWithPlaceholders)
{
    std::filesystem::create_directories(Project.Root / "Title");
    std::ofstream(Project.Root / "Title" / "Broken.png", std::ios::binary) << "\x89PNG not really";
    const TAssetPictures pictures(*Project.Assets, true);
    EXPECT_THROW(pictures.ReadPicture("Title", "Broken"), EGameError);
}

// Games whose run-time package is missing have no System picture at all; the
// stand-in must still give readable text: white glyphs with a dark shadow.
TEST_F(AssetPicturesTest, SystemStandInDrawsReadableText)
{
    ::testing::internal::CaptureStderr();
    TLcfSystemGraphic graphic(TAssetPictures(*Project.Assets, true), "");
    graphic.LoadGraphics("Absent", "", "");
    ::testing::internal::GetCapturedStderr();
    TAuroraSheet sheet;
    sheet.SetSize(64, 16);
    graphic.DrawText(sheet, 0, 0, "Hi", 0);
    int text = 0;
    int shadow = 0;
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) {
            // Each comparison adds 1 or 0, so the sums count the pixels drawn with the text index
            // and with the shadow index.
            text += sheet.ScanLine(y)[x] == TAssetPictures::PlaceholderText;
            shadow += sheet.ScanLine(y)[x] == TAssetPictures::PlaceholderShadow;
        }
    EXPECT_GT(text, 5);
    EXPECT_GT(shadow, 0);
    // The counts above look at indexes alone. This check ties the text index to white, without
    // which the glyphs could be drawn and still be unreadable.
    EXPECT_EQ(graphic.SystemSheet().Palette[TAssetPictures::PlaceholderText], (TPaletteEntry{255, 255, 255, 0}));
    EXPECT_NE(graphic.BackgroundColor(), 0u) << "the stand-in's screen colour is not black";
}

} // namespace
} // namespace tarnwell
