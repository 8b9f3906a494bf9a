#pragma once

// The random layout of a map whose generator is on: floor carved out of
// solid ground by one of four modes, walls above the floor, floor variants
// and scattered two-by-two objects on the upper layer, all from the tiles
// named in the map's generator settings.

#include "core/Geometry.h"
#include "data/LD_Map.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwell {

class TLcfMapTree;
class TRandom;

// How the generator's modes are numbered in the map file.
enum TLcfGeneratorMode : int32_t { gmPassages = 0, gmCaves = 1, gmMaze = 2, gmOpenFloor = 3 };

// For each chipset tile index 0..17 the kind its autotile counts as joined
// with (an autotile drawn as another one's continuation), -1 for none. It
// comes from the chipset's picture, so the caller supplies it.
using TChipKindAliases = std::array<int, 18>;
TChipKindAliases NoChipKindAliases();

// Fills one layer of a map. Works on a copy of the layer, taken when it is
// made, and writes it back at the end of GenerateLayer, so a layer is never
// seen half generated.
class TLcfMapGenerator {
public:
    TLcfMapGenerator(const TLcfMap& map, TLcfMapLayer& layer, const TLcfMapTree& tree, TRandom& random,
                     const TChipKindAliases& aliases);

    // tiles are T0..T17; the upper run uses T6..T17, the lower one T0..T5.
    // party is the party's cell in the lower run, (-1, -1) in the upper one.
    void GenerateLayer(bool upper, int32_t mode, TPoint party, const std::array<uint16_t, 18>& tiles);

    // Puts tile on (x, y), recomputing the autotile pattern for the
    // neighbour-mask bits selected by bits and keeping the others.
    void RecomputeAutotile(int x, int y, int bits, int tile);
    // Puts tile on (x, y) and lets its eight neighbours recompute the sides
    // that face it, so edges stay right on both sides.
    void PaintTile(int x, int y, int tile);

    int Tile(int x, int y) const; // -1 outside (after wrapping)
    const std::vector<TPoint>& Anchors() const { return FAnchors; }

private:
    static constexpr int Uncarved = -1;
    static constexpr int OutsideKind = -2; // the kind of a cell outside the layer
    using TNeighbourKinds = std::array<int, 8>;

    bool Wrap(int& x, int& y) const;
    int Kind(int x, int y) const; // OutsideKind outside the layer
    bool Connected(int kind, int neighbourKind) const;
    int OpenSides(int kind, const TNeighbourKinds& kinds) const;
    static int ShapedTile(int kind, int mask, const TNeighbourKinds& kinds);
    struct TFramedKinds {
        std::vector<uint16_t> Cells; // places in Kinds
        std::vector<int> Kinds;
    };
    TFramedKinds FrameKinds() const;
    void ShapeAllTiles();
    int& Work(int x, int y) { return FWork[x + size_t(y) * FWidth]; }
    bool Carved(int x, int y) const;
    void Carve(int x, int y, int value);

    TPoint Inward(TPoint cell) const;
    void BuildAnchors(TPoint party);
    void GenerateUpper(int32_t mode, const std::array<uint16_t, 18>& tiles);
    void PlaceObject(int x, int y, const uint16_t* object);
    void GenerateLower(int32_t mode, const std::array<uint16_t, 18>& tiles);
    void CarveCaves(int floor);
    void CarveMaze(int floor);
    void Walk(TPoint at, int direction, int horizontalStep, int verticalStep, int floor);
    void CorridorChain(int floor);
    TPoint Corridor(TPoint from, TPoint to, int floor);
    void Widen();
    void PaintWalls(const std::array<uint16_t, 18>& tiles);

    const TLcfMap& FMap;
    TLcfMapLayer& FLayer;
    const TLcfMapTree& FTree;
    TRandom& FRandom;
    TChipKindAliases FAliases;
    int FWidth;
    int FHeight;
    std::vector<uint16_t> FTiles;
    std::vector<int> FWork; // a tile number once carved, Uncarved before
    std::vector<TPoint> FAnchors;
    std::vector<TPoint> FStartCells; // the party's and the vehicles' cells
};

// Both layers of a map, as entering it makes them: the upper layer first,
// then the lower one around the party's cell.
void GenerateMapLayers(TLcfMap& map, const TLcfMapTree& tree, TPoint party, TRandom& random,
                       const TChipKindAliases& aliases);

} // namespace tarnwell
