#pragma once

#include "data/Catalog.h"
#include "graphics/AssetPictures.h"
#include "graphics/AuroraSheet.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwell {

class TAuroraBoard;
class TLcfgScreen;
struct TGameContext;

// Effects of a picture.
enum TPictureEffect : int { peNone = 0, peRotation = 1, peWave = 2 };

// What the show-picture command sets.
struct TPictureSettings {
    std::string Name;
    int X = 0;
    int Y = 0;
    bool ScrollsWithMap = false;
    int Magnification = 100;
    int TopTransparency = 0;
    int BottomTransparency = 0;
    bool TransparentColor = false;
    int Red = 100;
    int Green = 100;
    int Blue = 100;
    int Saturation = 100;
    int Effect = peNone;
    int EffectStrength = 0;
};

// What the move-picture command sets; a move keeps the picture's map
// scrolling, file and transparent colour.
struct TPictureMove {
    int X = 0;
    int Y = 0;
    int Magnification = 100;
    int TopTransparency = 0;
    int BottomTransparency = 0;
    int Red = 100;
    int Green = 100;
    int Blue = 100;
    int Saturation = 100;
    int Effect = peNone;
    int EffectStrength = 0;
    int Frames = 0;
};

// One of the 40 pictures event scripts show over the map: a file from the
// "Picture" folder centred on a point, scaled, toned, partly transparent,
// turning or waving, gliding to new settings over a number of frames. Each
// value is kept as it is now and as the target of the running move.
class TLcfgPictureItem : public TCatalogItem {
public:
    TLcfgPictureItem() { Clear(); }

    // Where the files come from, and the screen whose flash and shake the
    // picture takes; before the picture is shown or loaded.
    void Attach(std::optional<TAssetPictures> pictures, const TLcfgScreen* screen);

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    // Every field at its default, no picture.
    void Clear() override;
    // A loaded picture loads its file again.
    void AfterLoad() override;

    // ----- saved fields -----
    std::string Name;
    double OriginX = 0;
    double OriginY = 0;
    double X = 0;
    double Y = 0;
    bool ScrollsWithMap = false;
    double Magnification = 100;
    double TopTransparency = 0;
    double BottomTransparency = 0;
    bool TransparentColor = false;
    double Red = 100;
    double Green = 100;
    double Blue = 100;
    double Saturation = 100;
    int32_t Effect = peNone;
    double EffectStrength = 0;
    double TargetX = 0;
    double TargetY = 0;
    int32_t TargetMagnification = 100;
    int32_t TargetTopTransparency = 0;
    int32_t TargetBottomTransparency = 0;
    int32_t TargetRed = 100;
    int32_t TargetGreen = 100;
    int32_t TargetBlue = 100;
    int32_t TargetSaturation = 100;
    int32_t TargetEffectStrength = 0;
    int32_t FramesLeft = 0;
    double Angle = 0; // 256ths of a turn
    int32_t WavePhase = 0;

    void ShowPicture(const TPictureSettings& settings);
    void MovePicture(const TPictureMove& move);
    void ErasePicture();
    void UpdatePicture();
    void DrawPicture(TAuroraBoard& board);
    // The view moved by (DX, DY) pixels: a picture on the map moves the
    // other way.
    void ViewMoved(double dx, double dy);

    bool Shown() const { return FTop.Width() > 0; }
    // The angle as drawn, 0..255.
    int DrawnAngle() const;

private:
    void LoadPictureSheets();
    void UpdateRotationWindDown();

    std::optional<TAssetPictures> FPictures;
    const TLcfgScreen* FScreen = nullptr;
    // The whole picture, or with the transparent colour its top half; the
    // bottom half is drawn only with the transparent colour.
    TAuroraSheet FTop;
    TAuroraSheet FBottom;
    // With the transparent colour, the whole picture too: while both halves
    // have one transparency, drawing it once puts every pixel where the two
    // halves would, at half the cost.
    TAuroraSheet FWhole;
};

// The pictures 1..40.
class TLcfgPicture : public TCatalogList<TLcfgPictureItem> {
public:
    static constexpr int PictureCount = 40;

    TLcfgPicture();

    void Attach(const TGameContext* context, const TLcfgScreen* screen);

    // Always pictures 1..40, all erased.
    void Reset();
    // Missing pictures of 1..40 are added. Records of other numbers (games made
    // with editors that allow more pictures save 1000) are kept as they are,
    // so the save is written back unchanged, but no command reaches them.
    void LoadFromStream(TStreamReader& stream) override;
    void LoadItem(size_t index, TStreamReader& stream) override;

    // The picture with number N; none outside 1..40.
    TLcfgPictureItem* PictureAt(int n) const;
    void UpdatePictures();
    void DrawPictures(TAuroraBoard& board);
    void EraseAllPictures();
    // The view moved by Amount (1/16 pixel) in a direction (0 up, 1 right,
    // 2 down, 3 left).
    void ViewScrolled(int direction, int amount);

private:
    void AttachItem(TLcfgPictureItem& item) const;
    // Pictures 1..40 in order; the others are never shown.
    template <typename Action>
    void ForEachPicture(Action action) const;

    std::optional<TAssetPictures> FPictures;
    const TLcfgScreen* FScreen = nullptr;
};

} // namespace tarnwell
