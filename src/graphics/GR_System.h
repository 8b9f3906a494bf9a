#pragma once

#include "core/Geometry.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraBoard.h"
#include "graphics/AuroraCanvas.h"
#include "graphics/AuroraSheet.h"
#include "platform/FontRasterizer.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarnwell {

// The pictures that give a game its interface look and the text drawing
// that goes with them:
//   - "System" (160 x 80): window background and frame, cursor, scroll
//     arrows, icons, text colours and shadow, timer digits, airship shadow;
//   - "System2" (80 x 96): battle markers, gauges and digits;
//   - "Frame" (320 x 240): a full-screen overlay;
//   - the built-in "EXFONT" symbol glyphs that "$A".."$z" put into text.
// Sheet operations write palette indices into window sheets that carry the
// System palette; board operations draw onto a board through the sheets'
// colour tables.
class TLcfSystemGraphic {
public:
    // Positions of the pieces in the System picture.
    static constexpr int TextShadowX = 16;
    static constexpr int TextShadowY = 32;
    static constexpr int TextColorCount = 20;

    // The pictures are loaded through `pictures`; `fontSetting` chooses the
    // glyph face (see TFontRasterizer), by default the user settings' one.
    explicit TLcfSystemGraphic(TAssetPictures pictures, const std::string& fontSetting = UserFontSetting());
    TLcfSystemGraphic(const TLcfSystemGraphic&) = delete;
    TLcfSystemGraphic& operator=(const TLcfSystemGraphic&) = delete;

    // Key "Font" of section "[Tarnwell]" in the user settings file; empty
    // when there is none.
    static std::string UserFontSetting();

    // Loads the three pictures; an empty name leaves its sheet cleared. A
    // picture that is not found (and has no stand-in, see TAssetPictures) or
    // cannot be read raises an error naming it.
    void LoadGraphics(const std::string& systemName, const std::string& system2Name, const std::string& frameName);

    // Both choices draw with the same face; the choice is only recorded.
    void SetFontChoice(int choice);
    int FontChoice() const { return FFontChoice; }
    const std::string& FontName() const { return GlyphCanvas.FontName; }

    // The encoding of the game's texts: which bytes pair up, and how
    // characters are decoded for the glyph face.
    void SetTextEncoding(platform::TTextEncoding encoding) { Encoding = std::move(encoding); }
    const platform::TTextEncoding& TextEncoding() const { return Encoding; }

    // Where this graphic and the other interface pictures (faces) are loaded from.
    const TAssetPictures& PictureSource() const { return Pictures; }

    // false: the window background is stretched; true: it is tiled.
    bool BackgroundTiled = false;

    // The 24-bit RGB of the System palette entry at pixel (0, 32).
    uint32_t BackgroundColor() const;

    // Into 8-bit sheets.
    void DrawWindow(TAuroraSheet& sheet, int x, int y, int width, int height);
    void DrawWindowBackground(TAuroraSheet& sheet, int x, int y, int width, int height);
    void DrawWindowFrame(TAuroraSheet& sheet, int x, int y, int width, int height);
    void DrawCursor(TAuroraSheet& sheet, const TRect& rect, int frame);
    void DrawText(TAuroraSheet& sheet, int x, int y, std::string_view text, int color);

    // Onto a board.
    void DrawUpArrow(TAuroraBoard& board, int x, int y);
    void DrawDownArrow(TAuroraBoard& board, int x, int y);
    void DrawIcon(TAuroraBoard& board, int x, int y, int row, int column);
    void DrawTimer(TAuroraBoard& board, int x, int y, int frames);
    void DrawShipShadow(TAuroraBoard& board, int x, int y, int level);
    void DrawGauge(TAuroraBoard& board, int x, int y, int width, int row);
    void DrawGaugeOverlay(TAuroraBoard& board, int x, int y, int width);
    void DrawMarker(TAuroraBoard& board, int x, int y, int counter);
    void DrawMarker2(TAuroraBoard& board, int x, int y, int counter);
    void DrawNumber(TAuroraBoard& board, int x, int y, int number);
    void DrawFrameOverlay(TAuroraBoard& board);

    const TAuroraSheet& SystemSheet() const { return System; }
    const TAuroraSheet& System2Sheet() const { return System2; }
    const TAuroraSheet& FrameSheet() const { return Frame; }
    const TAuroraSheet& ExFontSheet() const { return ExFont; }

private:
    // The nine-part scheme of frame and cursor: corners, then edge pieces
    // alternating between two variants.
    void DrawNinePart(TAuroraSheet& sheet, int pieceX, int x, int y, int width, int height);
    void DrawGaugeFrom(TAuroraBoard& board, const TAuroraSheet& source, int x, int y, int width, int sourceY);
    void DrawMarkerRow(TAuroraBoard& board, int x, int y, int counter, int sourceY);

    struct TTextPiece {
        std::string_view Glyph; // what is rendered
        size_t Consumed;        // bytes of text it takes up
        int Width;              // in bytes of 6 pixels
        bool ExFont;
    };
    TTextPiece NextPiece(std::string_view text, size_t pos) const;

    // Renders one character onto the glyph board; answers whether it is
    // one of the punctuation marks that may hang into the right margin.
    bool RenderGlyph(std::string_view character, bool exFont);
    void StampGlyph(TAuroraSheet& sheet, int x, int y, int color, uint8_t shadow);

    TAssetPictures Pictures;
    platform::TTextEncoding Encoding;
    std::unique_ptr<platform::TFontRasterizer> Font;
    TAuroraSheet System;
    TAuroraSheet System2;
    TAuroraSheet GaugeStrip;
    TAuroraSheet Frame;
    TAuroraSheet ExFont;
    TAuroraBoard GlyphBoard;
    TAuroraCanvas GlyphCanvas;
    int FFontChoice = 0;
};

} // namespace tarnwell
