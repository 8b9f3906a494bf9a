#include "platform/TextEncoding.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tarnwell::platform {

// Choosing a game's encoding. Every candidate reads every text. A text one
// candidate cannot read (a byte sequence that is no character of it) counts
// against that candidate. Of a text it can read, it earns the share of the
// non-ASCII characters that land where text of its language usually does:
// kana and the first level of kanji for Shift-JIS, the frequent hanzi for
// Big5 and GBK, the common Hangul syllables for the Korean code page,
// accented letters inside Latin words for Windows-1252, whole Cyrillic words
// for Windows-1251, and each script's usual punctuation. The byte layouts of
// the East Asian code pages overlap, but what is common in one is rare or
// missing in the others, and their most frequent characters count double.
// Each text weighs the same, so that a few long texts
// cannot outweigh many short ones; texts of plain ASCII weigh nothing. The
// best total wins; a tie goes to the candidate listed first, so a game of
// ASCII texts is Windows-1252.

namespace {

using TDecoded = std::vector<std::pair<std::string_view, char32_t>>;

bool In(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

bool IsAsciiLetter(char32_t c)
{
    return In(c, 'A', 'Z') || In(c, 'a', 'z');
}

// Ideographic punctuation and full-width forms, shared by the East Asian scripts.
bool IsEastAsianPunctuation(char32_t c)
{
    return In(c, 0x3000, 0x303F) || In(c, 0xFF01, 0xFF5E) || In(c, 0xFE30, 0xFE4F);
}

bool IsIdeograph(char32_t c)
{
    return In(c, 0x4E00, 0x9FFF);
}

uint8_t Lead(std::string_view piece)
{
    return static_cast<uint8_t>(piece[0]);
}

uint8_t Trail(std::string_view piece)
{
    return piece.size() > 1 ? static_cast<uint8_t>(piece[1]) : 0;
}

bool IsTypographicPunctuation(char32_t c)
{
    return In(c, 0x00A0, 0x00BF) || In(c, 0x2013, 0x2014) || In(c, 0x2018, 0x201E) || c == 0x2026 || c == 0x2116;
}

bool IsLatinLetter(char32_t c)
{
    return (In(c, 0x00C0, 0x00FF) && c != 0x00D7 && c != 0x00F7) || c == 0x0152 || c == 0x0153 || c == 0x0160 ||
           c == 0x0161 || c == 0x0178 || c == 0x017D || c == 0x017E;
}

bool IsCyrillicLetter(char32_t c)
{
    return In(c, 0x0400, 0x045F);
}

bool NeighbourIsAsciiLetter(const TDecoded& text, size_t i)
{
    return (i > 0 && IsAsciiLetter(text[i - 1].second)) || (i + 1 < text.size() && IsAsciiLetter(text[i + 1].second));
}

// Each candidate's judgement of character i of a decoded text: does it
// read like its language?
using TCommon = bool (*)(const TDecoded& text, size_t i);

bool CommonJapanese(const TDecoded& text, size_t i)
{
    const auto [piece, c] = text[i];
    // Level-one kanji have lead bytes 0x88 to 0x98.
    return In(c, 0x3040, 0x30FF) || IsEastAsianPunctuation(c) || (IsIdeograph(c) && Lead(piece) <= 0x98);
}

bool CommonTraditionalChinese(const TDecoded& text, size_t i)
{
    const auto [piece, c] = text[i];
    // The frequent hanzi have lead bytes 0xA4 to 0xC6.
    return IsEastAsianPunctuation(c) || (IsIdeograph(c) && In(Lead(piece), 0xA4, 0xC6));
}

bool CommonSimplifiedChinese(const TDecoded& text, size_t i)
{
    const auto [piece, c] = text[i];
    // The first level of the older national set: lead 0xB0 to 0xD7, trail from 0xA1.
    return IsEastAsianPunctuation(c) || (IsIdeograph(c) && In(Lead(piece), 0xB0, 0xD7) && Trail(piece) >= 0xA1);
}

bool CommonKorean(const TDecoded& text, size_t i)
{
    const auto [piece, c] = text[i];
    // The 2350 syllables of the national set: lead 0xB0 to 0xC8, trail from 0xA1.
    return IsEastAsianPunctuation(c) || (In(c, 0xAC00, 0xD7A3) && In(Lead(piece), 0xB0, 0xC8) && Trail(piece) >= 0xA1);
}

// Accents sit among plain letters in Western words; a run of nothing but
// accented letters is another script read as Latin.
bool CommonWestern(const TDecoded& text, size_t i)
{
    const char32_t c = text[i].second;
    return IsTypographicPunctuation(c) || (IsLatinLetter(c) && NeighbourIsAsciiLetter(text, i));
}

bool CommonCyrillic(const TDecoded& text, size_t i)
{
    const char32_t c = text[i].second;
    return IsTypographicPunctuation(c) || (IsCyrillicLetter(c) && !NeighbourIsAsciiLetter(text, i));
}

// The most frequent characters of the written language: short texts in
// one CJK code page often read as common characters of another too, but
// rarely as its most frequent ones.
constexpr std::u32string_view FrequentHangul = U"이다는의에가하고지을를습니서요한로기어사그도은게있리해나자시수아일대"
                                               U"없인상정전라주만들보면것우리내거구러여까오위부말무엇드용";
constexpr std::u32string_view FrequentTraditional = U"的一是不了人我在有他這中大來上個們到說和你要就出也時會可那麼去"
                                                    U"好以地為子後年生自之天下能過對小多於學然心看而沒還事都起發成如"
                                                    U"只想得家用";
constexpr std::u32string_view FrequentSimplified = U"的一是不了人我在有他这中大来上个们到说和你要就出也时会可那么去"
                                                   U"好以地为子后年生自之天下能过对小多于学然心看而没还事都起发成如"
                                                   U"只想得家用";

struct TCandidate {
    const char* Name;
    TCommon Common;
    std::u32string_view Frequent;
};

constexpr std::array<TCandidate, 6> Candidates{{
    {TTextEncoding::Windows1252, CommonWestern, {}},
    {TTextEncoding::ShiftJis, CommonJapanese, {}},
    {TTextEncoding::Big5, CommonTraditionalChinese, FrequentTraditional},
    {TTextEncoding::Korean, CommonKorean, FrequentHangul},
    {TTextEncoding::Gbk, CommonSimplifiedChinese, FrequentSimplified},
    {TTextEncoding::Windows1251, CommonCyrillic, {}},
}};

// The text's characters decoded, or nothing when a piece is not a character
// (a lead byte cut off at the end is none).
std::optional<TDecoded> Decode(const TTextEncoding& encoding, std::string_view text)
{
    TDecoded decoded;
    for (std::string_view piece : encoding.Characters(text)) {
        const std::optional<char32_t> c = encoding.DecodeCharacter(piece);
        if (!c)
            return std::nullopt;
        decoded.emplace_back(piece, *c);
    }
    return decoded;
}

// -1 for a text the candidate cannot read, else how its non-ASCII
// characters read: one for each common one, two for a most frequent one,
// shared out over them all.
double Score(const TTextEncoding& encoding, const TCandidate& candidate, std::string_view text)
{
    const std::optional<TDecoded> decoded = Decode(encoding, text);
    if (!decoded)
        return -1;
    int foreign = 0;
    int usual = 0;
    for (size_t i = 0; i < decoded->size(); ++i) {
        if ((*decoded)[i].second < 0x80)
            continue;
        ++foreign;
        if (candidate.Common(*decoded, i))
            usual += candidate.Frequent.find((*decoded)[i].second) == std::u32string_view::npos ? 1 : 2;
    }
    return foreign ? double(usual) / foreign : 0;
}

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<uint8_t>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

TTextEncoding TTextEncoding::Detect(const std::vector<std::string>& samples)
{
    std::vector<TTextEncoding> encodings;
    for (const TCandidate& candidate : Candidates)
        encodings.emplace_back(candidate.Name);
    std::array<double, Candidates.size()> totals{};
    for (const std::string& sample : samples) {
        if (IsAscii(sample))
            continue;
        for (size_t k = 0; k < Candidates.size(); ++k)
            totals[k] += Score(encodings[k], Candidates[k], sample);
    }
    size_t best = 0;
    for (size_t k = 1; k < Candidates.size(); ++k)
        if (totals[k] > totals[best])
            best = k;
    return encodings[best];
}

} // namespace tarnwell::platform
