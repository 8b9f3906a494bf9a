/*
 * Loads, holds and saves one map, and converts between tile numbers and chipset indices. Loading
 * checks the signature, reads the record through DefineField, and relies on AfterLoad to check the
 * size and fit both layers to it. Each layer keeps its own width, height and wrap flags, which
 * have to agree with the map's fields; Clear, AfterLoad and SetScrollType bring them into line.
 * Assigning Width, Height or ScrollType directly does not update the layers.
 */
#include "data/LD_Map.h"

#include "core/ProjectPaths.h"
#include "data/LcfFile.h"

#include <algorithm>
#include <cstdio>

namespace tarnwell {

std::string MapFileName(int32_t mapId)
{
    char name[32];
    // The precision pads to four digits but cuts nothing off, and even the longest 32-bit number
    // fits the buffer.
    std::snprintf(name, sizeof name, "Map%.4d.lmu", mapId);
    return name;
}

void DeleteTempCopy(int32_t mapId)
{
    std::remove((TempFolder() + "TARNWELL_TEMP/" + MapFileName(mapId)).c_str());
}

// Groups are 1000 numbers wide below 3000 and 50 wide from there to 4999: 2999 gives 2, 3050 gives
// 4, 4050 gives 7. Single tiles follow on, 5000 giving 18.
int TileToIndex(int tile)
{
    if (tile < 0)
        return -1;
    if (tile < 3000)
        return tile / 1000;
    if (tile < 4000)
        return (tile - 3000) / 50 + 3;
    if (tile < 5000)
        return (tile - 4000) / 50 + 6;
    return tile - 4982;
}

// Gives the first number of a group, so the pattern within it is lost: 4075 has index 7, which
// comes back as 4050. The offsets make the ranges meet: 3 gives 3000, 6 gives 4000, 17 gives 4550
// and 18 gives 5000.
int IndexToTile(int index)
{
    if (index < 3)
        return index * 1000;
    if (index < 6)
        return index * 50 + 2850;
    if (index > 17)
        return index + 4982;
    return index * 50 + 3700;
}

// --- TLcfMapLayer -------------------------------------------------------------

void TLcfMapLayer::Resize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A separate array is needed because a new width moves the cells: going from 20 to 25 wide,
    // cell (3, 2) moves from entry 43 to 53. FWidth and FHeight must keep the old size until the
    // copy is done.
    TCatalogArray tiles;
    tiles.Bytes.resize(size_t(width) * size_t(height) * 2);
    for (size_t cell = 0; cell < size_t(width) * size_t(height); ++cell)
        tiles.Put<uint16_t>(cell, FFillValue);
    for (int32_t y = 0; y < std::min(height, FHeight); ++y)
        for (int32_t x = 0; x < std::min(width, FWidth); ++x)
            tiles.Put<uint16_t>(x + size_t(y) * width, FTiles.At<uint16_t>(x + size_t(y) * FWidth));
    FTiles = std::move(tiles);
    FWidth = width;
    FHeight = height;
}

int TLcfMapLayer::GetTile(int x, int y) const
{
    // The remainder wraps any distance in one step, where adding the size
    // over and over would take as long as the distance is large.
    auto wrap = [](int at, int size) { return ((at % size) + size) % size; };
    // The width test keeps the remainder from dividing by zero on an empty layer. At width 20, x =
    // -1 becomes 19 and x = 45 becomes 5.
    if (HorizontalWrap && FWidth > 0 && (x < 0 || x >= FWidth))
        x = wrap(x, FWidth);
    if (VerticalWrap && FHeight > 0 && (y < 0 || y >= FHeight))
        y = wrap(y, FHeight);
    if (x < 0 || x >= FWidth || y < 0 || y >= FHeight)
        return -1;
    return FTiles.At<uint16_t>(x + size_t(y) * FWidth);
}

void TLcfMapLayer::SetTile(int x, int y, int tile)
{
    if (x >= 0 && x < FWidth && y >= 0 && y < FHeight)
        FTiles.Put<uint16_t>(x + size_t(y) * FWidth, static_cast<uint16_t>(tile));
}

// --- TLcfMap ------------------------------------------------------------------

void TLcfMap::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    // Layers are read as they come and sized by AfterLoad; they are
    // written with exactly Width x Height cells.
    const auto cells = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Width) * Height, 0, MaxCells));
    // The cell count is multiplied in 64 bits and clamped because this can run before AfterLoad
    // has checked the size.
    switch (id) {
    case 0x01: field.DefineInteger("chipSet", ChipSet, 1); break;
    case 0x02: field.DefineInteger("width", Width, 20); break;
    case 0x03: field.DefineInteger("height", Height, 15); break;
    case 0x0B: field.DefineBlock("scrollType", ScrollType); break;
    case 0x1F: field.DefineFlag("panoramaOn", PanoramaOn, false); break;
    case 0x20: field.DefineText("panorama", Panorama, true); break;
    case 0x21: field.DefineFlag("panoramaHorizontalLoop", PanoramaHorizontalLoop, false); break;
    case 0x22: field.DefineFlag("panoramaVerticalLoop", PanoramaVerticalLoop, false); break;
    case 0x23: field.DefineFlag("panoramaHorizontalAutoScroll", PanoramaHorizontalAutoScroll, false); break;
    case 0x24: field.DefineInteger("panoramaHorizontalSpeed", PanoramaHorizontalSpeed, 0); break;
    case 0x25: field.DefineFlag("panoramaVerticalAutoScroll", PanoramaVerticalAutoScroll, false); break;
    case 0x26: field.DefineInteger("panoramaVerticalSpeed", PanoramaVerticalSpeed, 0); break;
    case 0x28: field.DefineFlag("generate", Generate, false); break;
    case 0x29: field.DefineInteger("generatorMode", GeneratorMode, 0); break;
    case 0x2A: field.DefineFlag("generatorOption", GeneratorOption, false); break;
    case 0x2B: field.DefineInteger("generatorValue1", GeneratorValues[0], 0); break;
    case 0x2C: field.DefineInteger("generatorValue2", GeneratorValues[1], 0); break;
    case 0x2D: field.DefineInteger("generatorValue3", GeneratorValues[2], 0); break;
    case 0x2E: field.DefineInteger("generatorValue4", GeneratorValues[3], 0); break;
    case 0x2F: field.DefineInteger("generatorValue5", GeneratorValues[4], 0); break;
    case 0x30: field.DefineInteger("widen", Widen, 0); break;
    case 0x31: field.DefineInteger("caveWidth", CaveWidth, 4); break;
    // Written unless 1, yet a file without the chunk means 2 (see Clear).
    case 0x32:
        FCaveHeightRead = FCaveHeightRead || reading;
        // Skips the chunk when writing a map that was loaded without one and still has height 2. A
        // loaded 2 that did have its chunk is written again, as is a changed height such as 3.
        if (reading || !FCaveHeightAbsent || CaveHeight != 2)
            field.DefineInteger("caveHeight", CaveHeight, 1);
        break;
    case 0x33: field.DefineFlag("closedBorder", ClosedBorder, true); break;
    case 0x34: field.DefineFlag("tallWalls", TallWalls, true); break;
    case 0x35: field.DefineFlag("floorVariant1", FloorVariant1, true); break;
    case 0x36: field.DefineFlag("floorVariant2", FloorVariant2, true); break;
    case 0x37: field.DefineFlag("upperObjects2", UpperObjects2, true); break;
    case 0x38: field.DefineFlag("upperObjects3", UpperObjects3, true); break;
    case 0x3C: field.DefineBlock("generatorTilesA", GeneratorTilesA); break;
    case 0x3D: field.DefineBlock("generatorTilesB", GeneratorTilesB); break;
    case 0x3E: field.DefineBlock("generatorTiles", GeneratorTiles); break;
    case 0x47:
        // The length read must stay as it is, since AfterLoad compares it with the map's size.
        reading ? field.DefineArray<uint16_t>("lowerLayer", Lower.FTiles)
                : field.DefineArray<uint16_t>("lowerLayer", Lower.FTiles, cells);
        break;
    case 0x48:
        reading ? field.DefineArray<uint16_t>("upperLayer", Upper.FTiles)
                : field.DefineArray<uint16_t>("upperLayer", Upper.FTiles, cells);
        break;
    case 0x51: field.DefineList("events", Events); break;
    case 0x5B: field.DefineInteger("saveCount", SaveCount, 0); break;
    }
}

void TLcfMap::Clear()
{
    TCatalogItem::Clear();
    CaveHeight = 2;
    // Reset after the base call, so that nothing it does to these flags lasts.
    FCaveHeightRead = FCaveHeightAbsent = false;
    for (TLcfMapLayer* layer : {&Lower, &Upper}) {
        // With the old size set to 0, Resize finds no cells to keep and fills the whole layer.
        layer->FWidth = layer->FHeight = 0;
        layer->FTiles.Clear();
        layer->Resize(Width, Height);
    }
    SetScrollType(ScrollType);
}

void TLcfMap::AfterLoad()
{
    FCaveHeightAbsent = !FCaveHeightRead;
    // Tested before any layer is sized. Both limits count: 10000 x 419 passes, while 10000 x 420
    // exceeds the 4194304 cells allowed.
    if (Width < 1 || Height < 1 || Width > MaxSide || Height > MaxSide || int64_t(Width) * Height > MaxCells)
        throw EFileError("The map size " + std::to_string(Width) + " x " + std::to_string(Height) +
                         " is out of range.");
    const size_t bytes = size_t(Width) * size_t(Height) * 2;
    for (TLcfMapLayer* layer : {&Lower, &Upper}) {
        // A 20 x 15 map needs 600 bytes. On a match the tiles stay in place and just the layer's
        // size is set.
        if (layer->FTiles.Bytes.size() == bytes) {
            layer->FWidth = Width;
            layer->FHeight = Height;
        } else {
            layer->FWidth = layer->FHeight = 0;
            layer->FTiles.Clear();
            layer->Resize(Width, Height);
        }
    }
    // The type was read straight into its field, so the wrap flags still have to be set from it.
    SetScrollType(ScrollType);
}

// A value outside TLcfScrollType is stored as it is and turns both wraps off.
void TLcfMap::SetScrollType(uint8_t type)
{
    ScrollType = type;
    for (TLcfMapLayer* layer : {&Lower, &Upper}) {
        layer->HorizontalWrap = type == stHorizontal || type == stBoth;
        layer->VerticalWrap = type == stVertical || type == stBoth;
    }
}

void TLcfMap::LoadFromBytes(const TBytes& bytes)
{
    TStreamReader stream(bytes);
    ReadSignature(stream, Signature);
    LoadFromStream(stream);
}

TBytes TLcfMap::SaveToBytes() const
{
    TStreamWriter stream;
    WriteSignature(stream, Signature);
    SaveToStream(stream);
    return stream.Take();
}

void TLcfMap::LoadFromFile(const std::string& path)
{
    LoadFileWith(path, platform::MapFileKind, [this](const TBytes& bytes) { LoadFromBytes(bytes); });
}

void TLcfMap::LoadMap(const std::string& projectPath, int32_t mapId)
{
    LoadFromFile(ProjectFile(projectPath, MapFileName(mapId)));
    // Set last, so a load that throws leaves the old Id. BuildAnchors compares this Id with the
    // start positions' map ids.
    SetId(mapId);
}

} // namespace tarnwell
