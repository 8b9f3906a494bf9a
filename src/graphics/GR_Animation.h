#pragma once

#include "graphics/AssetPictures.h"
#include "graphics/AuroraSheet.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

class TAuroraBoard;
class TLcfAnimationItem;
class TLcfSound;

// A flash colour on the 5-bit scale (0..31) with its level in 32nds.
struct TAnimationFlash {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    int Level = 0;
    friend bool operator==(const TAnimationFlash&, const TAnimationFlash&) = default;
};

// Shake kinds of an animation timing.
enum TAnimationShake : int { asNone = 0, asTarget = 1, asScreen = 2 };

// One battle animation of the database as pictures on the board: its cell
// picture (and a copy with every cell flipped, for animations facing the
// other way), the flash and shake of every frame worked out from the
// timings, the drawing of a frame's cells and the sounds due on a frame.
// The owner (the map's screen effects, a battler) counts the frames and
// applies the flashes and shakes to its targets.
class TLcfAnimationGraphic {
public:
    static constexpr int CellSize = 96;
    static constexpr int LargeCellSize = 128;
    static constexpr int CellsAcross = 5;

    // Where the cell pictures come from; none: every frame draws nothing.
    void SetPictures(std::optional<TAssetPictures> pictures) { FPictures = std::move(pictures); }
    // Who plays the frames' sounds; none: they stay silent.
    void SetSoundPlayer(std::function<void(const TLcfSound&)> play) { FPlaySound = std::move(play); }

    // Takes the animation (none clears the tables), loads its picture when
    // it is not the one loaded, and works out the flash and shake tables
    // unless NoTables is set.
    void Setup(const TLcfAnimationItem* animation, bool mirrored, bool noTables = false);
    // Forgets the picture and the mirroring.
    void Clear();

    const TLcfAnimationItem* Animation() const { return FAnimation; }
    int FrameCount() const;
    bool Mirrored() const { return FMirrored; }
    const std::string& PictureName() const { return FPictureName; }

    // Every visible cell of the 0-based frame, centred on (X, Y), with the
    // frame's screen flash.
    void DrawFrame(TAuroraBoard& board, int x, int y, int frame, bool large);
    void DrawCell(TAuroraBoard& board, int x, int y, int frame, int cell, bool applyScreenFlash, bool large);
    // The same with the target's own flash on top.
    void DrawFrameFlashed(TAuroraBoard& board, int x, int y, int frame, int red, int green, int blue, double level,
                          bool large);
    void DrawCellFlashed(TAuroraBoard& board, int x, int y, int frame, int cell, int red, int green, int blue,
                         double level, bool large);

    // The sounds of the timings on this 0-based frame.
    void PlayFrameSounds(int frame) const;

    // Table look-ups; frames outside the tables have no flash and no shake.
    TAnimationFlash TargetFlash(int frame) const;
    TAnimationFlash ScreenFlash(int frame) const;
    int ShakeKind(int frame) const;
    // 0 without timings, otherwise the frame of the last timing, at most 20.
    int TimingLength() const;

private:
    void LoadPicture(const std::string& name, bool large);
    void BuildTables();
    void DrawCellWith(TAuroraBoard& board, int x, int y, int frame, int cell, bool applyScreenFlash, bool large,
                      const TAnimationFlash* ownFlash);

    std::optional<TAssetPictures> FPictures;
    std::function<void(const TLcfSound&)> FPlaySound;
    const TLcfAnimationItem* FAnimation = nullptr;
    std::string FPictureName;
    bool FPictureLarge = false;
    TAuroraSheet FSheet;
    TAuroraSheet FMirroredSheet;
    bool FMirrored = false;
    std::vector<TAnimationFlash> FTargetFlash;
    std::vector<TAnimationFlash> FScreenFlash;
    std::vector<int> FShake;
};

} // namespace tarnwell
