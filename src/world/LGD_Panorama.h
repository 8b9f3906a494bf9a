#pragma once

#include "data/Catalog.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraSheet.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwell {

class TAuroraBoard;
struct TGameContext;

// How a panorama is shown; the map state passes its effective settings.
struct TPanoramaSettings {
    std::string Name;
    bool Used = false;
    bool HorizontalScroll = false;
    bool VerticalScroll = false;
    bool HorizontalAutoScroll = false;
    bool VerticalAutoScroll = false;
    bool MapLoopsHorizontally = false;
    bool MapLoopsVertically = false;
    bool Transparent = false;
    // The map's panorama glides across a wide picture as the view crosses
    // the map; a battle layer stays put.
    bool FollowsView = true;
    int HorizontalSpeed = 0; // -8..8
    int VerticalSpeed = 0;
    int MapWidth = 0; // tiles
    int MapHeight = 0;
};

// The background picture behind the map's see-through tiles: its scroll
// offset (in 1/32 pixel, so that a scrolling panorama moves at half the
// speed of the map), its automatic drift and the fixed position of a
// panorama that does not scroll. Everything is rebuilt from the map
// state's settings, so the saved record holds no fields.
class TLcfgPanorama : public TCatalogBaseItem {
public:
    TLcfgPanorama() { Clear(); }

    // Where pictures come from and the map whose view a fixed panorama
    // follows.
    void Attach(TGameContext* context);

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override {}
    // Offsets and picture size to 0; the settings stay.
    void Clear() override;
    // A loaded game gets its picture again.
    void AfterLoad() override { LoadPanoramaPicture(); }

    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t PictureWidth = 0;
    int32_t PictureHeight = 0;

    const TPanoramaSettings& Settings() const { return FSettings; }
    const TAuroraSheet& Sheet() const { return FSheet; }
    TAuroraSheet& Sheet() { return FSheet; }
    bool Used() const { return FSettings.Used; }

    void ConfigurePanorama(const TPanoramaSettings& settings);
    // The picture from folder "Panorama" (errors raised), or none when not
    // used; a used panorama without a name is an empty picture.
    void LoadPanoramaPicture();
    // A battle layer's picture from folder "Frame", used or not.
    void LoadFramePicture(const std::string& name);
    void SetOffsetX(int value);
    void SetOffsetY(int value);
    void ApplyFixedPosition();
    // Once per frame.
    void AutoScroll();
    // The 16 x 16 piece behind the screen cell at (X, Y), the screen shaken
    // by (SX, SY).
    void DrawPanoramaCell(TAuroraBoard& board, int x, int y, int sx, int sy) const;

    // The view moved by Amount (1/16 pixel) in a direction (0 up, 1 right,
    // 2 down, 3 left).
    void ViewScrolled(int direction, int amount);

private:
    void LoadPicture(const std::string& folder, const std::string& name);
    void LayOut(const TAuroraSheet& picture);
    void MakeEmpty();

    TGameContext* Context = nullptr;
    std::optional<TAssetPictures> FPictures;
    TPanoramaSettings FSettings;
    TAuroraSheet FSheet;
    // The file the sheet holds, so that arriving on another map with the
    // same panorama does not read it again.
    std::string FLoadedFolder;
    std::string FLoadedName;
};

} // namespace tarnwell
