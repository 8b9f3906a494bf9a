#include "graphics/GR_SystemFixture.h"

#include "core/Errors.h"
#include "graphics/ExFont.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using testing::TSystem2Indices;
using testing::TSystemGraphicFixture;
using testing::TSystemIndices;

constexpr uint8_t Untouched = 255;

TAuroraSheet FilledSheet(int width, int height, uint8_t index = Untouched)
{
    TAuroraSheet sheet;
    sheet.SetSize(width, height);
    sheet.FillRect(sheet.BoundsRect(), index);
    return sheet;
}

uint8_t At(const TAuroraSheet& sheet, int x, int y)
{
    return sheet.ScanLine(y)[x];
}

class GR_SystemTest : public ::testing::Test, public TSystemGraphicFixture {
protected:
    TLcfSystemGraphic& G() { return *Graphic; }
    uint16_t SystemColor(uint8_t index) { return G().SystemSheet().ColorTable()[index]; }
    uint16_t System2Color(uint8_t index) { return G().System2Sheet().ColorTable()[index]; }
};

TEST_F(GR_SystemTest, WindowBackgroundIsARawCopyStretchedOrTiled)
{
    struct Case {
        bool tiled;
        int width, height;
    };
    for (Case c : {Case{false, 64, 16}, Case{false, 20, 50}, Case{true, 70, 40}}) {
        G().BackgroundTiled = c.tiled;
        TAuroraSheet sheet = FilledSheet(80, 60);
        G().DrawWindowBackground(sheet, 3, 2, c.width, c.height);
        for (int i = 0; i < c.height; ++i)
            for (int j = 0; j < c.width; ++j) {
                const int sx = c.tiled ? j % 32 : j * 32 / c.width;
                const int sy = c.tiled ? i % 32 : i * 32 / c.height;
                ASSERT_EQ(At(sheet, 3 + j, 2 + i), TSystemIndices::Background(sx, sy))
                    << "tiled " << c.tiled << " at " << j << "," << i;
            }
        EXPECT_EQ(At(sheet, 2, 2), Untouched);
        EXPECT_EQ(At(sheet, 3 + c.width, 2), Untouched);
    }
    // Index 0 of the background is copied like any other.
    G().BackgroundTiled = false;
    TAuroraSheet sheet = FilledSheet(32, 32);
    G().DrawWindowBackground(sheet, 0, 0, 32, 32);
    EXPECT_EQ(At(sheet, 0, 0), 0);
}

TEST_F(GR_SystemTest, WindowFramePieces)
{
    using I = TSystemIndices;
    // 8 x 8: the four corners only, drawn over each other at the same place;
    // the last, bottom right, wins.
    TAuroraSheet small = FilledSheet(8, 8);
    G().DrawWindowFrame(small, 0, 0, 8, 8);
    EXPECT_EQ(At(small, 0, 0), I::Piece(0, 3, 3));

    // 40 x 24: three edge pieces across (odd ones from x 48), one down.
    TAuroraSheet sheet = FilledSheet(40, 24);
    G().DrawWindowFrame(sheet, 0, 0, 40, 24);
    const uint8_t topRow[] = {I::Piece(0, 0, 0), I::Piece(0, 2, 0), I::Piece(0, 1, 0), I::Piece(0, 2, 0),
                              I::Piece(0, 3, 0)};
    const uint8_t bottomRow[] = {I::Piece(0, 0, 3), I::Piece(0, 2, 3), I::Piece(0, 1, 3), I::Piece(0, 2, 3),
                                 I::Piece(0, 3, 3)};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(At(sheet, 8 * k, 0), topRow[k]) << k;
        EXPECT_EQ(At(sheet, 8 * k, 16), bottomRow[k]) << k;
    }
    EXPECT_EQ(At(sheet, 0, 8), I::Piece(0, 0, 2));
    EXPECT_EQ(At(sheet, 32, 8), I::Piece(0, 3, 2));
    EXPECT_EQ(At(sheet, 8, 8), Untouched); // the inside is the background's
    EXPECT_EQ(At(sheet, 4, 4), Untouched); // index 0 of a piece is skipped

    // 7 x 50 gets a background but no frame.
    TAuroraSheet narrow = FilledSheet(7, 50);
    G().DrawWindow(narrow, 0, 0, 7, 50);
    EXPECT_EQ(At(narrow, 0, 49), I::Background(0, 49 * 32 / 50));
}

TEST_F(GR_SystemTest, CursorFillsItsRectangleWithAlternatingPieces)
{
    using I = TSystemIndices;
    TAuroraSheet sheet = FilledSheet(48, 32);
    G().DrawCursor(sheet, TRect::Sized(4, 0, 40, 32), 1);
    EXPECT_EQ(At(sheet, 4, 0), I::Piece(2, 0, 0));
    EXPECT_EQ(At(sheet, 36, 24), I::Piece(2, 3, 3));
    // Inside: odd columns and rows from the pieces at +16, even ones at +8.
    EXPECT_EQ(At(sheet, 12, 8), I::Piece(2, 2, 2));
    EXPECT_EQ(At(sheet, 20, 8), I::Piece(2, 1, 2));
    EXPECT_EQ(At(sheet, 20, 16), I::Piece(2, 1, 1));

    TAuroraSheet frame0 = FilledSheet(16, 16);
    G().DrawCursor(frame0, TRect::Sized(0, 0, 16, 16), 0);
    EXPECT_EQ(At(frame0, 0, 0), I::Piece(1, 0, 0));

    TAuroraSheet tooLow = FilledSheet(16, 16);
    G().DrawCursor(tooLow, TRect::Sized(0, 0, 16, 7), 0);
    EXPECT_TRUE(tooLow.IsSolid(tooLow.BoundsRect()) && At(tooLow, 0, 0) == Untouched);
}

TEST(ExFontTest, LettersAddressTheirCells)
{
    const TPicture picture = ExFontPicture();
    ASSERT_EQ(picture.Width(), 156);
    ASSERT_EQ(picture.Height(), 48);
    struct Case {
        char letter;
        int index;
        int litX, litY; // a pixel the glyph's artwork lights
    };
    const Case cases[] = {
        {'A', 0, 0, 3},         // heart: row 3 is full
        {'M', 12, 144 + 5, 0},  // flame tip
        {'N', 13, 7, 12},       // lightning, first of row 1
        {'a', 26, 0, 24 + 5},   // disc
        {'z', 51, 144, 36 + 4}, // cross, last of row 3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExFontGlyphIndex(c.letter), c.index) << c.letter;
        EXPECT_EQ(picture.ScanLine(c.litY)[c.litX], 1) << c.letter;
    }
    EXPECT_EQ(ExFontGlyphIndex('$'), -1);
    EXPECT_EQ(ExFontGlyphIndex('1'), -1);
    EXPECT_EQ(picture.ScanLine(0)[0], 0); // background
}

// The EXFONT glyph of "$A" is ours, so its pixels are known exactly: every
// lit pixel in the colour's pattern two rows down, its shadow one more
// pixel right and down.
TEST_F(GR_SystemTest, ExFontGlyphWithColourAndShadow)
{
    const TAuroraSheet& exFont = G().ExFontSheet();
    auto lit = [&](int glyph, int i, int j) {
        return i >= 0 && j >= 0 && i < 12 && j < 12 && exFont.ScanLine(glyph / 13 * 12 + i)[glyph % 13 * 12 + j] != 0;
    };
    const int glyph = ExFontGlyphIndex('q');
    TAuroraSheet sheet = FilledSheet(40, 20, 0);
    G().DrawText(sheet, 5, 1, "$q", 13);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const int i = y - 1 - 2;
            const int j = x - 5;
            uint8_t expected = 0;
            if (lit(glyph, i, j))
                expected = TSystemIndices::TextColor(13);
            else if (lit(glyph, i - 1, j - 1))
                expected = TSystemIndices::Shadow;
            ASSERT_EQ(At(sheet, x, y), expected) << x << "," << y;
        }

    // Without a shadow index in the System picture there is no shadow.
    G().LoadGraphics("NoShadow", "Test2", "");
    TAuroraSheet plain = FilledSheet(40, 20, 0);
    G().DrawText(plain, 5, 1, "$q", 13);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NE(At(plain, x, y), TSystemIndices::Shadow);
}

// Each text is drawn as the pieces it must be made of, at the advances the
// layout gives them.
TEST_F(GR_SystemTest, TextAdvances)
{
    struct Piece {
        int x;
        const char* text;
    };
    struct Case {
        const char* text;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"$AB", {{0, "$A"}, {12, "B"}}},
        {"$$B", {{0, "$"}, {6, "B"}}},
        {"$1", {{0, "$"}, {6, "1"}}},
        {"a$", {{0, "a"}, {6, "$"}}},
        {"\x01"
         "B",
         {{3, "B"}}},
        {"\x82\xA0"
         "B",
         {{0, "\x82\xA0"}, {12, "B"}}}, // あ is one two-byte character
        {"AB", {{0, "A"}, {6, "B"}}},
    };
    for (const Case& c : cases) {
        TAuroraSheet whole = FilledSheet(80, 20, 0);
        G().DrawText(whole, 2, 0, c.text, 1);
        TAuroraSheet parts = FilledSheet(80, 20, 0);
        for (const Piece& piece : c.pieces)
            G().DrawText(parts, 2 + piece.x, 0, piece.text, 1);
        bool same = true;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x)
                same = same && At(whole, x, y) == At(parts, x, y);
        EXPECT_TRUE(same) << c.text;
        EXPECT_FALSE(whole.IsBlank(whole.BoundsRect())) << c.text;
    }
}

TEST_F(GR_SystemTest, FontTextUsesOnlyPatternAndShadowInsideItsCell)
{
    TAuroraSheet sheet = FilledSheet(60, 20, 0);
    G().DrawText(sheet, 10, 0, "W", 5);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint8_t p = At(sheet, x, y);
            ASSERT_TRUE(p == 0 || p == TSystemIndices::TextColor(5) || p == TSystemIndices::Shadow);
            if (p != 0) {
                // A 12-wide cell two rows down, the shadow one further.
                EXPECT_GE(x, 10);
                EXPECT_LE(x, 10 + 12);
                EXPECT_GE(y, 2);
            }
        }
    // Colours outside 0..19 fall back to colour 0.
    TAuroraSheet odd = FilledSheet(60, 20, 0);
    G().DrawText(odd, 10, 0, "W", 25);
    bool usesColorZero = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            usesColorZero = usesColorZero || At(odd, x, y) == TSystemIndices::TextColor(0);
    EXPECT_TRUE(usesColorZero);
}

TEST_F(GR_SystemTest, OnlyJapanesePunctuationHangsIntoTheMargin)
{
    // A two-byte character may start below width - 18; exactly there only
    // "、" "。" "，" "．" are drawn.
    struct Case {
        const char* text;
        int x;
        bool drawn;
    };
    const Case cases[] = {
        {"\x82\xA0", 61, false}, {"\x82\xA0", 60, false}, {"\x82\xA0", 59, true}, {"\x81\x41", 60, true},
        {"\x81\x42", 60, true},  {"\x81\x43", 60, true},  {"\x81\x44", 60, true}, {"\x81\x41", 61, false},
        {"A", 66, false},        {"A", 65, true},
    };
    for (const Case& c : cases) {
        TAuroraSheet sheet = FilledSheet(78, 20, 0);
        G().DrawText(sheet, c.x, 0, c.text, 0);
        EXPECT_EQ(!sheet.IsBlank(sheet.BoundsRect()), c.drawn) << c.text << " at " << c.x;
    }
}

// Text may start left of or above the sheet, or run past its end; what lies
// outside is cut off, and broken bytes draw as something, never out of bounds.
TEST_F(GR_SystemTest, TextIsClippedToTheSheet)
{
    TAuroraSheet sheet = FilledSheet(40, 20, 0);
    G().DrawText(sheet, -5, -6, "$AW", 0);
    EXPECT_FALSE(sheet.IsBlank(sheet.BoundsRect()));
    for (const std::string& text :
         {std::string("\x82"), std::string("$"), std::string("A\0B", 3), std::string("\xFF\xFE\x81\x7F")})
        G().DrawText(sheet, 30, 15, text, 0);
    TAuroraSheet empty;
    G().DrawText(empty, 0, 0, "abc", 0);
}

TEST_F(GR_SystemTest, BoardPieces)
{
    using I = TSystemIndices;
    TAuroraBoard board(320, 240);
    G().DrawIcon(board, 10, 20, 2, 3);
    EXPECT_EQ(board.ScanLine(20)[10], SystemColor(I::Icon(2, 3)));
    EXPECT_EQ(board.ScanLine(27)[17], SystemColor(I::Icon(2, 3)));
    EXPECT_EQ(board.ScanLine(28)[17], 0);

    G().DrawUpArrow(board, 100, 100);
    EXPECT_EQ(board.ScanLine(100)[100], SystemColor(I::Piece(0, 1, 1)));
    G().DrawDownArrow(board, 100, 120);
    EXPECT_EQ(board.ScanLine(120)[108], SystemColor(I::Piece(0, 2, 2)));

    EXPECT_EQ(G().BackgroundColor(), (7u << 16) | (248u << 8) | 49u);
}

TEST_F(GR_SystemTest, TimerDigitsAndBlinkingColon)
{
    using I = TSystemIndices;
    // 12:34 and then half a second later.
    const int frames = (12 * 60 + 34) * 60;
    for (int extra : {0, 29, 30, 59}) {
        TAuroraBoard board(320, 240);
        G().DrawTimer(board, 40, 50, frames + extra);
        const uint8_t digits[] = {I::TimerDigit(1), I::TimerDigit(2), 0, I::TimerDigit(3), I::TimerDigit(4)};
        for (int k : {0, 1, 3, 4})
            EXPECT_EQ(board.ScanLine(50)[40 + 8 * k], SystemColor(digits[k])) << k;
        const bool colon = extra >= 30;
        EXPECT_EQ(board.ScanLine(65)[40 + 16], colon ? SystemColor(I::TimerColon) : 0) << extra;
    }
}

TEST_F(GR_SystemTest, Battle2Pieces)
{
    using I = TSystem2Indices;
    TAuroraBoard board(320, 240);
    // Markers run the frames 0, 1, 2, 1 every 20 counts.
    const int frames[] = {0, 1, 2, 1, 0};
    for (int step = 0; step < 5; ++step) {
        G().DrawMarker(board, 0, 0, step * 20 + 5);
        G().DrawMarker2(board, 20, 0, step * 20 + 19);
        EXPECT_EQ(board.ScanLine(0)[0], System2Color(I::Marker(0, frames[step]))) << step;
        EXPECT_EQ(board.ScanLine(0)[20], System2Color(I::Marker(1, frames[step]))) << step;
    }

    G().DrawNumber(board, 100, 40, 507);
    EXPECT_EQ(board.ScanLine(40)[100], System2Color(I::Digit(5)));
    EXPECT_EQ(board.ScanLine(40)[108], System2Color(I::Digit(0)));
    EXPECT_EQ(board.ScanLine(55)[116], System2Color(I::Digit(7)));

    // Gauge row 1: caps around a 25-pixel body, partial fill over 10 pixels.
    G().DrawGauge(board, 100, 100, 10, 1);
    EXPECT_EQ(board.ScanLine(100)[84], System2Color(I::Gauge(1, 0)));
    EXPECT_EQ(board.ScanLine(100)[109], System2Color(I::Gauge(1, 3)));
    EXPECT_EQ(board.ScanLine(100)[110], System2Color(I::Gauge(1, 1)));
    EXPECT_EQ(board.ScanLine(100)[124], System2Color(I::Gauge(1, 1)));
    EXPECT_EQ(board.ScanLine(100)[125], System2Color(I::Gauge(1, 2)));
    // A full gauge takes the full-fill piece; an empty one no fill at all.
    G().DrawGauge(board, 100, 130, 25, 0);
    EXPECT_EQ(board.ScanLine(130)[124], System2Color(I::Gauge(0, 4)));
    G().DrawGauge(board, 100, 160, 0, 0);
    EXPECT_EQ(board.ScanLine(160)[100], System2Color(I::Gauge(0, 1)));
}

TEST_F(GR_SystemTest, LoadingPictures)
{
    EXPECT_THROW(G().LoadGraphics("Missing", "", ""), EFileError);
    G().LoadGraphics("Test", "", "");
    EXPECT_TRUE(G().System2Sheet().IsBlank(G().System2Sheet().BoundsRect()));
    EXPECT_EQ(G().SystemSheet().Width(), 160);
    EXPECT_EQ(G().FontName(), "MS Gothic");
    G().SetFontChoice(1);
    EXPECT_EQ(G().FontName(), "Fernhollow");
    EXPECT_EQ(G().FontChoice(), 1);
}

} // namespace
} // namespace tarnwell
