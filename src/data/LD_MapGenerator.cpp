#include "data/LD_MapGenerator.h"

#include "core/Random.h"
#include "data/LD_MapTree.h"

#include <algorithm>

namespace tarnwell {

namespace {

// Neighbour weights of an autotile mask: a set bit is an open side or corner.
struct TNeighbour {
    int Dx;
    int Dy;
    int Bit;
    int FacingBits; // the bits of this neighbour's own mask that face back
};
constexpr std::array<TNeighbour, 8> Neighbours{{
    {-1, -1, 1, 4},
    {1, -1, 2, 8},
    {1, 1, 4, 1},
    {-1, 1, 8, 2},
    {-1, 0, 16, 64 + 4 + 2},
    {0, -1, 32, 128 + 8 + 4},
    {1, 0, 64, 16 + 8 + 1},
    {0, 1, 128, 32 + 2 + 1},
}};
enum : int { nbTopLeft, nbTopRight, nbBottomRight, nbBottomLeft, nbLeft, nbTop, nbRight, nbBottom };

constexpr std::array<uint8_t, 50> PatternToMask{
    0,  1,  2,  3,   4,   5,   6,   7,  8,   9,  10, 11,  12,  13,  14,  15,  25,  27,  29,  31,  35,  39,  43, 47, 70,
    78, 71, 79, 140, 141, 142, 143, 95, 175, 59, 63, 103, 111, 206, 207, 157, 159, 127, 191, 223, 239, 255, 0,  0,  0};

constexpr std::array<uint8_t, 256> MakeMaskToPattern()
{
    std::array<uint8_t, 256> table{};
    for (int m = 0; m < 16; ++m) {
        table[m] = uint8_t(m);
        table[16 + m] = uint8_t(16 + ((m >> 1) & 3));
        table[32 + m] = uint8_t(20 + (m >> 2));
        table[48 + m] = uint8_t(34 + ((m >> 2) & 1));
        table[64 + m] = uint8_t((m < 8 ? 24 : 25) + 2 * (m & 1));
        table[80 + m] = 32;
        table[96 + m] = uint8_t(m < 8 ? 36 : 37);
        table[112 + m] = 42;
        table[128 + m] = uint8_t(28 + (m & 3));
        table[144 + m] = uint8_t(40 + ((m >> 1) & 1));
        table[160 + m] = 33;
        table[176 + m] = 43;
        table[192 + m] = uint8_t(38 + (m & 1));
        table[208 + m] = 44;
        table[224 + m] = 45;
        table[240 + m] = 46;
    }
    return table;
}
constexpr std::array<uint8_t, 256> MaskToPattern = MakeMaskToPattern();

constexpr int AutoTileEnd = 5000;
constexpr int FirstPlainKind = 6;
constexpr int DeepWater = 2;

} // namespace

TChipKindAliases NoChipKindAliases()
{
    TChipKindAliases aliases;
    aliases.fill(-1);
    return aliases;
}

TLcfMapGenerator::TLcfMapGenerator(const TLcfMap& map, TLcfMapLayer& layer, const TLcfMapTree& tree, TRandom& random,
                                   const TChipKindAliases& aliases)
    : FMap(map), FLayer(layer), FTree(tree), FRandom(random), FAliases(aliases), FWidth(layer.Width()),
      FHeight(layer.Height())
{
    FTiles.resize(size_t(std::max(FWidth, 0)) * size_t(std::max(FHeight, 0)));
    for (size_t cell = 0; cell < FTiles.size(); ++cell)
        FTiles[cell] = layer.Tiles().At<uint16_t>(cell);
}

// ----- the copy of the layer -----

bool TLcfMapGenerator::Wrap(int& x, int& y) const
{
    auto wrap = [](int at, int size) { return ((at % size) + size) % size; };
    if (FLayer.HorizontalWrap && FWidth > 0)
        x = wrap(x, FWidth);
    if (FLayer.VerticalWrap && FHeight > 0)
        y = wrap(y, FHeight);
    return x >= 0 && x < FWidth && y >= 0 && y < FHeight;
}

int TLcfMapGenerator::Tile(int x, int y) const
{
    if (!Wrap(x, y))
        return -1;
    return FTiles[x + size_t(y) * FWidth];
}

int TLcfMapGenerator::Kind(int x, int y) const
{
    const int tile = Tile(x, y);
    return tile < 0 ? OutsideKind : TileToIndex(tile);
}

bool TLcfMapGenerator::Connected(int kind, int neighbourKind) const
{
    if (neighbourKind == OutsideKind || neighbourKind == kind)
        return true;
    if (kind < FirstPlainKind && neighbourKind < FirstPlainKind)
        return true;
    return neighbourKind >= 0 && neighbourKind < int(FAliases.size()) && FAliases[neighbourKind] == kind;
}

// The bits of kind's neighbour mask: a set bit is a neighbour it does not
// join with.
int TLcfMapGenerator::OpenSides(int kind, const TNeighbourKinds& kinds) const
{
    int open = 0;
    for (size_t i = 0; i < Neighbours.size(); ++i)
        if (!Connected(kind, kinds[i]))
            open |= Neighbours[i].Bit;
    return open;
}

// The chip of kind drawn for the neighbour mask: its autotile pattern and,
// for water, the quarters that meet the other depth of water.
int TLcfMapGenerator::ShapedTile(int kind, int mask, const TNeighbourKinds& kinds)
{
    int value = IndexToTile(kind);
    if (value < AutoTileEnd)
        value += MaskToPattern[size_t(mask)];
    if (kind < 0 || kind > DeepWater)
        return value;
    auto matches = [&](int n, bool corner) {
        if (kind == DeepWater)
            return kinds[size_t(n)] == 0 || kinds[size_t(n)] == 1 || kinds[size_t(n)] == OutsideKind;
        return corner ? (mask & Neighbours[size_t(n)].Bit) == 0 : kinds[size_t(n)] == DeepWater;
    };
    auto quarter = [&](int corner, int side1, int side2) {
        return matches(corner, true) && matches(side1, false) && matches(side2, false);
    };
    int quarters = 0;
    quarters |= quarter(nbTopLeft, nbTop, nbLeft) ? 1 : 0;
    quarters |= quarter(nbTopRight, nbTop, nbRight) ? 2 : 0;
    quarters |= quarter(nbBottomLeft, nbBottom, nbLeft) ? 4 : 0;
    quarters |= quarter(nbBottomRight, nbBottom, nbRight) ? 8 : 0;
    return value + 50 * quarters;
}

void TLcfMapGenerator::RecomputeAutotile(int x, int y, int bits, int tile)
{
    if (!Wrap(x, y))
        return;
    const int kind = TileToIndex(tile);
    const int pattern = tile % 50 == 49 ? 0 : tile % 50;
    const int old = tile < AutoTileEnd ? PatternToMask[size_t(pattern)] : 0;
    TNeighbourKinds kinds{};
    for (size_t i = 0; i < Neighbours.size(); ++i)
        kinds[i] = Kind(x + Neighbours[i].Dx, y + Neighbours[i].Dy);
    const int mask = ((bits & OpenSides(kind, kinds)) | (~bits & old)) & 255;
    FTiles[x + size_t(y) * FWidth] = static_cast<uint16_t>(ShapedTile(kind, mask, kinds));
}

void TLcfMapGenerator::PaintTile(int x, int y, int tile)
{
    RecomputeAutotile(x, y, 255, tile);
    for (const TNeighbour& n : Neighbours) {
        const int held = Tile(x + n.Dx, y + n.Dy);
        if (held >= 0)
            RecomputeAutotile(x + n.Dx, y + n.Dy, n.FacingBits, held);
    }
}

// The layer's kinds with a frame of one cell around them: the frame holds
// the cells a looping layer wraps to, elsewhere OutsideKind. Each cell holds
// the place of its kind in Kinds; a layout holds only the few kinds of the
// generator's tiles, so the neighbour rule can be tabled for them.
TLcfMapGenerator::TFramedKinds TLcfMapGenerator::FrameKinds() const
{
    static constexpr uint16_t NoPlace = UINT16_MAX;
    TFramedKinds framed;
    const size_t stride = size_t(FWidth) + 2;
    framed.Cells.resize(stride * size_t(FHeight + 2));
    auto place = [&](int kind) {
        const auto found = std::find(framed.Kinds.begin(), framed.Kinds.end(), kind);
        if (found != framed.Kinds.end())
            return uint16_t(found - framed.Kinds.begin());
        framed.Kinds.push_back(kind);
        return uint16_t(framed.Kinds.size() - 1);
    };
    std::vector<uint16_t> placeOfTile(size_t(UINT16_MAX) + 1, NoPlace);
    for (int y = -1; y <= FHeight; ++y)
        for (int x = -1; x <= FWidth; ++x) {
            uint16_t& cell = framed.Cells[size_t(x + 1) + size_t(y + 1) * stride];
            if (x < 0 || x >= FWidth || y < 0 || y >= FHeight) {
                cell = place(Kind(x, y));
                continue;
            }
            uint16_t& known = placeOfTile[FTiles[x + size_t(y) * FWidth]];
            if (known == NoPlace)
                known = place(TileToIndex(FTiles[x + size_t(y) * FWidth]));
            cell = known;
        }
    return framed;
}

// Painting a tile never changes the kind of any cell, only patterns, and a
// cell's pattern depends on nothing but its neighbours' kinds. So painting
// every cell of a finished layout through PaintTile, in any order, ends in
// the patterns one pass over the layout computes from the kinds; the pass
// costs one mask per cell where painting cost nine.
void TLcfMapGenerator::ShapeAllTiles()
{
    const TFramedKinds framed = FrameKinds();
    const size_t kinds = framed.Kinds.size();
    std::vector<uint8_t> joins(kinds * kinds); // kind a joins neighbour kind b
    for (size_t a = 0; a < kinds; ++a)
        for (size_t b = 0; b < kinds; ++b)
            joins[a * kinds + b] = Connected(framed.Kinds[a], framed.Kinds[b]);
    const ptrdiff_t stride = ptrdiff_t(FWidth) + 2;
    std::array<ptrdiff_t, 8> offsets{};
    for (size_t i = 0; i < Neighbours.size(); ++i)
        offsets[i] = Neighbours[i].Dx + Neighbours[i].Dy * stride;
    // Away from water a tile follows from its kind and mask alone.
    std::vector<int> shaped(kinds * 256, -1);
    for (int y = 0; y < FHeight; ++y) {
        const uint16_t* row = framed.Cells.data() + 1 + (y + 1) * stride;
        for (int x = 0; x < FWidth; ++x) {
            const uint16_t* at = row + x;
            const size_t place = *at;
            int mask = 0;
            // Without branches: the neighbours of floor with variants
            // join and part at random.
            for (size_t i = 0; i < offsets.size(); ++i)
                mask |= Neighbours[i].Bit * (1 - joins[place * kinds + at[offsets[i]]]);
            const int kind = framed.Kinds[place];
            int& known = shaped[place * 256 + size_t(mask)];
            if (known < 0) {
                TNeighbourKinds around{};
                for (size_t i = 0; i < offsets.size(); ++i)
                    around[i] = framed.Kinds[at[offsets[i]]];
                const int tile = ShapedTile(kind, mask, around);
                if (kind > DeepWater)
                    known = tile;
                FTiles[x + size_t(y) * FWidth] = static_cast<uint16_t>(tile);
                continue;
            }
            FTiles[x + size_t(y) * FWidth] = static_cast<uint16_t>(known);
        }
    }
}

// ----- the work grid -----

bool TLcfMapGenerator::Carved(int x, int y) const
{
    return x >= 0 && x < FWidth && y >= 0 && y < FHeight && FWork[x + size_t(y) * FWidth] != Uncarved;
}

void TLcfMapGenerator::Carve(int x, int y, int value)
{
    if (x >= 0 && x < FWidth && y >= 0 && y < FHeight)
        Work(x, y) = value;
}

// ----- anchors: the cells every layout joins up -----

// The closed border and the maze clear the layer's outermost frame, so a
// layout reaches a cell on it only through the cell one step inward.
TPoint TLcfMapGenerator::Inward(TPoint cell) const
{
    cell.X = cell.X == 0 ? 1 : cell.X == FWidth - 1 ? FWidth - 2 : cell.X;
    cell.Y = cell.Y == 0 ? 1 : cell.Y == FHeight - 1 ? FHeight - 2 : cell.Y;
    return cell;
}

void TLcfMapGenerator::BuildAnchors(TPoint party)
{
    FAnchors.clear();
    FStartCells.clear();
    const int events = int(FMap.Events.Count());
    const size_t length = size_t(events) + size_t(FWidth + FHeight) / 100 + 5;
    for (const TLcfEventItem& event : FMap.Events)
        FAnchors.push_back(Inward({event.X, event.Y}));
    while (FAnchors.size() < length)
        FAnchors.push_back({1 + FRandom.Next(FWidth - 2), 2 + FRandom.Next(FHeight - 3)});
    // The party and the vehicles stand on their very cells, which may lie on
    // the frame (a save made there, a teleport's target): the layout joins
    // the cell inward of each, and the lower run links them up.
    auto start = [&](size_t entry, TPoint cell) {
        FAnchors[entry] = Inward(cell);
        FStartCells.push_back(cell);
    };
    for (int vehicle = svBoat; vehicle <= svAirship; ++vehicle)
        if (FTree.StartPosition.MapId(vehicle) == FMap.Id())
            start(size_t(events + vehicle), {FTree.StartPosition.X(vehicle), FTree.StartPosition.Y(vehicle)});
    if (party.X >= 0 && party.Y >= 0)
        start(size_t(events), party);
    for (size_t j = 0; j < length; ++j)
        std::swap(FAnchors[j], FAnchors[size_t(FRandom.Next(int(length)))]);
    // Tiny maps and cells of damaged files would put anchors outside; every
    // layout operation relies on them being inside.
    for (TPoint& anchor : FAnchors) {
        anchor.X = std::clamp(anchor.X, 0, std::max(FWidth - 1, 0));
        anchor.Y = std::clamp(anchor.Y, 0, std::max(FHeight - 1, 0));
    }
}

// ----- the layer as a whole -----

void TLcfMapGenerator::GenerateLayer(bool upper, int32_t mode, TPoint party, const std::array<uint16_t, 18>& tiles)
{
    if (FWidth <= 0 || FHeight <= 0)
        return;
    FTiles.assign(size_t(FWidth) * FHeight, upper ? FLayer.FillValue() : tiles[0]);
    FWork.assign(FTiles.size(), Uncarved);
    BuildAnchors(party);
    if (upper)
        GenerateUpper(mode, tiles);
    else
        GenerateLower(mode, tiles);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            FLayer.SetTile(x, y, FTiles[x + size_t(y) * FWidth]);
    FWork = {};
}

void TLcfMapGenerator::GenerateUpper(int32_t mode, const std::array<uint16_t, 18>& tiles)
{
    if (mode != gmOpenFloor)
        return;
    for (const TPoint& anchor : FAnchors)
        Carve(anchor.X, anchor.Y, 1);
    const int firstRow = FMap.TallWalls ? 2 : 1;
    for (int j = firstRow; j <= FHeight - 3; ++j)
        for (int k = 1; k <= FWidth - 3; ++k) {
            if (FRandom.Next(32) == 0)
                PlaceObject(k, j, &tiles[6]);
            if (FMap.UpperObjects2 && FRandom.Next(64) == 0)
                PlaceObject(k, j, &tiles[10]);
            if (FMap.UpperObjects3 && FRandom.Next(128) == 0)
                PlaceObject(k, j, &tiles[14]);
        }
}

// An object goes only where it covers no anchor and no other object with a
// visible tile, so events and start cells stay free of it.
void TLcfMapGenerator::PlaceObject(int x, int y, const uint16_t* object)
{
    const std::array<TPoint, 4> cells{{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}};
    if (Carved(x, y))
        return;
    for (size_t i = 1; i < cells.size(); ++i)
        if (object[i] != FLayer.FillValue() && Carved(cells[i].X, cells[i].Y))
            return;
    for (size_t i = 0; i < cells.size(); ++i) {
        FTiles[cells[i].X + size_t(cells[i].Y) * FWidth] = object[i];
        Work(cells[i].X, cells[i].Y) = 1;
    }
}

void TLcfMapGenerator::GenerateLower(int32_t mode, const std::array<uint16_t, 18>& tiles)
{
    const int floor = tiles[3];
    switch (mode) {
    case gmPassages: CorridorChain(floor); break;
    case gmCaves: CarveCaves(floor); break;
    case gmMaze: CarveMaze(floor); break;
    case gmOpenFloor:
        for (int y = FMap.TallWalls ? 2 : 1; y < FHeight; ++y)
            for (int x = 1; x < FWidth; ++x)
                Work(x, y) = floor;
        break;
    default: break;
    }
    if (FMap.Widen > 0)
        Widen();
    for (const TPoint& anchor : FAnchors)
        for (const TNeighbour& n : Neighbours)
            Carve(anchor.X + n.Dx, anchor.Y + n.Dy, floor);
    if (FMap.ClosedBorder)
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                if (x == 0 || y == 0 || x == FWidth - 1 || y == FHeight - 1)
                    Work(x, y) = Uncarved;
    for (const TPoint& anchor : FAnchors)
        Carve(anchor.X, anchor.Y, floor);
    // A start cell on the frame and the cell between it and its anchor.
    for (const TPoint& cell : FStartCells) {
        Carve(cell.X, cell.Y, floor);
        Carve(Inward(cell).X, cell.Y, floor);
    }
    for (int& cell : FWork)
        if (cell == floor) {
            const int roll = FRandom.Next(16);
            if (FMap.FloorVariant1 && roll >= 1 && roll <= 3)
                cell = tiles[4];
            else if (FMap.FloorVariant2 && roll == 4)
                cell = tiles[5];
        }
    for (size_t cell = 0; cell < FWork.size(); ++cell)
        if (FWork[cell] != Uncarved)
            FTiles[cell] = static_cast<uint16_t>(FWork[cell]);
    PaintWalls(tiles);
    ShapeAllTiles();
}

// Each carved area grows one cell to the left and one cell upward.
void TLcfMapGenerator::Widen()
{
    for (int y = 1; y < FHeight; ++y)
        for (int x = 1; x < FWidth - 1; ++x)
            if (Work(x + 1, y) != Uncarved)
                Work(x, y) = Work(x + 1, y);
    for (int y = 1; y < FHeight - 1; ++y)
        for (int x = 1; x < FWidth; ++x)
            if (Work(x, y + 1) != Uncarved)
                Work(x, y) = Work(x, y + 1);
}

// Solid ground right above floor becomes a wall face (and a wall top above
// it with tall walls); a gap too small for a wall is filled with floor.
void TLcfMapGenerator::PaintWalls(const std::array<uint16_t, 18>& tiles)
{
    for (int y = 1; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            if (!Carved(x, y) || Carved(x, y - 1))
                continue;
            int face = y >= 2 && Carved(x, y - 2) ? tiles[3] : tiles[1];
            int top = -1;
            if (FMap.TallWalls && y >= 2 && !Carved(x, y - 2)) {
                top = tiles[2];
                if (y >= 3 && Carved(x, y - 3))
                    face = top = tiles[3];
            }
            FTiles[x + size_t(y - 1) * FWidth] = static_cast<uint16_t>(face);
            if (top >= 0)
                FTiles[x + size_t(y - 2) * FWidth] = static_cast<uint16_t>(top);
        }
}

// ----- passages -----

void TLcfMapGenerator::CorridorChain(int floor)
{
    TPoint start = FAnchors.front();
    for (size_t j = 0; j + 1 < FAnchors.size(); ++j)
        start = Corridor(start, FAnchors[j + 1], floor);
}

// An L from one point to the other; the next corridor may branch off its
// horizontal arm. Returns where the next corridor starts.
TPoint TLcfMapGenerator::Corridor(TPoint from, TPoint to, int floor)
{
    const bool straight = from.X == to.X || from.Y == to.Y;
    const bool firstForm = straight || FRandom.Next(2) == 0;
    TPoint next = to;
    int column = 0;
    if (firstForm) {
        const int row = from.X >= to.X ? to.Y : from.Y;
        column = from.X >= to.X ? from.X : to.X;
        for (int x = std::min(from.X, to.X); x <= std::max(from.X, to.X); ++x) {
            Carve(x, row, floor);
            if (FRandom.Next(16) == 0)
                next = {x, row};
        }
    } else {
        const int row = from.X >= to.X ? from.Y : to.Y;
        column = from.X >= to.X ? to.X : from.X;
        for (int x = std::min(from.X, to.X); x <= std::max(from.X, to.X); ++x)
            Carve(x, row, floor);
    }
    for (int y = std::min(from.Y, to.Y); y <= std::max(from.Y, to.Y); ++y)
        Carve(column, y, floor);
    return next;
}

// ----- caves -----

// Only whether a cell lies in some block matters, so the blocks are summed
// in a difference grid: a block costs four additions however wide it is.
void TLcfMapGenerator::CarveCaves(int floor)
{
    const int64_t halfWidth = FMap.CaveWidth / 2;
    const int64_t halfHeight = FMap.CaveHeight / 2;
    std::vector<int32_t> blocks(size_t(FWidth + 1) * (FHeight + 1), 0);
    auto add = [&](int64_t left, int64_t top, int64_t right, int64_t bottom) {
        if (left > right || top > bottom)
            return;
        const size_t stride = size_t(FWidth) + 1;
        blocks[size_t(left) + size_t(top) * stride] += 1;
        blocks[size_t(right + 1) + size_t(top) * stride] -= 1;
        blocks[size_t(left) + size_t(bottom + 1) * stride] -= 1;
        blocks[size_t(right + 1) + size_t(bottom + 1) * stride] += 1;
    };
    auto block = [&](TPoint at) {
        const int64_t left = std::max<int64_t>(0, at.X - FRandom.Next(2) - halfWidth);
        const int64_t top = std::max<int64_t>(0, at.Y - FRandom.Next(2) - halfHeight);
        const int64_t right = std::min<int64_t>(at.X + FRandom.Next(2) + halfWidth, FWidth - 1);
        const int64_t bottom = std::min<int64_t>(at.Y + FRandom.Next(2) + halfHeight, FHeight - 1);
        add(left, top, right, bottom);
        add(at.X, at.Y, at.X, at.Y);
    };
    for (size_t j = 0; j + 1 < FAnchors.size(); ++j) {
        const TPoint from = FAnchors[j];
        const TPoint to = FAnchors[j + 1];
        const int dx = to.X > from.X ? 1 : -1;
        for (int x = from.X; x != to.X; x += dx)
            block({x, from.Y});
        const int dy = to.Y > from.Y ? 1 : -1;
        for (int y = from.Y; y != to.Y; y += dy)
            block({to.X, y});
    }
    for (const TPoint& anchor : FAnchors)
        block(anchor);
    const size_t stride = size_t(FWidth) + 1;
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            int32_t& sum = blocks[x + y * stride];
            if (x > 0)
                sum += blocks[x - 1 + y * stride];
            if (y > 0)
                sum += blocks[x + (y - 1) * stride];
            if (x > 0 && y > 0)
                sum -= blocks[x - 1 + (y - 1) * stride];
            if (sum > 0)
                Work(x, y) = floor;
        }
}

// ----- maze -----

void TLcfMapGenerator::CarveMaze(int floor)
{
    auto frame = [&](int value) {
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                if (x == 0 || y == 0 || x == FWidth - 1 || y == FHeight - 1)
                    Work(x, y) = value;
    };
    // The frame stops every walk at the layer's edge.
    frame(floor);
    const bool widen = FMap.Widen > 0;
    const int across = 4;
    const int down = FMap.TallWalls ? (widen ? 6 : 8) : (widen ? 5 : 6);
    for (int a = 1; a < FHeight - 1; a += down) {
        Walk({1, a}, 1, across, down, floor);
        Walk({(FWidth - 2) / 4 * 4 + 1, a}, 3, across, down, floor);
    }
    for (int a = 1; a < FWidth - 1; a += 4) {
        Walk({a, 1}, 2, across, down, floor);
        Walk({a, (FHeight - 2) / 4 * 4 + 1}, 0, across, down, floor);
    }
    CorridorChain(floor);
    frame(Uncarved);
}

// A random walk that carves runs until it meets a carved cell. Directions:
// 0 up, 1 right, 2 down, 3 left; it never turns straight back.
void TLcfMapGenerator::Walk(TPoint at, int direction, int horizontalStep, int verticalStep, int floor)
{
    static constexpr std::array<TPoint, 4> Steps{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    int back = (direction + 2) % 4;
    for (bool first = true;; first = false) {
        const int roll = FRandom.Next(8);
        int heading = roll > 3 ? direction : roll;
        if (heading == back)
            heading = (heading + 1) % 4;
        if (first && heading != direction)
            return;
        back = (heading + 2) % 4;
        const int length = heading % 2 == 1 ? horizontalStep : verticalStep;
        const TPoint step = Steps[size_t(heading)];
        for (int i = 0; i < length; ++i) {
            const int x = at.X + step.X * i;
            const int y = at.Y + step.Y * i;
            if (x < 0 || x >= FWidth || y < 0 || y >= FHeight || Carved(x, y))
                return;
            Work(x, y) = floor;
        }
        at = {at.X + step.X * length, at.Y + step.Y * length};
    }
}

// ----- both layers -----

void GenerateMapLayers(TLcfMap& map, const TLcfMapTree& tree, TPoint party, TRandom& random,
                       const TChipKindAliases& aliases)
{
    std::array<uint16_t, 18> upper = map.GeneratorTiles;
    std::fill(upper.begin() + 1, upper.begin() + 2, uint16_t(0));
    std::fill(upper.begin() + 3, upper.begin() + 6, uint16_t(0));
    // The upper run is given the party's cell too, so that no object is
    // placed on the cell the party arrives at.
    TLcfMapGenerator(map, map.Upper, tree, random, aliases).GenerateLayer(true, map.GeneratorMode, party, upper);
    std::array<uint16_t, 18> lower{};
    std::copy(map.GeneratorTiles.begin(), map.GeneratorTiles.begin() + 6, lower.begin());
    TLcfMapGenerator(map, map.Lower, tree, random, aliases).GenerateLayer(false, map.GeneratorMode, party, lower);
}

} // namespace tarnwell
