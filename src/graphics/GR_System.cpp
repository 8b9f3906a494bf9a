/*
 * Turns three interface pictures and a font into windows, cursors, text, gauges and digits.
 * LoadGraphics fills the sheets that the drawing methods cut fixed rectangles from, so it has to
 * run before they show anything. Window, cursor and text methods write into 8-bit sheets, the
 * others onto a board. Text goes through NextPiece, which splits off a character, RenderGlyph,
 * which puts it on the shared glyph board, and StampGlyph, which colours it into the target. The
 * transparency and opacity set on the System sheet are shared state that outlasts a call.
 */
#include "graphics/GR_System.h"

#include "core/Errors.h"
#include "core/RuntimePackage.h"
#include "graphics/ExFont.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <cstdio>

namespace tarnwell {

namespace {

constexpr int SystemWidth = 160;
constexpr int SystemHeight = 80;
constexpr int System2Width = 80;
constexpr int System2Height = 96;
constexpr int GaugeStripTop = 64;
constexpr int GaugeStripOpacity = 96;
constexpr int FrameWidth = 320;
constexpr int FrameHeight = 240;

constexpr int GlyphSize = 12;
constexpr int ByteAdvance = 6; // pixels per byte of text
// This byte in a text draws nothing and moves the pen 3 pixels, half the advance of a one-byte
// character.
constexpr uint8_t NarrowSpace = 0x01;
constexpr int NarrowSpaceAdvance = 3;
// The body of a gauge is always 25 pixels long; the fill covers Width of it.
constexpr int GaugeLength = 25;

// Font errors are turned into EGameError here, so that a caller of the constructor has no platform
// exception type to handle.
std::unique_ptr<platform::TFontRasterizer> OpenFont(const std::string& setting)
{
    try {
        return std::make_unique<platform::TFontRasterizer>(setting);
    } catch (const platform::EFontError& error) {
        throw EGameError(error.what());
    }
}

// Japanese punctuation may be drawn in the last cell before the margin.
bool IsHangingPunctuation(char32_t c)
{
    // Ideographic comma and full stop, then fullwidth comma and full stop.
    return c == U'\u3001' || c == U'\u3002' || c == U'\uFF0C' || c == U'\uFF0E';
}

} // namespace

// GlyphCanvas is built from GlyphBoard, Font and Encoding, so it must stay declared after them in
// the class: members are constructed in declaration order, not in the order of this list.
TLcfSystemGraphic::TLcfSystemGraphic(TAssetPictures pictures, const std::string& fontSetting)
    : Pictures(std::move(pictures)), Font(OpenFont(fontSetting)), GlyphBoard(GlyphSize, GlyphSize),
      GlyphCanvas(GlyphBoard, *Font, Encoding)
{
    System.SetSize(SystemWidth, SystemHeight);
    System2.SetSize(System2Width, System2Height);
    System2.Transparent = true;
    GaugeStrip.SetSize(System2Width, 16);
    GaugeStrip.Transparent = true;
    GaugeStrip.Opacity = GaugeStripOpacity;
    Frame.SetSize(FrameWidth, FrameHeight);
    Frame.Transparent = true;
    ExFont.SetSize(ExFontColumns * ExFontCell, ExFontRows * ExFontCell);
    ExFont.LoadFromBitmap(ExFontPicture());
}

std::string TLcfSystemGraphic::UserFontSetting()
{
    return platform::TIniFile::LoadFromFile(TRuntimePackage::DefaultSettingsPath()).ReadString("Tarnwell", "Font", "");
}

void TLcfSystemGraphic::LoadGraphics(const std::string& systemName, const std::string& system2Name,
                                     const std::string& frameName)
{
    Pictures.LoadSheet(System, "System", systemName);
    Pictures.LoadSheet(System2, "System2", system2Name);
    // The System2 picture is loaded a second time, from row 64 on, into a strip with its own
    // opacity. DrawGaugeOverlay can so be translucent while System2 stays as it is.
    Pictures.LoadSheet(GaugeStrip, "System2", system2Name, {0, GaugeStripTop});
    Pictures.LoadSheet(Frame, "Frame", frameName);
}

void TLcfSystemGraphic::SetFontChoice(int choice)
{
    FFontChoice = choice;
    GlyphCanvas.FontName = "Fernhollow";
}

uint32_t TLcfSystemGraphic::BackgroundColor() const
{
    // The pixel holds a palette index, not a colour. An entry of red 0x12, green 0x34 and blue
    // 0x56 gives 0x123456.
    const TPaletteEntry& entry = System.Palette[System.ScanLine(32)[0]];
    return static_cast<uint32_t>(entry.Red) << 16 | entry.Green << 8 | entry.Blue;
}

void TLcfSystemGraphic::DrawWindow(TAuroraSheet& sheet, int x, int y, int width, int height)
{
    DrawWindowBackground(sheet, x, y, width, height);
    // The frame goes over the background. A window under 8 pixels in either direction has no room
    // for a corner piece and gets the background only.
    if (width > 7 && height > 7)
        DrawWindowFrame(sheet, x, y, width, height);
}

// A raw index copy, index 0 included: the background is the window's floor.
void TLcfSystemGraphic::DrawWindowBackground(TAuroraSheet& sheet, int x, int y, int width, int height)
{
    constexpr int Size = 32;
    for (int i = 0; i < height; ++i) {
        const int sheetY = y + i;
        if (sheetY < 0 || sheetY >= sheet.Height())
            continue;
        // Stretching maps row i to i * 32 / height, which stays below 32 because i is below
        // height: at height 80, row 79 reads source row 31. Columns work the same way.
        const int sourceY = BackgroundTiled ? i % Size : i * Size / height;
        const uint8_t* source = System.ScanLine(sourceY);
        uint8_t* target = sheet.ScanLine(sheetY);
        for (int j = 0; j < width; ++j) {
            const int sheetX = x + j;
            if (sheetX >= 0 && sheetX < sheet.Width())
                target[sheetX] = source[BackgroundTiled ? j % Size : j * Size / width];
        }
    }
}

// pieceX is the left edge of a 32 x 32 block in System whose outer 8-pixel ring holds the corners
// and edges. Width and height must be at least 8; both callers check this.
void TLcfSystemGraphic::DrawNinePart(TAuroraSheet& sheet, int pieceX, int x, int y, int width, int height)
{
    // The constructor leaves this flag unset on System, so each method that draws pieces from it
    // sets the flag first.
    System.Transparent = true;
    auto piece = [&](int atX, int atY, int fromX, int fromY) {
        sheet.Draw(atX, atY, System, TRect::Sized(pieceX + fromX, fromY, 8, 8));
    };
    // The number of edge pieces between the corners, rounded up. Width 20 gives 27 / 8 - 2 = 1
    // piece, at x + 8 to x + 15; width 8 gives -1 and the loop does not run.
    const int across = (width + 7) / 8 - 2;
    const int down = (height + 7) / 8 - 2;
    for (int k = 1; k <= across; ++k) {
        const int fromX = k % 2 ? 16 : 8;
        piece(x + 8 * k, y, fromX, 0);
        piece(x + 8 * k, y + height - 8, fromX, 24);
    }
    for (int k = 1; k <= down; ++k) {
        const int fromY = k % 2 ? 16 : 8;
        piece(x, y + 8 * k, 0, fromY);
        piece(x + width - 8, y + 8 * k, 24, fromY);
    }
    // Corners come last because a rounded-up edge piece can run into them: at width 20 the right
    // corner starts at x + 12 and covers the overlap.
    piece(x, y, 0, 0);
    piece(x + width - 8, y, 24, 0);
    piece(x, y + height - 8, 0, 24);
    piece(x + width - 8, y + height - 8, 24, 24);
}

void TLcfSystemGraphic::DrawWindowFrame(TAuroraSheet& sheet, int x, int y, int width, int height)
{
    if (width < 8 || height < 8)
        return;
    DrawNinePart(sheet, 32, x, y, width, height);
}

void TLcfSystemGraphic::DrawCursor(TAuroraSheet& sheet, const TRect& rect, int frame)
{
    if (rect.Width() < 8 || rect.Height() < 8)
        return;
    // Frame 0 takes the block at column 64, any other value the one at column 96.
    const int pieceX = 64 + 32 * (frame == 0 ? 0 : 1);
    System.Transparent = true;
    // The inside first, so that a size that is no multiple of 8 never lets
    // an inner piece cover the border.
    const int across = (rect.Width() + 7) / 8 - 2;
    const int down = (rect.Height() + 7) / 8 - 2;
    for (int k = 1; k <= down; ++k)
        for (int l = 1; l <= across; ++l)
            sheet.Draw(rect.Left + 8 * l, rect.Top + 8 * k, System,
                       TRect::Sized(pieceX + (l % 2 ? 16 : 8), k % 2 ? 16 : 8, 8, 8));
    DrawNinePart(sheet, pieceX, rect.Left, rect.Top, rect.Width(), rect.Height());
}

bool TLcfSystemGraphic::RenderGlyph(std::string_view character, bool exFont)
{
    // The board is reused for every character, so pixels of the previous one would otherwise be
    // stamped again.
    GlyphBoard.Clear();
    if (exFont) {
        // character[0] is the "$". NextPiece sets exFont only for letters with an index of 0 or
        // more, so the cell position is never negative.
        const int glyph = ExFontGlyphIndex(character[1]);
        const int left = glyph % ExFontColumns * ExFontCell;
        const int top = glyph / ExFontColumns * ExFontCell;
        for (int i = 0; i < GlyphSize; ++i)
            for (int j = 0; j < GlyphSize; ++j)
                GlyphBoard.ScanLine(i)[j] = ExFont.ColorTable()[ExFont.ScanLine(top + i)[left + j]];
        return false;
    }
    const std::u32string decoded = Encoding.ToUtf32(character);
    // The colour serves only as a mask: StampGlyph tests for nonzero pixels and takes the visible
    // colour from the System sheet.
    GlyphCanvas.FontColor = 0xFFFFFF;
    GlyphCanvas.DrawCharacter(0, 0, decoded[0]);
    return IsHangingPunctuation(decoded[0]);
}

void TLcfSystemGraphic::StampGlyph(TAuroraSheet& sheet, int x, int y, int color, uint8_t shadow)
{
    // Colour patterns are 16 x 16 cells, ten to a row from row 48 on, and the glyph uses the 12 x
    // 12 area at offset (2, 4). Colour 13 starts at (50, 68). A colour above 19 would read below
    // the 80 rows of the sheet, so DrawText replaces it first.
    const int patternX = 16 * (color % 10) + 2;
    const int patternY = 48 + 16 * (color / 10) + 4;
    auto put = [&sheet](int px, int py, uint8_t index) {
        if (px >= 0 && py >= 0 && px < sheet.Width() && py < sheet.Height())
            sheet.ScanLine(py)[px] = index;
    };
    // Row by row, shadow before glyph pixel: a glyph pixel always covers the
    // shadow of its upper-left neighbour.
    for (int i = 0; i < GlyphSize; ++i)
        for (int j = 0; j < GlyphSize; ++j) {
            if (GlyphBoard.ScanLine(i)[j] == 0)
                continue;
            // A shadow index of 0 means no shadow. Otherwise it lies one pixel right of and below
            // the glyph pixel.
            if (shadow != 0)
                put(x + j + 1, y + i + 3, shadow);
            put(x + j, y + i + 2, System.ScanLine(patternY + i)[patternX + j]);
        }
}

void TLcfSystemGraphic::DrawText(TAuroraSheet& sheet, int x, int y, std::string_view text, int color)
{
    const uint8_t shadow = System.ScanLine(TextShadowY)[TextShadowX];
    if (color < 0 || color >= TextColorCount)
        color = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (static_cast<uint8_t>(text[pos]) == NarrowSpace) {
            x += NarrowSpaceAdvance;
            ++pos;
            continue;
        }
        const TTextPiece piece = NextPiece(text, pos);
        pos += piece.Consumed;
        const bool hangs = RenderGlyph(piece.Glyph, piece.ExFont);
        // Six pixels stay free at the right. On a 320-pixel sheet a two-byte character has limit
        // 302: an ordinary one is drawn up to x = 301, a hanging mark also at 302.
        const int limit = sheet.Width() - ByteAdvance * piece.Width - ByteAdvance;
        if (x < limit || (x == limit && hangs))
            StampGlyph(sheet, x, y, color, shadow);
        // The pen moves even when the character was not drawn, so nothing after a dropped
        // character can fit again.
        x += ByteAdvance * piece.Width;
    }
}

// "$" and a letter is an EXFONT glyph as wide as a two-byte character;
// "$$" is a "$"; any other character, a lone "$" included, is itself.
TLcfSystemGraphic::TTextPiece TLcfSystemGraphic::NextPiece(std::string_view text, size_t pos) const
{
    if (text[pos] == '$' && pos + 1 < text.size()) {
        if (ExFontGlyphIndex(text[pos + 1]) >= 0)
            return {text.substr(pos, 2), 2, 2, true};
        // Two bytes are consumed but only one is drawn, so "$$" advances 6 pixels.
        if (text[pos + 1] == '$')
            return {text.substr(pos, 1), 2, 1, false};
    }
    const int length = Encoding.CharLength(text, pos);
    return {text.substr(pos, length), static_cast<size_t>(length), length, false};
}

void TLcfSystemGraphic::DrawUpArrow(TAuroraBoard& board, int x, int y)
{
    System.Transparent = true;
    board.Draw(x, y, System, TRect::Sized(40, 8, 16, 8));
}

void TLcfSystemGraphic::DrawDownArrow(TAuroraBoard& board, int x, int y)
{
    System.Transparent = true;
    board.Draw(x, y, System, TRect::Sized(40, 16, 16, 8));
}

void TLcfSystemGraphic::DrawIcon(TAuroraBoard& board, int x, int y, int row, int column)
{
    System.Transparent = true;
    board.Draw(x, y, System, TRect::Sized(128 + 8 * column, 8 * row, 8, 8));
}

void TLcfSystemGraphic::DrawTimer(TAuroraBoard& board, int x, int y, int frames)
{
    System.Transparent = true;
    frames = std::max(frames, 0);
    char text[16];
    // Counts 60 frames to a second: 7530 frames give "02:05". The precision pads each field to two
    // digits, so two digits always stand before the colon.
    std::snprintf(text, sizeof text, "%.2d:%.2d", frames / 3600, frames / 60 % 60);
    // Only the two places of each field have digits; a timer past 99 minutes
    // shows the lower places of its minutes.
    const std::string_view digits(text);
    const size_t colon = digits.find(':');
    const char shown[] = {digits[colon - 2], digits[colon - 1], digits[colon + 1], digits[colon + 2]};
    const int positions[] = {0, 1, 3, 4};
    for (int k = 0; k < 4; ++k)
        board.Draw(x + 8 * positions[k], y, System, TRect::Sized(32 + 8 * (shown[k] - '0'), 32, 8, 16));
    // The colon shows only in the upper half of each 60-frame second, which makes it blink.
    if (frames % 60 >= 30)
        board.Draw(x + 16, y, System, TRect::Sized(112, 32, 8, 16));
}

void TLcfSystemGraphic::DrawShipShadow(TAuroraBoard& board, int x, int y, int level)
{
    System.Transparent = true;
    System.Opacity = level / 4;
    board.Draw(x, y, System, TRect::Sized(128, 32, 16, 16));
    board.Draw(x, y, System, TRect::Sized(144, 32, 16, 16));
    // Put back because later pieces drawn from the same sheet would otherwise come out faint.
    System.Opacity = 255;
}

void TLcfSystemGraphic::DrawGaugeFrom(TAuroraBoard& board, const TAuroraSheet& source, int x, int y, int width,
                                      int sourceY)
{
    // x is the left end of the body; the end caps lie outside it, at x - 16 and x + 25.
    board.Draw(x - 16, y, source, TRect::Sized(0, sourceY, 16, 16));
    board.StretchDraw(TRect::Sized(x, y, GaugeLength, 16), source, TRect::Sized(16, sourceY, 16, 16));
    board.Draw(x + GaugeLength, y, source, TRect::Sized(32, sourceY, 16, 16));
    // The fill is stretched over the body from column 48, or from column 64 once width reaches 25.
    // A width of 0 or less leaves the gauge empty.
    if (width > 0)
        board.StretchDraw(TRect::Sized(x, y, width, 16), source,
                          TRect::Sized(width < GaugeLength ? 48 : 64, sourceY, 16, 16));
}

void TLcfSystemGraphic::DrawGauge(TAuroraBoard& board, int x, int y, int width, int row)
{
    // Row 0 is at picture row 32, and row 2 at 64, the part GaugeStrip also holds.
    DrawGaugeFrom(board, System2, x, y, width, 16 * (row + 2));
}

void TLcfSystemGraphic::DrawGaugeOverlay(TAuroraBoard& board, int x, int y, int width)
{
    DrawGaugeFrom(board, GaugeStrip, x, y, width, 0);
}

void TLcfSystemGraphic::DrawMarkerRow(TAuroraBoard& board, int x, int y, int counter, int sourceY)
{
    static constexpr int Frames[] = {0, 1, 2, 1};
    // Each step lasts 20 counts: counter 70 is step 3 and shows frame 1. Adding 4 keeps the index
    // in range for negative counters, as -30 gives -1 and then 3.
    const int frame = Frames[((counter / 20) % 4 + 4) % 4];
    board.Draw(x, y, System2, TRect::Sized(16 * frame, sourceY, 16, 16));
}

void TLcfSystemGraphic::DrawMarker(TAuroraBoard& board, int x, int y, int counter)
{
    DrawMarkerRow(board, x, y, counter, 0);
}

void TLcfSystemGraphic::DrawMarker2(TAuroraBoard& board, int x, int y, int counter)
{
    DrawMarkerRow(board, x, y, counter, 16);
}

void TLcfSystemGraphic::DrawNumber(TAuroraBoard& board, int x, int y, int number)
{
    // A minus sign keeps its 8-pixel place but is not drawn: -42 puts the 4 at x + 8.
    const std::string text = std::to_string(number);
    for (size_t k = 0; k < text.size(); ++k)
        if (text[k] >= '0' && text[k] <= '9')
            board.Draw(x + 8 * static_cast<int>(k), y, System2, TRect::Sized(8 * (text[k] - '0'), 80, 8, 16));
}

void TLcfSystemGraphic::DrawFrameOverlay(TAuroraBoard& board)
{
    board.Draw(0, 0, Frame, Frame.BoundsRect());
}

} // namespace tarnwell
