#include "graphics/RowPainter.h"

#include "graphics/AuroraSheet.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tarnwell {
namespace {

constexpr TRowPainter::TPath kPaths[] = {TRowPainter::TPath::Sse2, TRowPainter::TPath::Neon, TRowPainter::TPath::Vbmi};

// Every path the processor can run must give exactly the pixels of the
// one-by-one path, for every kind of sheet, for row lengths around the
// paths' 8- and 64-pixel steps, and without touching a pixel past the row.
TEST(RowPainter, EveryPathPaintsWhatThePortablePathPaints)
{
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
            for (const int count : {0, 1, 7, 8, 9, 31, 32, 63, 64, 65, 127, 128, 200, 257}) {
                std::vector<uint16_t> board(count + 8);
                for (auto& pixel : board)
                    pixel = static_cast<uint16_t>(random());
                std::vector<uint16_t> expected = board;
                painter.PaintPortable(sheet.ScanLine(0) + 5, expected.data() + 4, count);
                for (const auto path : kPaths) {
                    if (!TRowPainter::CanRun(path))
                        continue;
                    std::vector<uint16_t> painted = board;
                    painter.PaintWith(path, sheet.ScanLine(0) + 5, painted.data() + 4, count);
                    ASSERT_EQ(painted, expected) << TRowPainter::PathName(path) << " transparent " << transparent
                                                 << " opacity " << opacity << " count " << count;
                }
            }
        }
    }
}

} // namespace
} // namespace tarnwell
