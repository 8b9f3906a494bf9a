#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::platform {

// The character set a game's texts are stored in. Game text stays bytes in
// this encoding everywhere; it is decoded only to pick glyphs and to show a
// window title. Any encoding iconv knows serves; the games come in the
// Windows code pages of their authors' countries.
class TTextEncoding {
public:
    static constexpr const char* ShiftJis = "CP932";
    static constexpr const char* Big5 = "CP950";
    static constexpr const char* Gbk = "CP936";
    static constexpr const char* Korean = "CP949";
    static constexpr const char* Windows1252 = "WINDOWS-1252";
    static constexpr const char* Windows1251 = "WINDOWS-1251";

    // Throws std::invalid_argument when iconv does not know the name.
    explicit TTextEncoding(std::string name = ShiftJis);

    const std::string& Name() const { return FName; }

    // True for a byte that starts a two-byte character: such a byte and the
    // one after it are measured, cut and drawn as one character.
    bool IsLeadByte(uint8_t byte) const { return LeadBytes[byte]; }

    // Byte length (1 or 2) of the character that starts at `pos`; a lead
    // byte at the very end of the text stands alone.
    int CharLength(std::string_view text, size_t pos) const;

    // Splits the text into its characters, each as the bytes that form it.
    std::vector<std::string_view> Characters(std::string_view text) const;

    // Decoding never fails: bytes that do not form a character of the
    // encoding come out as U+FFFD, one per character-sized piece.
    std::u32string ToUtf32(std::string_view text) const;
    std::string ToUtf8(std::string_view text) const;
    // One character's bytes (as Characters cuts them) decoded; nothing
    // when they are not a character of the encoding.
    std::optional<char32_t> DecodeCharacter(std::string_view piece) const;

    // Picks the encoding of a game from a sample of the texts its author
    // wrote (names and descriptions; not the terms, whose unedited defaults
    // are Japanese in every game): Shift-JIS, Big5, GBK, Korean, Windows-1252
    // or Windows-1251 (see TextEncodingDetect.cpp for the rule).
    static TTextEncoding Detect(const std::vector<std::string>& samples);

private:
    std::string FName;
    std::bitset<256> LeadBytes;
    // The open iconv decoder, shared by copies (the game runs on one thread).
    std::shared_ptr<void> Decoder;
};

// What a byte sequence that is no character decodes to.
inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// UTF-32 to UTF-8; code points that are not characters become U+FFFD.
std::string Utf32ToUtf8(std::u32string_view text);

} // namespace tarnwell::platform
