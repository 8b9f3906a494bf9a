#pragma once

// Map files "MapNNNN.lmu": a map's size, chipset, scrolling, panorama,
// random-generation settings, two tile layers and its events.

#include "data/LD_Event.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarnwell {

// "Map%.4d.lmu": Map0007.lmu, Map12345.lmu.
std::string MapFileName(int32_t mapId);

// Deletes the generated copy of a map in the temporary folder
// ("TARNWELL_TEMP/MapNNNN.lmu"); a missing copy is no error.
void DeleteTempCopy(int32_t mapId);

// Chipset tile index of a tile number: autotile groups 0..17, then single
// tiles from 18; -1 for negative numbers.
int TileToIndex(int tile);
// The base tile number of a chipset tile index (the inverse for a group's first number).
int IndexToTile(int index);

// One tile layer: Width x Height 16-bit tile numbers, row-major, top row
// first, cell (x, y) at x + y * Width. Wrapping follows the map's scroll type.
class TLcfMapLayer {
public:
    explicit TLcfMapLayer(uint16_t fillValue) : FFillValue(fillValue) {}

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    uint16_t FillValue() const { return FFillValue; }
    bool HorizontalWrap = false;
    bool VerticalWrap = false;

    // New size; cells inside both sizes are kept, new ones hold FillValue.
    void Resize(int32_t width, int32_t height);
    // Outside the layer the coordinates first wrap where wrapping is on;
    // -1 when still outside.
    int GetTile(int x, int y) const;
    // Ignored outside the layer (no wrapping).
    void SetTile(int x, int y, int tile);

    // The tile numbers as stored (little-endian bytes).
    const TCatalogArray& Tiles() const { return FTiles; }

private:
    friend class TLcfMap;

    uint16_t FFillValue;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TCatalogArray FTiles;
};

enum TLcfScrollType : uint8_t { stNone = 0, stVertical = 1, stHorizontal = 2, stBoth = 3 };

// A map; its Id is the map id.
class TLcfMap : public TCatalogItem {
public:
    static constexpr const char* Signature = "LcfMapUnit";
    // The largest map the reader accepts, so a damaged size cannot ask for
    // gigabytes of tiles. The editor's maps stay far below it.
    static constexpr int32_t MaxSide = 10000;
    static constexpr int64_t MaxCells = int64_t(1) << 22;

    int32_t ChipSet = 1;
    int32_t Width = 20; // in cells
    int32_t Height = 15;
    uint8_t ScrollType = stNone;
    bool PanoramaOn = false;
    std::string Panorama; // picture in folder "Panorama"
    bool PanoramaHorizontalLoop = false;
    bool PanoramaVerticalLoop = false;
    bool PanoramaHorizontalAutoScroll = false;
    int32_t PanoramaHorizontalSpeed = 0;
    bool PanoramaVerticalAutoScroll = false;
    int32_t PanoramaVerticalSpeed = 0;
    bool Generate = false; // layers generated at random on entering
    int32_t GeneratorMode = 0;
    bool GeneratorOption = false;
    std::array<int32_t, 5> GeneratorValues{}; // 0x2B..0x2F, stored only
    int32_t Widen = 0;
    int32_t CaveWidth = 4;
    int32_t CaveHeight = 2;
    bool ClosedBorder = true;
    bool TallWalls = true;
    bool FloorVariant1 = true;
    bool FloorVariant2 = true;
    bool UpperObjects2 = true;
    bool UpperObjects3 = true;
    std::array<uint16_t, 18> GeneratorTilesA{};
    std::array<uint16_t, 18> GeneratorTilesB{};
    std::array<uint16_t, 18> GeneratorTiles{}; // T0..T17 of the generator
    TLcfMapLayer Lower{0};
    TLcfMapLayer Upper{10000};
    TLcfEvent Events;
    int32_t SaveCount = 0; // bumped by the editor on each save

    TLcfMap() { Clear(); }

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    // Defaults, with both layers 20 x 15 of their fill value; the Id stays.
    void Clear() override;
    // Sizes the layers after their chunks were read (a layer chunk of the
    // wrong size is dropped: the layer holds its fill value) and applies the
    // scroll type; an EFileError when the map's size is out of range.
    void AfterLoad() override;
    // Stores the type and sets both layers' wrapping from it.
    void SetScrollType(uint8_t type);

    // The file form: signature and the record.
    void LoadFromBytes(const TBytes& bytes);
    TBytes SaveToBytes() const;
    // Errors name the file. The Id is kept.
    void LoadFromFile(const std::string& path);
    // The project's file of the map, found without regard to case; sets the Id.
    void LoadMap(const std::string& projectPath, int32_t mapId);

private:
    // Files of the older format have no cave height chunk at all; while such
    // a map keeps the 2 that stands for it, it is written without one too.
    bool FCaveHeightRead = false;
    bool FCaveHeightAbsent = false;
};

} // namespace tarnwell
