#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarnwell::platform {

// No font could be opened; the message names the face asked for.
class EFontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A one-bit picture of one glyph: Width x Height cells, 1 where lit.
struct TGlyphMask {
    int Width = 0;
    int Height = 0;
    int Advance = 0; // pixels the pen moves on after this glyph
    std::vector<uint8_t> Bits;

    bool Lit(int x, int y) const { return Bits[static_cast<size_t>(y) * Width + x] != 0; }
};

// Draws characters as 12-pixel monochrome glyphs with FreeType, in a face
// found through fontconfig. Half-width characters are 6 pixels wide and
// full-width ones 12, as the game's layout expects of its fixed-pitch font.
//
// The face comes from, in this order: the environment variable TARNWELL_FONT,
// the caller's setting (the user settings file), then "IPAGothic". A setting
// is either a font file path or a fontconfig pattern ("IPAGothic",
// "Noto Sans Mono CJK JP:style=Regular"). Characters the face lacks (Chinese
// hanzi beyond the Japanese sets, Hangul, Cyrillic in a Latin face) are taken
// from the installed face fontconfig prefers among those that have them.
class TFontRasterizer {
public:
    static constexpr int PixelHeight = 12;
    static constexpr const char* DefaultFace = "IPAGothic";
    static constexpr const char* EnvironmentVariable = "TARNWELL_FONT";

    // Throws EFontError naming the face when no font can be opened.
    explicit TFontRasterizer(const std::string& setting = {});
    ~TFontRasterizer();
    TFontRasterizer(const TFontRasterizer&) = delete;
    TFontRasterizer& operator=(const TFontRasterizer&) = delete;

    // The face setting in force once the environment is taken into account.
    static std::string ChosenSetting(const std::string& setting);

    // File of the primary face.
    const std::string& FacePath() const;

    // The character's glyph in a PixelHeight-high cell whose top is the
    // line's top and whose left is the pen position; the mask is as wide as
    // the cell it may cover (12 pixels). Anti-aliasing is off; a character
    // that no face has comes back blank. Glyphs are kept once rendered.
    const TGlyphMask& Render(char32_t character);

private:
    struct TFace;
    TFace* FaceFor(char32_t character);
    TFace* OpenFace(const std::string& path, int index);
    TGlyphMask RenderUncached(char32_t character);
    void Release();

    void* Library = nullptr;
    void* Config = nullptr;
    std::map<std::string, std::unique_ptr<TFace>> Faces;
    TFace* Primary = nullptr;
    std::map<char32_t, TFace*> Fallbacks;
    std::unordered_map<char32_t, TGlyphMask> Glyphs;
};

} // namespace tarnwell::platform
