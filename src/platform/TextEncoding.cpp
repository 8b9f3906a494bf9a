/*
 * Cuts text into characters of one or two bytes and decodes each through iconv to UTF-32, from
 * which UTF-8 is built by hand. The constructor opens the decoder and tries each byte from 0x80 up
 * on it, filling the lead byte table that all later cutting relies on. Decoding runs piece by
 * piece, so a bad piece costs one replacement character and leaves its neighbours intact. Even the
 * const decoding methods change the state of the decoder, which copies share.
 */
#include "platform/TextEncoding.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace tarnwell::platform {

namespace {

std::shared_ptr<void> OpenDecoder(const std::string& name)
{
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("Unknown text encoding \"" + name + "\".");
    return std::shared_ptr<void>(cd, [](void* handle) { iconv_close(handle); });
}

enum class TDecodeResult { Ok, Incomplete, Invalid };

// Decodes one piece of bytes that should form exactly one character.
TDecodeResult DecodePiece(iconv_t cd, std::string_view piece, char32_t& out)
{
    // Null buffers put the decoder back in its initial state, so nothing left from the previous
    // piece affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(piece.data());
    size_t inLeft = piece.size();
    unsigned char buffer[16];
    char* outPtr = reinterpret_cast<char*>(buffer);
    size_t outLeft = sizeof buffer;
    // EINVAL means the input ended inside a character; any other error, such as EILSEQ, counts as
    // invalid.
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return errno == EINVAL ? TDecodeResult::Incomplete : TDecodeResult::Invalid;
    // Some encodings map one byte pair to two code points; the first one is
    // the character we draw.
    if (sizeof buffer - outLeft < 4 || inLeft != 0)
        return TDecodeResult::Invalid;
    out = static_cast<char32_t>(buffer[0] | buffer[1] << 8 | buffer[2] << 16 | buffer[3] << 24);
    return TDecodeResult::Ok;
}

} // namespace

// FName is declared before Decoder, so it is already set when OpenDecoder reads it.
TTextEncoding::TTextEncoding(std::string name) : FName(std::move(name)), Decoder(OpenDecoder(FName))
{
    // A lead byte is one the decoder reads as the start of a longer
    // character: alone it is an incomplete sequence, not an invalid one.
    for (int byte = 0x80; byte < 0x100; ++byte) {
        char piece = static_cast<char>(byte);
        char32_t ignored;
        LeadBytes[byte] = DecodePiece(Decoder.get(), std::string_view(&piece, 1), ignored) == TDecodeResult::Incomplete;
    }
}

int TTextEncoding::CharLength(std::string_view text, size_t pos) const
{
    // `pos` must be below text.size(), as text[pos] is read unchecked.
    return IsLeadByte(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

std::vector<std::string_view> TTextEncoding::Characters(std::string_view text) const
{
    std::vector<std::string_view> characters;
    for (size_t pos = 0; pos < text.size();) {
        size_t length = CharLength(text, pos);
        // The views point into the caller's bytes, which must outlive the result.
        characters.push_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

std::u32string TTextEncoding::ToUtf32(std::string_view text) const
{
    std::u32string result;
    result.reserve(text.size());
    for (std::string_view piece : Characters(text)) {
        char32_t c;
        result.push_back(DecodePiece(Decoder.get(), piece, c) == TDecodeResult::Ok ? c : ReplacementCharacter);
    }
    return result;
}

std::string TTextEncoding::ToUtf8(std::string_view text) const
{
    return Utf32ToUtf8(ToUtf32(text));
}

std::optional<char32_t> TTextEncoding::DecodeCharacter(std::string_view piece) const
{
    char32_t c;
    if (DecodePiece(Decoder.get(), piece, c) != TDecodeResult::Ok)
        return std::nullopt;
    return c;
}

std::string Utf32ToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Surrogates and values above 0x10FFFF have no valid UTF-8 form; their replacement takes
        // the three-byte branch below.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = ReplacementCharacter;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+3042 gives 0xE3 (top 4 bits, 3), 0x81 (middle 6, 1) and 0x82 (low 6, 2).
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace tarnwell::platform
