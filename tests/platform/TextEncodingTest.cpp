#include "platform/TextEncoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace tarnwell::platform {
namespace {

TEST(TextEncodingTest, LeadBytesOfShiftJisAreTheDoubleByteRanges)
{
    TTextEncoding sjis(TTextEncoding::ShiftJis);
    for (int byte = 0; byte < 256; ++byte) {
        bool expected = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(sjis.IsLeadByte(static_cast<uint8_t>(byte)), expected) << "byte " << byte;
    }
    TTextEncoding western(TTextEncoding::Windows1252);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_FALSE(western.IsLeadByte(static_cast<uint8_t>(byte))) << "byte " << byte;
}

TEST(TextEncodingTest, DoubleByteCharactersStayTogether)
{
    TTextEncoding sjis;
    // "A", "あ", half-width katakana "ｱ" (one byte), and a lead byte cut off at the end.
    std::string text = "A\x82\xA0\xB1\x82";
    std::vector<std::string_view> expected = {"A", "\x82\xA0", "\xB1", "\x82"};
    EXPECT_EQ(sjis.Characters(text), expected);
    EXPECT_EQ(sjis.CharLength(text, 1), 2);
    EXPECT_EQ(sjis.CharLength(text, 4), 1);
    // A lead byte takes the next byte even when that byte is ASCII ('\' after ソ).
    EXPECT_EQ(sjis.Characters("\x83\x5C"
                              "A")
                  .size(),
              2u);
}

TEST(TextEncodingTest, DecodesToUtf8)
{
    struct Case {
        const char* encoding;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {TTextEncoding::ShiftJis, "\x82\xA0\x83\x41", "\xE3\x81\x82\xE3\x82\xA2"}, // あア
        {TTextEncoding::ShiftJis,
         "HP\x81\x40"
         "10",
         "HP\xE3\x80\x80"
         "10"},                                                                   // ideographic space
        {TTextEncoding::ShiftJis, "\xB1", "\xEF\xBD\xB1"},                        // half-width ｱ
        {TTextEncoding::ShiftJis, "\x82\x20", "\xEF\xBF\xBD"},                    // broken pair
        {TTextEncoding::ShiftJis, "a\x82", "a\xEF\xBF\xBD"},                      // cut-off lead byte
        {TTextEncoding::Windows1252, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"}, // é and €
        {TTextEncoding::Windows1252, "\x81", "\xEF\xBF\xBD"},                     // undefined in 1252
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTextEncoding(c.encoding).ToUtf8(c.bytes), c.utf8) << c.encoding << " " << c.bytes;
}

TEST(TextEncodingTest, UnknownEncodingIsRefused)
{
    EXPECT_THROW(TTextEncoding("NO-SUCH-ENCODING"), std::invalid_argument);
}

TEST(TextEncodingTest, DetectsTheGameEncodingFromItsTexts)
{
    struct Case {
        std::vector<std::string> samples;
        const char* expected;
    };
    const Case cases[] = {
        {{}, TTextEncoding::Windows1252},
        {{"Alex", "Potion", "Attack"}, TTextEncoding::Windows1252},
        // アレックス, ポーション, 攻撃
        {{"\x83\x41\x83\x8C\x83\x62\x83\x4E\x83\x58", "\x83\x7C\x81\x5B\x83\x56\x83\x87\x83\x93", "\x8D\x55\x8C\x82"},
         TTextEncoding::ShiftJis},
        // Épée, Café, Über: valid as Shift-JIS too, but only as half-width
        // katakana and odd pairs.
        {{"\xC9p\xE9"
          "e",
          "Caf\xE9",
          "\xDC"
          "ber"},
         TTextEncoding::Windows1252},
        // Mostly Japanese with one Western name.
        {{"\x83\x41\x83\x8C\x83\x62\x83\x4E\x83\x58", "Jos\xE9", "\x8D\x55\x8C\x82"}, TTextEncoding::ShiftJis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTextEncoding::Detect(c.samples).Name(), c.expected) << testing::PrintToString(c.samples);
}

// The UTF-8 text in another encoding, as a game of that country stores it.
std::string Encoded(const std::string& utf8, const char* encoding)
{
    iconv_t cd = iconv_open(encoding, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
    std::string out(utf8.size() * 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(converted, static_cast<size_t>(-1)) << utf8 << " in " << encoding;
    out.resize(out.size() - outLeft);
    return out;
}

// A game's own texts (hero, item and skill names and descriptions) in each
// language, stored in its country's code page, are read in that code page.
TEST(TextEncodingTest, DetectsEachCountrysCodePage)
{
    struct Case {
        const char* encoding;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {TTextEncoding::ShiftJis, {"勇者の剣", "体力を回復する薬草です。", "炎の魔法で敵を攻撃する。", "スライム"}},
        {TTextEncoding::Big5, {"勇者之劍", "恢復體力的藥草。", "用火焰魔法攻擊敵人。", "史萊姆", "咧嘴笑的村民"}},
        {TTextEncoding::Gbk, {"勇者之剑", "恢复体力的药草。", "用火焰魔法攻击敌人。", "史莱姆", "欢迎来到我们的村庄"}},
        {TTextEncoding::Korean, {"용사의 검", "체력을 회복하는 약초입니다.", "불꽃 마법으로 적을 공격한다.", "슬라임"}},
        {TTextEncoding::Windows1252,
         {"Épée du héros", "Heiltrank für die Wüste", "Stellt Lebenspunkte wieder her.", "Poción", "Müll"}},
        {TTextEncoding::Windows1251,
         {"Меч героя", "Целебная трава восстанавливает здоровье.", "Огненная магия атакует врага.", "Слизень"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> samples;
        for (const std::string& text : c.texts)
            samples.push_back(Encoded(text, c.encoding));
        EXPECT_EQ(TTextEncoding::Detect(samples).Name(), c.encoding);
        // One text alone is enough, whichever it is.
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ(TTextEncoding::Detect({samples[i]}).Name(), c.encoding) << c.texts[i];
    }
}

} // namespace
} // namespace tarnwell::platform
