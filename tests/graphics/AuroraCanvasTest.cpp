/*
 * Draws a mixed-width string on one board and the same characters singly on another, at positions
 * summed from their advances, then requires identical pixels.
 */
#include "graphics/AuroraCanvas.h"

#include "platform/FontRasterizer.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

TEST(AuroraCanvasTest, TextOutDrawsEachCharacterAtItsAdvance)
{
    platform::TFontRasterizer font;
    platform::TTextEncoding encoding;
    TAuroraBoard whole(60, 12);
    TAuroraBoard parts(60, 12);
    TAuroraCanvas wholeCanvas(whole, font, encoding);
    TAuroraCanvas partsCanvas(parts, font, encoding);
    wholeCanvas.FontColor = partsCanvas.FontColor = 0xFF0000;
    // The bytes 82 A0 are one Shift_JIS character, U+3042. The literal is split because B is a hex
    // digit and would otherwise be read as part of the escape.
    wholeCanvas.TextOut(0, 0,
                        "A\x82\xA0"
                        "B");
    EXPECT_EQ(partsCanvas.DrawCharacter(0, 0, U'A'), 6);
    EXPECT_EQ(partsCanvas.DrawCharacter(6, 0, U'\u3042'), 12);
    partsCanvas.DrawCharacter(18, 0, U'B');
    bool lit = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(whole.ScanLine(y)[x], parts.ScanLine(y)[x]);
            const uint16_t p = whole.ScanLine(y)[x];
            ASSERT_TRUE(p == 0 || p == 0xF800); // pure red, on a transparent background
            lit = lit || p != 0;
        }
    // Two blank boards would also match, so at least one pixel must have been drawn.
    EXPECT_TRUE(lit);

    // The colour goes through the board's brightness like its fills.
    whole.Clear();
    whole.Brightness = 0;
    wholeCanvas.TextOut(0, 0, "A");
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(whole.ScanLine(y)[x], 0);
}

} // namespace
} // namespace tarnwell
