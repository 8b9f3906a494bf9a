#include "platform/FontRasterizer.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace tarnwell::platform {
namespace {

// Which pixels the installed face lights is its own business; what the game
// relies on is the cell: 12 pixels high, 6 wide for half-width characters,
// 12 for full-width ones.
int LitColumnsFrom(const TGlyphMask& mask, int firstColumn)
{
    int lit = 0;
    for (int y = 0; y < mask.Height; ++y)
        for (int x = firstColumn; x < mask.Width; ++x)
            lit += mask.Lit(x, y);
    return lit;
}

TEST(FontRasterizerTest, HalfAndFullWidthCells)
{
    TFontRasterizer font;
    TGlyphMask a = font.Render(U'A');
    EXPECT_EQ(a.Width, 12);
    EXPECT_EQ(a.Height, 12);
    EXPECT_EQ(a.Advance, 6);
    EXPECT_GT(LitColumnsFrom(a, 0), 0);
    EXPECT_EQ(LitColumnsFrom(a, 6), 0);

    TGlyphMask kanji = font.Render(U'\u6F22'); // 漢
    EXPECT_EQ(kanji.Advance, 12);
    EXPECT_GT(LitColumnsFrom(kanji, 6), 0);

    EXPECT_EQ(LitColumnsFrom(font.Render(U' '), 0), 0);
}

TEST(FontRasterizerTest, GlyphsSitOnOneBaseline)
{
    TFontRasterizer font;
    auto lowestRow = [](const TGlyphMask& mask) {
        for (int y = mask.Height - 1; y >= 0; --y)
            for (int x = 0; x < mask.Width; ++x)
                if (mask.Lit(x, y))
                    return y;
        return -1;
    };
    EXPECT_EQ(lowestRow(font.Render(U'x')), lowestRow(font.Render(U'H')));
    EXPECT_GT(lowestRow(font.Render(U'g')), lowestRow(font.Render(U'H')));
}

TEST(FontRasterizerTest, FaceChoice)
{
    EXPECT_THROW(TFontRasterizer("/no/such/font.ttf"), EFontError);

    ::setenv(TFontRasterizer::EnvironmentVariable, "/no/such/override.ttf", 1);
    EXPECT_EQ(TFontRasterizer::ChosenSetting("IPAGothic"), "/no/such/override.ttf");
    ::unsetenv(TFontRasterizer::EnvironmentVariable);
    EXPECT_EQ(TFontRasterizer::ChosenSetting(""), TFontRasterizer::DefaultFace);
    EXPECT_EQ(TFontRasterizer::ChosenSetting("DejaVu Sans Mono"), "DejaVu Sans Mono");
}

TEST(FontRasterizerTest, CharactersMissingFromTheFaceComeFromAnother)
{
    // DejaVu has no kana; the glyph is taken from a face that has it.
    TFontRasterizer font("DejaVu Sans Mono");
    EXPECT_GT(LitColumnsFrom(font.Render(U'\u3042'), 0), 0); // あ
    // The Japanese face has neither this hanzi nor Hangul.
    TFontRasterizer japanese;
    for (char32_t c : {U'\u54A7', U'\uD55C', U'\uAE00', U'\u0416'}) // 咧 한 글 Ж
        EXPECT_GT(LitColumnsFrom(japanese.Render(c), 0), 0) << std::hex << uint32_t(c);
}

} // namespace
} // namespace tarnwell::platform
