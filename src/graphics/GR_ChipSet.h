#pragma once

#include "graphics/AssetPictures.h"
#include "graphics/AuroraSheet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

class TAuroraBoard;
class TLcfChipSetItem;

// Chip id ranges of the two map layers.
enum TChipRange : int {
    crWaterEnd = 3000,     // 0..2999 water A, water B, deep water
    crAnimatedBase = 3000, // 3000..3149 the three animated tiles
    crAnimatedEnd = 3150,
    crAutoTileBase = 4000, // 4000..4599 the twelve autotiles
    crAutoTileEnd = 4600,
    crLowerBase = 5000, // 5000..5143 plain lower tiles
    crLowerEnd = 5144,
    crUpperBase = 10000, // 10000..10143 upper tiles
    crUpperEnd = 10144,
};

// The chipset table index of a lower-layer chip id (water 0..2, animated
// 3..5, autotiles 6..17, plain tiles 18..161); -1 outside every range.
int LowerChipIndex(int chipId);

// The picture of the current map's chipset and the drawing of single chips
// from it: plain lower and upper tiles, the three kinds of water and the
// twelve autotiles composed from 8 x 8 quarter pieces by their neighbour
// pattern, and the three animated tiles. The map stores chip ids with the
// pattern already chosen; this only decodes and draws them.
class TLcfChipSetGraphic {
public:
    static constexpr int SheetWidth = 480;
    static constexpr int SheetHeight = 256;

    TLcfChipSetGraphic();

    // Where the chipset pictures come from; none: the sheet stays blank.
    void SetPictures(std::optional<TAssetPictures> pictures) { FPictures = std::move(pictures); }

    // Remembers the record (may be none) and loads its picture.
    void SetChipSet(const TLcfChipSetItem* record);
    // Nothing when the name is the current one. A picture that is nowhere
    // is treated as the picture source says (an error, a stand-in or a blank
    // sheet); a damaged one raises the loading error.
    void LoadChipSet(const std::string& name);
    // Takes the picture from a sheet already in memory (tests, tools) and
    // rebuilds the chip entries; the name becomes the current one.
    void LoadChipSetFrom(const TAuroraSheet& picture, const std::string& name);
    void SetAnimation(int animationType, int animationSpeed);

    void DrawChip(TAuroraBoard& board, int x, int y, int size, int chipId, int frameCounter);
    // Whether a lower-layer chip covers its cell completely.
    bool IsSolid(int chipId) const;
    int ChipKindAlias(int index) const;
    void SetTransparent(bool flag) { FSheet.Transparent = flag; }
    void SetOpacityLevel(int level) { FSheet.Opacity = 255 - 30 * level; }

    TAuroraSheet& Sheet() { return FSheet; }
    const std::string& PictureName() const { return FName; }

private:
    struct TChipEntry {
        int X = 0;
        int Y = 0;
        bool Blank = false;
        bool Solid = false;
        int Alias = -1;
    };
    // Entries like the chipset's tables: water 0..2, animated 3..5,
    // autotiles 6..17, lower tiles 18..161.
    static constexpr int EntryCount = 162;

    // Where the 16 x 16 picture of a water chip in one animation phase, or
    // of an autotile chip, is on the sheet: in the chipset's picture when
    // its quarters lie together there, else in a slot below the picture
    // that its quarters were copied into when it was first drawn. A map
    // draws the same few hundred of them every frame, each then in one call.
    struct TComposedChip {
        int16_t X = 0;
        int16_t Y = 0;
        bool Known = false;    // false: not looked at yet
        bool Composed = false; // false: every slot was taken, drawn by quarters
    };
    static constexpr int ComposedTop = SheetHeight;
    static constexpr int ComposedSlots = (SheetWidth / 16) * 32;
    static constexpr int WaterPhases = 3;
    static constexpr int ComposedKeys = crWaterEnd * WaterPhases + (crAutoTileEnd - crAutoTileBase);

    void BuildEntries();
    // The quarters of a water chip (in a phase) or an autotile chip.
    std::array<TPoint, 4> WaterQuarters(int chipId, int phase) const;
    std::array<TPoint, 4> AutoTileQuarters(int chipId) const;
    void DrawComposed(TAuroraBoard& board, int x, int y, int size, int chipId, int phase);
    TComposedChip Compose(const std::array<TPoint, 4>& pieces);
    void DrawTile(TAuroraBoard& board, int x, int y, int size, const TChipEntry& entry);
    void DrawQuarters(TAuroraBoard& board, int x, int y, int size, const std::array<TPoint, 4>& pieces);
    int WaterPhase(int frameCounter) const;

    std::optional<TAssetPictures> FPictures;
    std::string FName;
    int FAnimationType = 0;
    int FAnimationSpeed = 0;
    TAuroraSheet FSheet;
    std::array<TChipEntry, EntryCount> FEntries{};
    std::array<TChipEntry, 144> FUpper{};
    // By water chip id and phase, then by autotile chip id.
    std::vector<TComposedChip> FComposed;
    int FComposedCount = 0;
};

} // namespace tarnwell
