/*
 * Feeds small pictures through the common loading entry points and checks the pixels or the error
 * that comes out. The stream tests build their bytes in memory with the fixtures, while the file
 * tests go through the disk. The screenshot test closes the circle: it saves a board as PNG and
 * reads it back with the same loader.
 */
#include "graphics/PictureFile.h"

#include "ExpectError.h"
#include "PictureFixtures.h"
#include "core/Errors.h"
#include "graphics/AuroraPng.h"
#include "graphics/BoardScreenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarnwell {
namespace {

using namespace fixtures;

TEST(PictureFile, TheFirstBytesChooseTheReader)
{
    // 768 zero bytes stand for 256 palette entries of three bytes; the pixel index follows them.
    TBytes xyzPlain(768, 0);
    xyzPlain.push_back(42);
    const TBytes xyz = BuildXyz(1, 1, Compress(xyzPlain));
    // The row is a filter byte 0 (no filter) and then the pixel index 43.
    const TBytes png = BuildPng({1, 1, 3, {1, 2, 3}, Compress({0, 43})});
    // One 8-bit pixel takes four bytes, since BMP rows are padded to a multiple of four.
    const TBytes bmp = BuildBmp({1, 1, 8, 0, {0x010203}, {}, {44, 0, 0, 0}});
    const std::pair<const TBytes*, int> cases[] = {{&xyz, 42}, {&png, 43}, {&bmp, 44}};
    for (const auto& [bytes, pixel] : cases) {
        TPicture picture;
        LoadPictureStream(picture, *bytes);
        EXPECT_EQ(picture.ScanLine(0)[0], pixel);
    }
    // Without the fourth signature byte this is no XYZ file, and the error shows that the BMP
    // reader got it.
    TPicture picture;
    EXPECT_ERROR(EInvalidGraphic, "Invalid BMP Image", LoadPictureStream(picture, TBytes{'X', 'Y', 'Z'}));
}

TEST(PictureFile, AnEmptyPictureIsRefused)
{
    TPicture picture;
    EXPECT_ERROR(EInvalidGraphic, "Invalid Bitmap Image.",
                 LoadPictureStream(picture, BuildXyz(0, 5, Compress(TBytes(768, 0)))));
    EXPECT_ERROR(EInvalidGraphic, "Invalid Bitmap Image.",
                 LoadPictureStream(picture, BuildBmp({4, 0, 8, 0, {0x010101}, {}, {}})));
}

TEST(PictureFile, UnreadableFilesNameThemselves)
{
    TPicture picture;
    const std::string name = "/nonexistent/picture.png";
    try {
        LoadPictureFile(picture, name);
        ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
        EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
}

TEST(BoardScreenshot, WritesTheBoardAsTruecolourPngAndReplacesAtomically)
{
    TAuroraBoard board(3, 2);
    board.ScanLine(0)[0] = 0xFFFF;
    board.ScanLine(0)[1] = 1 << 11 | 2 << 5 | 3; // (1, 2, 3) widens to (8, 8, 24)
    board.ScanLine(1)[2] = 0x8410;               // (16, 32, 16) widens to (132, 130, 132)
    const auto folder = std::filesystem::path(testing::TempDir()) / "tarnwell-screenshot-test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shot.png").string();
    SaveBoardAsPng(board, path);
    SaveBoardAsPng(board, path); // over an existing file

    TPicture picture;
    LoadPictureFile(picture, path);
    ASSERT_EQ(picture.PixelFormat(), TPixelFormat::pf24bit);
    ASSERT_EQ(picture.Width(), 3);
    const uint8_t* top = picture.ScanLine(0);
    // Each pixel is three bytes in the order red, green, blue, so the 24 of blue comes last.
    EXPECT_EQ(TBytes(top, top + 6), (TBytes{255, 255, 255, 8, 8, 24}));
    const uint8_t* bottom = picture.ScanLine(1);
    // Pixel 2 starts at byte 2 * 3 = 6.
    EXPECT_EQ(TBytes(bottom + 6, bottom + 9), (TBytes{132, 130, 132}));
    // A single entry after two saves shows that no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    EXPECT_THROW(SaveBoardAsPng(board, (folder / "missing" / "shot.png").string()), EFileError);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tarnwell
