/*
 * Shows a battle's background in one of two modes that Load chooses: one or two panorama layers,
 * or a single still picture. FLayered records the mode and FSecondLayer whether layer 1 is in use;
 * Scroll and Draw branch on these flags. Attach has to come before Load, because the picture
 * lookup goes through the context it stores.
 */
#include "battle/BattleBackground.h"

#include "data/LD_Ground.h"
#include "graphics/AuroraBoard.h"
#include "world/LGD_Screen.h"
#include "world/WorldPictures.h"

namespace tarnwell {

namespace {

// In pixels: 20 columns and 15 rows of 16 cover 320 x 240.
constexpr int Piece = 16;
// A layer is laid out as a panorama over a map the size of the screen.
constexpr int ScreenColumns = 20;
constexpr int ScreenRows = 15;

} // namespace

void TBattleBackground::Attach(TGameContext* context)
{
    Context = context;
    for (TLcfgPanorama& layer : FLayers)
        layer.Attach(context);
}

// Context is kept, so Load can follow without another Attach.
void TBattleBackground::Release()
{
    FBackdrop.Release();
    for (TLcfgPanorama& layer : FLayers) {
        layer.ConfigurePanorama({});
        layer.Clear();
    }
    FLayered = FSecondLayer = false;
}

void TBattleBackground::Load(const TLcfGroundItem* terrain, const std::string& backdropName)
{
    // The old pictures and mode flags go first, so a load that ends without a name does not keep
    // the last battle's background.
    Release();
    if (terrain && terrain->BackgroundType == 1) {
        FLayered = true;
        FSecondLayer = terrain->Layer2On;
        const TLcfGroundLayer& first = terrain->Layer1;
        LoadLayer(0, first.Picture, first.ScrollX, first.ScrollY, first.SpeedX, first.SpeedY);
        if (FSecondLayer) {
            const TLcfGroundLayer& second = terrain->Layer2;
            LoadLayer(1, second.Picture, second.ScrollX, second.ScrollY, second.SpeedX, second.SpeedY);
        }
        // Layered terrain does not reach the backdrop code below: backdropName is ignored even
        // when it is given.
        return;
    }
    std::string name = backdropName;
    if (terrain && name.empty())
        name = terrain->Backdrop;
    if (name.empty())
        return;
    FBackdrop.AutoSize = true;
    if (std::optional<TAssetPictures> pictures = WorldPictures(Context))
        pictures->LoadSheet(FBackdrop, "Backdrop", name);
}

void TBattleBackground::LoadLayer(int index, const std::string& picture, bool scrollX, bool scrollY, int speedX,
                                  int speedY)
{
    TPanoramaSettings settings;
    settings.Name = picture;
    settings.Used = true;
    settings.HorizontalScroll = scrollX;
    settings.VerticalScroll = scrollY;
    // A speed of 0 turns the drift off on that axis, so speeds of 2 and 0 drift sideways only.
    settings.HorizontalAutoScroll = speedX != 0;
    settings.VerticalAutoScroll = speedY != 0;
    settings.HorizontalSpeed = speedX;
    settings.VerticalSpeed = speedY;
    // The second layer lies over the first and lets it through.
    settings.Transparent = index == 1;
    settings.FollowsView = false;
    settings.MapWidth = ScreenColumns;
    settings.MapHeight = ScreenRows;
    TLcfgPanorama& layer = FLayers[static_cast<size_t>(index)];
    layer.ConfigurePanorama(settings);
    layer.Clear();
    layer.LoadFramePicture(picture);
    layer.ApplyFixedPosition();
}

void TBattleBackground::Scroll()
{
    if (!FLayered)
        return;
    FLayers[0].AutoScroll();
    if (FSecondLayer)
        FLayers[1].AutoScroll();
}

void TBattleBackground::Draw(TAuroraBoard& board, const TLcfgScreen* screen)
{
    // Without a screen the background is drawn unshaken and untoned.
    const int sx = screen ? screen->ShakeX : 0;
    const int sy = screen ? screen->ShakeY : 0;
    if (!FLayered) {
        if (FBackdrop.Width() == 0)
            return;
        if (screen)
            screen->ApplyScreenTone(FBackdrop);
        board.Draw(sx, sy, FBackdrop, FBackdrop.BoundsRect());
        return;
    }
    // One row and column beyond each edge; the pieces take the shake from
    // the picture, so a shaken screen shows no gap.
    for (int index = 0; index < (FSecondLayer ? 2 : 1); ++index) {
        // Layer 0 is drawn first so that the second ends up over it. Rows -1 to 15 and columns -1
        // to 20 make 17 x 22 = 374 pieces per layer.
        TLcfgPanorama& layer = FLayers[static_cast<size_t>(index)];
        if (screen)
            screen->ApplyScreenTone(layer.Sheet());
        for (int row = -1; row <= ScreenRows; ++row)
            for (int column = -1; column <= ScreenColumns; ++column)
                layer.DrawPanoramaCell(board, column * Piece, row * Piece, sx, sy);
    }
}

} // namespace tarnwell
