#include "graphics/RowPainter.h"

#include "graphics/AuroraSheet.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tarnwell {
namespace {

// The vector path must give exactly the pixels of the one-by-one path, for
// every kind of sheet, for row lengths around its 64-pixel steps, and
// without touching a pixel past the row.
TEST(RowPainter, TheVectorPathPaintsWhatThePortablePathPaints)
{
    if (!TRowPainter::HasVectorPath())
        GTEST_SKIP() << "this processor has no byte permutes";
    std::mt19937 random(3);
    TAuroraSheet sheet;
    sheet.SetSize(300, 1);
    for (int i = 0; i < 256; ++i)
        sheet.SetPaletteEntry(i, static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                              static_cast<uint8_t>(random()));
    sheet.UpdateColorTable();
    for (int x = 0; x < sheet.Width(); ++x)
        sheet.ScanLine(0)[x] = random() % 3 == 0 ? 0 : static_cast<uint8_t>(random());

    for (const bool transparent : {false, true}) {
        for (const int opacity : {-1, 0, 1, 77, 128, 254, 255, 1000}) {
            sheet.Transparent = transparent;
            sheet.Opacity = opacity;
            const TRowPainter painter(sheet);
            for (const int count : {0, 1, 31, 32, 63, 64, 65, 127, 128, 200, 257}) {
                std::vector<uint16_t> board(count + 8);
                for (auto& pixel : board)
                    pixel = static_cast<uint16_t>(random());
                std::vector<uint16_t> expected = board;
                painter.PaintPortable(sheet.ScanLine(0) + 5, expected.data() + 4, count);
                painter.Paint(sheet.ScanLine(0) + 5, board.data() + 4, count);
                ASSERT_EQ(board, expected) << "transparent " << transparent << " opacity " << opacity
                                           << " count " << count;
            }
        }
    }
}

} // namespace
} // namespace tarnwell
