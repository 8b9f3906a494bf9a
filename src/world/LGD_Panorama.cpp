/*
 * Holds a background picture, works out which part of it lies behind the view, and draws it in 16
 * x 16 pieces. ConfigurePanorama takes the settings first, then a load call fills the sheet, and
 * the offsets come last because they wrap by the picture's size. After that ViewScrolled and
 * AutoScroll move the offset on a scrolling axis, while ApplyFixedPosition derives it from the
 * map's scroll on a fixed one. DrawPanoramaCell turns the offset into whole pixels.
 */
#include "world/LGD_Panorama.h"

#include "core/Arithmetic.h"
#include "graphics/AuroraBoard.h"
#include "world/GameContext.h"
#include "world/LGD_Character.h"
#include "world/LGD_Map.h"
#include "world/WorldPictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tarnwell {

namespace {

// The strips copied past the right and bottom edges, so that a 16 x 16
// piece starting anywhere inside the picture is whole.
constexpr int Border = 16;
constexpr int Piece = 16;
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 240;
constexpr int MaxSpeed = 8;

int Wrapped(int64_t value, int64_t span)
{
    return static_cast<int>(((value % span) + span) % span);
}

} // namespace

void TLcfgPanorama::Attach(TGameContext* context)
{
    Context = context;
    FPictures = WorldPictures(context);
}

void TLcfgPanorama::Clear()
{
    TCatalogBaseItem::Clear();
    OffsetX = OffsetY = PictureWidth = PictureHeight = 0;
}

// Leaves picture and offsets alone. The speed limit of 8 also bounds the shift in AutoScroll, to
// 256 thirty-seconds or 8 pixels a frame.
void TLcfgPanorama::ConfigurePanorama(const TPanoramaSettings& settings)
{
    FSettings = settings;
    FSettings.HorizontalSpeed = Clamp(settings.HorizontalSpeed, -MaxSpeed, MaxSpeed);
    FSettings.VerticalSpeed = Clamp(settings.VerticalSpeed, -MaxSpeed, MaxSpeed);
    FSheet.Transparent = settings.Transparent;
}

// ----- pictures -----

void TLcfgPanorama::MakeEmpty()
{
    // A 16 x 16 picture on a 32 x 32 sheet keeps the drawn pieces whole, as the border in LayOut
    // does.
    PictureWidth = PictureHeight = Piece;
    FSheet.SetSize(2 * Piece, 2 * Piece);
    FSheet.Clear();
    FLoadedName.clear();
}

void TLcfgPanorama::LayOut(const TAuroraSheet& picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    PictureWidth = w;
    PictureHeight = h;
    // A picture 160 wide gets columns 160 to 175 copied from 0 to 15, so a piece starting at 150
    // finds all its columns.
    FSheet.SetSize(w + Border, h + Border);
    FSheet.Clear();
    // The picture repeated past its right and bottom edges (a picture
    // narrower than the strip repeats more than once).
    for (int y = 0; y < h + Border; ++y) {
        const uint8_t* from = picture.ScanLine(y % h);
        uint8_t* to = FSheet.ScanLine(y);
        for (int x = 0; x < w + Border; ++x)
            to[x] = from[x % w];
    }
    FSheet.Palette = picture.Palette;
    FSheet.UpdateColorTable();
}

void TLcfgPanorama::LoadPicture(const std::string& folder, const std::string& name)
{
    if (name.empty()) {
        MakeEmpty();
        return;
    }
    // Clear may have set the picture size to 0 while the sheet stayed, so the size is taken back
    // from the sheet.
    if (folder == FLoadedFolder && name == FLoadedName && FSheet.Width() > Border) {
        PictureWidth = FSheet.Width() - Border;
        PictureHeight = FSheet.Height() - Border;
        return;
    }
    TAuroraSheet picture;
    picture.AutoSize = true;
    if (FPictures)
        FPictures->LoadSheet(picture, folder, name);
    if (picture.Width() == 0 || picture.Height() == 0) {
        MakeEmpty();
        return;
    }
    LayOut(picture);
    // Noted last: if LoadSheet throws, the old name still matches the old sheet.
    FLoadedFolder = folder;
    FLoadedName = name;
}

void TLcfgPanorama::LoadPanoramaPicture()
{
    if (!FSettings.Used) {
        PictureWidth = PictureHeight = 0;
        FSheet.Release();
        FLoadedName.clear();
    } else {
        LoadPicture("Panorama", FSettings.Name);
    }
    ApplyFixedPosition();
}

void TLcfgPanorama::LoadFramePicture(const std::string& name)
{
    LoadPicture("Frame", name);
}

// ----- the offset -----

void TLcfgPanorama::SetOffsetX(int value)
{
    OffsetX = PictureWidth > 0 ? Wrapped(value, int64_t{32} * PictureWidth) : 0;
}

void TLcfgPanorama::SetOffsetY(int value)
{
    OffsetY = PictureHeight > 0 ? Wrapped(value, int64_t{32} * PictureHeight) : 0;
}

// A panorama that does not scroll shows its left (top) edge while the view
// is at the map's left (top) edge and its last screenful when the view is
// at the other end.
void TLcfgPanorama::ApplyFixedPosition()
{
    const int scrollX = Context && Context->Map ? Context->Map->ScrollX : 0;
    const int scrollY = Context && Context->Map ? Context->Map->ScrollY : 0;
    if (!FSettings.HorizontalScroll && !FSettings.MapLoopsHorizontally) {
        // The view can travel a pixels, and c is the part of the picture beyond one screen, at
        // most a. A 40-tile map with a 480-pixel picture has a = 320 and c = 160; at the right end
        // scrollX is 5120, so the offset is 5120 / 32 = 160 pixels, the last screenful. On a
        // 20-tile map a is 0 and the division is skipped.
        const int64_t a = (FSettings.MapWidth - 20) * int64_t{16};
        const int64_t c = std::min<int64_t>(a, std::max(0, PictureWidth - ScreenWidth));
        OffsetX = a != 0 && FSettings.FollowsView ? static_cast<int32_t>(c * scrollX * 2 / a) : 0;
    }
    if (!FSettings.VerticalScroll && !FSettings.MapLoopsVertically) {
        const int64_t a = (FSettings.MapHeight - 15) * int64_t{16};
        const int64_t c = std::min<int64_t>(a, std::max(0, PictureHeight - ScreenHeight));
        SetOffsetY(a != 0 && FSettings.FollowsView ? static_cast<int32_t>(c * scrollY * 2 / a) : 0);
    }
}

void TLcfgPanorama::ViewScrolled(int direction, int amount)
{
    switch (direction) {
    case drRight:
    case drLeft:
        // The amount is in 1/16 pixel but goes into a 1/32 offset, hence the half speed. A fixed
        // axis is worked out from the map's scroll, which has to be updated before this call.
        if (FSettings.HorizontalScroll)
            SetOffsetX(direction == drRight ? OffsetX + amount : OffsetX - amount);
        else
            ApplyFixedPosition();
        break;
    case drDown:
    case drUp:
        if (FSettings.VerticalScroll)
            SetOffsetY(direction == drDown ? OffsetY + amount : OffsetY - amount);
        else
            ApplyFixedPosition();
        break;
    default: break;
    }
}

// A negative speed drifts the picture left (up), a positive one right
// (down), by 2^|speed| thirty-seconds of a pixel a frame.
void TLcfgPanorama::AutoScroll()
{
    // Speed 3 drifts by 8/32, a quarter pixel a frame. Speed 0 is shut out because 1 << 0 would
    // still move the picture.
    if (FSettings.HorizontalScroll && FSettings.HorizontalAutoScroll && FSettings.HorizontalSpeed != 0) {
        const int n = 1 << std::abs(FSettings.HorizontalSpeed);
        ViewScrolled(FSettings.HorizontalSpeed < 0 ? drRight : drLeft, n);
    }
    if (FSettings.VerticalScroll && FSettings.VerticalAutoScroll && FSettings.VerticalSpeed != 0) {
        const int n = 1 << std::abs(FSettings.VerticalSpeed);
        ViewScrolled(FSettings.VerticalSpeed < 0 ? drDown : drUp, n);
    }
}

// ----- drawing -----

void TLcfgPanorama::DrawPanoramaCell(TAuroraBoard& board, int x, int y, int sx, int sy) const
{
    if (!FSettings.Used || PictureWidth < 1 || PictureHeight < 1)
        return;
    // Wrapping keeps u below the picture's width, and the border supplies the rest of a piece that
    // starts near the edge.
    const int u = Wrapped(int64_t{OffsetX / 32} + x - sx, PictureWidth);
    const int v = Wrapped(int64_t{OffsetY / 32} + y - sy, PictureHeight);
    board.Draw(x, y, FSheet, TRect::Sized(u, v, Piece, Piece));
}

} // namespace tarnwell
