#include "platform/FontRasterizer.h"

#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace tarnwell::platform {

struct TFontRasterizer::TFace {
    FT_Face Face = nullptr;
    std::string Path;
    int Baseline = 0; // pixel rows from the cell's top to the baseline

    ~TFace()
    {
        if (Face)
            FT_Done_Face(Face);
    }
};

namespace {

struct TFontMatch {
    std::string Path;
    int Index = 0;
};

// Asks fontconfig for the installed face that best fits the pattern.
bool MatchFont(FcConfig* config, const std::string& patternText, TFontMatch& match)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText.c_str()));
    if (!pattern)
        return false;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font)
        return false;
    FcChar8* file = nullptr;
    int index = 0;
    bool found = FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        match = {reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(font);
    return found;
}

// The first installed face, in fontconfig's order of preference for the
// pattern, that really has the character. Asking for the best match alone
// is not enough: fontconfig weighs coverage against family and language
// and may answer a face without the character.
bool FindFaceWith(FcConfig* config, const std::string& patternText, char32_t character, TFontMatch& match)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText.c_str()));
    if (!pattern)
        return false;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!fonts)
        return false;
    bool found = false;
    for (int i = 0; i < fonts->nfont && !found; ++i) {
        FcCharSet* charset = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
            !FcCharSetHasChar(charset, character) ||
            FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        int index = 0;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        match = {reinterpret_cast<const char*>(file), index};
        found = true;
    }
    FcFontSetDestroy(fonts);
    return found;
}

// A setting that names a file is used as it is; anything else is a pattern.
TFontMatch ResolveSetting(FcConfig* config, const std::string& setting)
{
    if (setting.find('/') != std::string::npos)
        return {setting, 0};
    TFontMatch match;
    if (!MatchFont(config, setting, match))
        throw EFontError("No installed font matches \"" + setting + "\".");
    return match;
}

// Bitmap faces bring their own strikes: take the 12-pixel one if there is
// one, else the nearest; outline faces are scaled to a 12-pixel em.
void SizeFace(FT_Face face)
{
    if (FT_IS_SCALABLE(face) || face->num_fixed_sizes == 0) {
        FT_Set_Pixel_Sizes(face, 0, TFontRasterizer::PixelHeight);
        return;
    }
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (std::abs(face->available_sizes[i].height - TFontRasterizer::PixelHeight) <
            std::abs(face->available_sizes[best].height - TFontRasterizer::PixelHeight))
            best = i;
    FT_Select_Size(face, best);
}

// The line is PixelHeight pixels high and the face's ascent and descent
// share it in the proportion the face declares.
int BaselineOf(FT_Face face)
{
    if (FT_IS_SCALABLE(face) && face->ascender - face->descender > 0)
        return (2 * TFontRasterizer::PixelHeight * face->ascender + (face->ascender - face->descender)) /
               (2 * (face->ascender - face->descender));
    return static_cast<int>(face->size->metrics.ascender >> 6);
}

} // namespace

TFontRasterizer::TFontRasterizer(const std::string& setting)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw EFontError("The font rasteriser could not be started.");
    Library = library;
    // Our own configuration rather than fontconfig's process-wide one, so
    // that everything it holds is given back with the rasteriser.
    Config = FcInitLoadConfigAndFonts();
    const std::string chosen = ChosenSetting(setting);
    try {
        TFontMatch match = ResolveSetting(static_cast<FcConfig*>(Config), chosen);
        Primary = OpenFace(match.Path, match.Index);
        if (!Primary)
            throw EFontError("The font \"" + chosen + "\" could not be opened.");
    } catch (...) {
        Release();
        throw;
    }
}

TFontRasterizer::~TFontRasterizer()
{
    Release();
}

void TFontRasterizer::Release()
{
    Faces.clear();
    if (Config)
        FcConfigDestroy(static_cast<FcConfig*>(Config));
    FT_Done_FreeType(static_cast<FT_Library>(Library));
}

std::string TFontRasterizer::ChosenSetting(const std::string& setting)
{
    const char* environment = std::getenv(EnvironmentVariable);
    if (environment && *environment)
        return environment;
    return setting.empty() ? DefaultFace : setting;
}

const std::string& TFontRasterizer::FacePath() const
{
    return Primary->Path;
}

TFontRasterizer::TFace* TFontRasterizer::OpenFace(const std::string& path, int index)
{
    std::string key = path + '#' + std::to_string(index);
    auto found = Faces.find(key);
    if (found != Faces.end())
        return found->second.get();
    auto face = std::make_unique<TFace>();
    face->Path = path;
    if (FT_New_Face(static_cast<FT_Library>(Library), path.c_str(), index, &face->Face) != 0) {
        face->Face = nullptr;
        return nullptr;
    }
    SizeFace(face->Face);
    face->Baseline = BaselineOf(face->Face);
    return Faces.emplace(key, std::move(face)).first->second.get();
}

TFontRasterizer::TFace* TFontRasterizer::FaceFor(char32_t character)
{
    if (FT_Get_Char_Index(Primary->Face, character) != 0)
        return Primary;
    auto cached = Fallbacks.find(character);
    if (cached != Fallbacks.end())
        return cached->second;
    TFace* fallback = nullptr;
    TFontMatch match;
    if (FindFaceWith(static_cast<FcConfig*>(Config), DefaultFace, character, match)) {
        fallback = OpenFace(match.Path, match.Index);
        if (fallback && FT_Get_Char_Index(fallback->Face, character) == 0)
            fallback = nullptr;
    }
    Fallbacks.emplace(character, fallback);
    return fallback;
}

const TGlyphMask& TFontRasterizer::Render(char32_t character)
{
    auto cached = Glyphs.find(character);
    if (cached == Glyphs.end())
        cached = Glyphs.emplace(character, RenderUncached(character)).first;
    return cached->second;
}

TGlyphMask TFontRasterizer::RenderUncached(char32_t character)
{
    TGlyphMask mask;
    mask.Width = PixelHeight;
    mask.Height = PixelHeight;
    mask.Bits.assign(static_cast<size_t>(PixelHeight) * PixelHeight, 0);
    TFace* face = FaceFor(character);
    if (!face) {
        mask.Advance = character < 0x80 ? PixelHeight / 2 : PixelHeight;
        return mask;
    }
    FT_Face ft = face->Face;
    if (FT_Load_Char(ft, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return mask;
    const FT_GlyphSlot slot = ft->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    mask.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const int left = slot->bitmap_left;
    const int top = face->Baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= mask.Height)
            continue;
        const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + static_cast<int>(column);
            if (x < 0 || x >= mask.Width)
                continue;
            // Grey strikes of bitmap faces count every non-zero pixel as lit.
            bool lit = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (line[column >> 3] >> (7 - (column & 7))) & 1
                                                               : line[column] != 0;
            if (lit)
                mask.Bits[static_cast<size_t>(y) * mask.Width + x] = 1;
        }
    }
    return mask;
}

} // namespace tarnwell::platform
