/*
 * Draws map chips by id from one chip set picture. The id's range picks the path in DrawChip:
 * plain tiles and animated chips are copied straight from the picture, while water and autotiles
 * are put together from four 8 x 8 quarters chosen by a neighbour pattern. DrawComposed remembers
 * per id and water phase where a finished chip lies, and Compose paints missing ones into spare
 * rows of the same FSheet. BuildEntries has to follow a change of picture, because solid and blank
 * marks, aliases and remembered chips come from its pixels.
 */
#include "graphics/GR_ChipSet.h"

#include "data/LD_ChipSet.h"
#include "graphics/AuroraBoard.h"

#include <algorithm>
#include <cstring>

namespace tarnwell {

namespace {

// Top-left corners of the twelve 48 x 64 autotile blocks. The order is that of the chip ids and of
// FEntries 6 to 17, and an alias is a position in this list.
constexpr std::array<TPoint, 12> AutoTileBlocks{{
    {0, 128},
    {48, 128},
    {0, 192},
    {48, 192},
    {96, 0},
    {144, 0},
    {96, 64},
    {144, 64},
    {96, 128},
    {144, 128},
    {96, 192},
    {144, 192},
}};

// The order carries meaning: q % 2 is 1 for the right half and q / 2 is 1 for the lower half,
// which the piece and drawing code relies on.
enum TQuarter { qTopLeft, qTopRight, qBottomLeft, qBottomRight };

// Which neighbours of a chip are open (not of the same terrain), decoded
// from its pattern number 0..48. Diagonals count only where both adjacent
// sides are closed.
struct TNeighbours {
    bool Left = false, Top = false, Right = false, Bottom = false;
    // By quarter: top-left, top-right, bottom-left, bottom-right.
    std::array<bool, 4> Diagonal{};

    bool Horizontal(int quarter) const { return quarter % 2 == 0 ? Left : Right; }
    bool Vertical(int quarter) const { return quarter < 2 ? Top : Bottom; }
};

TNeighbours DecodePattern(int pattern)
{
    TNeighbours n;
    // Bit 0 belongs to the first quarter listed, so the order of each list matters. Pattern 5 has
    // bits 0 and 2 set and opens the top-left and bottom-right diagonals; pattern 18 opens the
    // left side and, from 18 - 16 = 2, the bottom-right diagonal.
    auto diagonals = [&](int bits, std::initializer_list<int> quarters) {
        int bit = 1;
        for (const int quarter : quarters) {
            n.Diagonal[quarter] = (bits & bit) != 0;
            bit <<= 1;
        }
    };
    if (pattern < 16) {
        diagonals(pattern, {qTopLeft, qTopRight, qBottomRight, qBottomLeft});
    } else if (pattern < 20) {
        n.Left = true;
        diagonals(pattern - 16, {qTopRight, qBottomRight});
    } else if (pattern < 24) {
        n.Top = true;
        diagonals(pattern - 20, {qBottomRight, qBottomLeft});
    } else if (pattern < 28) {
        n.Right = true;
        diagonals(pattern - 24, {qBottomLeft, qTopLeft});
    } else if (pattern < 32) {
        n.Bottom = true;
        diagonals(pattern - 28, {qTopLeft, qTopRight});
    } else {
        switch (pattern) {
        case 32: n.Left = n.Right = true; break;
        case 33: n.Top = n.Bottom = true; break;
        case 34:
        case 35:
            n.Top = n.Left = true;
            n.Diagonal[qBottomRight] = pattern == 35;
            break;
        case 36:
        case 37:
            n.Top = n.Right = true;
            n.Diagonal[qBottomLeft] = pattern == 37;
            break;
        case 38:
        case 39:
            n.Bottom = n.Right = true;
            n.Diagonal[qTopLeft] = pattern == 39;
            break;
        case 40:
        case 41:
            n.Bottom = n.Left = true;
            n.Diagonal[qTopRight] = pattern == 41;
            break;
        case 42: n.Top = n.Left = n.Right = true; break;
        case 43: n.Top = n.Left = n.Bottom = true; break;
        case 44: n.Left = n.Bottom = n.Right = true; break;
        case 45: n.Top = n.Right = n.Bottom = true; break;
        case 46: n.Left = n.Top = n.Right = n.Bottom = true; break;
        default: break; // 47, 48: as 0
        }
    }
    return n;
}

constexpr std::array<TPoint, 4> QuarterOffsets{{{0, 0}, {8, 0}, {0, 8}, {8, 8}}};

// Whether the quarters make up one 16 x 16 rectangle of the picture.
bool Contiguous(const std::array<TPoint, 4>& pieces)
{
    for (int q = 1; q < 4; ++q)
        if (pieces[q] != TPoint{pieces[0].X + QuarterOffsets[q].X, pieces[0].Y + QuarterOffsets[q].Y})
            return false;
    return true;
}

std::array<TPoint, 4> Offset(std::array<TPoint, 4> pieces, TPoint by)
{
    for (TPoint& piece : pieces)
        piece = {piece.X + by.X, piece.Y + by.Y};
    return pieces;
}

// Water kinds: A, B and deep water.
enum TWaterKind { wkWaterA = 0, wkWaterB = 1, wkDeep = 2 };

// Source corners of the four quarters of a water chip at phase 0. Rows count in steps of 8 pixels,
// and lower quarters take the row after the upper ones. Water A with pattern 16, open on the left,
// uses (0, 16) and (0, 24) for its left quarters and the open-water pieces (8, 64) and (8, 72) for
// its right ones.
std::array<TPoint, 4> WaterPieces(int kind, int pattern)
{
    const TPoint overrideBase = kind == wkDeep ? TPoint{0, 96} : TPoint{0, 80};
    if (pattern == 49 && kind == wkDeep)
        return Offset(QuarterOffsets, overrideBase);
    // For water A and B, pattern 49 is drawn as 46, with all four sides open; deep water returned
    // its own 16 x 16 piece above.
    const TNeighbours n = DecodePattern(pattern == 49 ? 46 : pattern);
    std::array<TPoint, 4> pieces;
    for (int q = 0; q < 4; ++q) {
        const bool horizontal = n.Horizontal(q);
        const bool vertical = n.Vertical(q);
        int row;
        if (horizontal && vertical)
            row = 0;
        else if (horizontal)
            row = 2;
        else if (vertical)
            row = 4;
        else if (n.Diagonal[q])
            row = 6;
        else
            row = kind == wkDeep ? 14 : 8;
        // The edge pieces of water B lie 48 pixels to the right of A's, but both share the centre
        // pieces, so those get no shift.
        const bool centre = row >= 8;
        const int x = 8 * (q % 2) + (kind == wkWaterB && !centre ? 48 : 0);
        pieces[q] = {x, 8 * (row + q / 2)};
    }
    return pieces;
}

std::array<TPoint, 4> AutoTilePieces(TPoint block, int pattern)
{
    if (pattern == 49)
        return Offset(QuarterOffsets, block); // the autotile's icon
    const TNeighbours n = DecodePattern(pattern);
    // Below its top 16 rows a block is a 3 x 3 grid of edge tiles, with 1 as the middle column or
    // row. With only the left open, both halves take column 0, so the chip is one whole tile. With
    // left and right open, the halves come from columns 0 and 2 and have to be joined.
    const int leftColumn = n.Left ? 0 : n.Right ? 2 : 1;
    const int rightColumn = n.Right ? 2 : n.Left ? 0 : 1;
    const int topRow = n.Top ? 0 : n.Bottom ? 2 : 1;
    const int bottomRow = n.Bottom ? 2 : n.Top ? 0 : 1;
    const std::array<int, 4> columns{leftColumn, rightColumn, leftColumn, rightColumn};
    const std::array<int, 4> rows{topRow, topRow, bottomRow, bottomRow};
    std::array<TPoint, 4> pieces;
    for (int q = 0; q < 4; ++q) {
        // Both sides are closed but the corner between them is open: this quarter comes from the
        // inner-corner tile at (32, 0) of the block.
        if (!n.Horizontal(q) && !n.Vertical(q) && n.Diagonal[q])
            pieces[q] = {block.X + 32 + QuarterOffsets[q].X, block.Y + QuarterOffsets[q].Y};
        else
            pieces[q] = {block.X + 16 * columns[q] + QuarterOffsets[q].X,
                         block.Y + 16 + 16 * rows[q] + QuarterOffsets[q].Y};
    }
    return pieces;
}

TPoint LowerTilePosition(int k)
{
    // Six tiles to a row and 16 rows to a 96-pixel column block: k = 95 is at (272, 240) and k =
    // 100 at (352, 0).
    return {192 + 96 * (k / 96) + 16 * (k % 6), 16 * ((k % 96) / 6)};
}

TPoint UpperTilePosition(int k)
{
    // Upper tiles carry on half way down the column block where the lower ones end: k = 0 is at
    // (288, 128) and k = 48 at (384, 0). As 48 is a multiple of 6, k % 6 still gives the right
    // column.
    const int m = k + 48;
    return {288 + 96 * (m / 96) + 16 * (k % 6), 16 * ((m % 96) / 6)};
}

} // namespace

TLcfChipSetGraphic::TLcfChipSetGraphic()
{
    // The extra height below the picture holds the chips that Compose puts together.
    FSheet.SetSize(SheetWidth, SheetHeight + ComposedSlots / (SheetWidth / 16) * 16);
    BuildEntries();
}

void TLcfChipSetGraphic::SetChipSet(const TLcfChipSetItem* record)
{
    // Done before the load, so the new animation settings hold even if the picture is unchanged or
    // its load throws.
    SetAnimation(record ? record->AnimationType : 0, record ? record->AnimationSpeed : 0);
    LoadChipSet(record ? record->Picture : std::string());
}

void TLcfChipSetGraphic::SetAnimation(int animationType, int animationSpeed)
{
    FAnimationType = animationType;
    FAnimationSpeed = animationSpeed;
}

void TLcfChipSetGraphic::LoadChipSet(const std::string& name)
{
    if (name == FName)
        return;
    FName = name;
    FSheet.Clear();
    try {
        if (FPictures)
            FPictures->LoadSheet(FSheet, "ChipSet", name);
    } catch (...) {
        // The sheet was cleared, so the marks and remembered chips of the former picture must go
        // before the error is passed on. FName already holds the new name, so asking for it again
        // returns at once.
        BuildEntries();
        throw;
    }
    BuildEntries();
}

void TLcfChipSetGraphic::LoadChipSetFrom(const TAuroraSheet& picture, const std::string& name)
{
    // The name is not compared here, so a changed picture under the same name is taken in too.
    FName = name;
    FSheet.Clear();
    FSheet.Palette = picture.Palette;
    FSheet.Draw(0, 0, picture, picture.BoundsRect());
    FSheet.UpdateColorTable();
    BuildEntries();
}

void TLcfChipSetGraphic::BuildEntries()
{
    // The picture is new: every composed chip is made again from it.
    FComposed.assign(ComposedKeys, TComposedChip{});
    FComposedCount = 0;
    // The three water kinds share one mark, since they mix pieces from the same area. A single
    // pixel that is not solid there makes all three not solid.
    const bool waterSolid = FSheet.IsSolid(TRect::Sized(0, 0, 96, 64)) && FSheet.IsSolid(TRect::Sized(0, 64, 48, 64));
    for (int i = 0; i < 3; ++i)
        FEntries[i] = {0, 0, false, waterSolid, -1};
    for (int i = 0; i < 3; ++i) {
        const int x = 48 + 16 * i;
        FEntries[3 + i] = {x, 64, false, FSheet.IsSolid(TRect::Sized(x, 64, 16, 64)), -1};
    }
    for (int i = 0; i < 12; ++i) {
        const TPoint block = AutoTileBlocks[i];
        TChipEntry& entry = FEntries[6 + i];
        entry = {block.X, block.Y, false, FSheet.IsSolid(TRect::Sized(block.X, block.Y, 48, 64)), -1};
        // The second tile of a block's top row names another block by showing its first tile. The
        // search stops at the lowest matching block, and -1 stays when none matches.
        const TRect second = TRect::Sized(block.X + 16, block.Y, 16, 16);
        for (int j = 0; j < 12; ++j)
            if (FSheet.SameRect(TRect::Sized(AutoTileBlocks[j].X, AutoTileBlocks[j].Y, 16, 16), second)) {
                entry.Alias = j;
                break;
            }
    }
    for (int k = 0; k < 144; ++k) {
        const TPoint at = LowerTilePosition(k);
        const TRect tile = TRect::Sized(at.X, at.Y, 16, 16);
        FEntries[18 + k] = {at.X, at.Y, FSheet.IsBlank(tile), FSheet.IsSolid(tile), -1};
        const TPoint upper = UpperTilePosition(k);
        FUpper[k] = {upper.X, upper.Y, FSheet.IsBlank(TRect::Sized(upper.X, upper.Y, 16, 16)), false, -1};
    }
}

int TLcfChipSetGraphic::WaterPhase(int frameCounter) const
{
    // A step lasts 24 counts at speed 0 and 12 otherwise. Count 80 at speed 0 is step 3: phase 1
    // in the back-and-forth cycle, phase 0 in the plain one. The counter must not be negative, or
    // the index into Cycle would be too; DrawChip clamps it.
    const int step = frameCounter / (FAnimationSpeed != 0 ? 12 : 24);
    if (FAnimationType != 0)
        return step % 3;
    constexpr std::array<int, 4> Cycle{0, 1, 2, 1};
    return Cycle[step % 4];
}

void TLcfChipSetGraphic::DrawChip(TAuroraBoard& board, int x, int y, int size, int chipId, int frameCounter)
{
    frameCounter = std::max(frameCounter, 0);
    if (chipId < 0)
        return;
    if (chipId < crWaterEnd)
        DrawComposed(board, x, y, size, chipId, WaterPhase(frameCounter));
    else if (chipId >= crAnimatedBase && chipId < crAnimatedEnd) {
        // Ids step by 50 from one animated chip to the next. Its four frames lie below one another
        // and change every 6 counts, so count 20 shows frame 3, 48 pixels down.
        const TChipEntry& entry = FEntries[3 + (chipId - crAnimatedBase) / 50];
        const int frame = (frameCounter / 6) % 4;
        board.StretchDraw(TRect::Sized(x, y, size, size), FSheet, TRect::Sized(entry.X, entry.Y + 16 * frame, 16, 16));
    } else if (chipId >= crAutoTileBase && chipId < crAutoTileEnd)
        DrawComposed(board, x, y, size, chipId, 0);
    else if (chipId >= crLowerBase && chipId < crLowerEnd)
        DrawTile(board, x, y, size, FEntries[18 + chipId - crLowerBase]);
    else if (chipId >= crUpperBase && chipId < crUpperEnd)
        DrawTile(board, x, y, size, FUpper[chipId - crUpperBase]);
    // Anything else is no chip: nothing is drawn.
}

std::array<TPoint, 4> TLcfChipSetGraphic::WaterQuarters(int chipId, int phase) const
{
    const int kind = chipId / 1000;
    // Id 1268 is kind 1 with override bits 5 and pattern 18: quarters 0 and 2, the left half, are
    // replaced by the pieces at (0, 80) and (0, 88).
    const int overrides = (chipId % 1000) / 50;
    std::array<TPoint, 4> pieces = WaterPieces(kind, chipId % 50);
    const TPoint overrideBase = kind == wkDeep ? TPoint{0, 96} : TPoint{0, 80};
    for (int q = 0; q < 4; ++q)
        if (overrides & (1 << q))
            pieces[q] = {overrideBase.X + QuarterOffsets[q].X, overrideBase.Y + QuarterOffsets[q].Y};
    // The phases lie side by side, 16 pixels apart, and the shift covers the overridden quarters
    // as well.
    return Offset(pieces, {16 * phase, 0});
}

std::array<TPoint, 4> TLcfChipSetGraphic::AutoTileQuarters(int chipId) const
{
    const TChipEntry& entry = FEntries[6 + (chipId - crAutoTileBase) / 50];
    return AutoTilePieces({entry.X, entry.Y}, chipId % 50);
}

void TLcfChipSetGraphic::DrawComposed(TAuroraBoard& board, int x, int y, int size, int chipId, int phase)
{
    const bool water = chipId < crWaterEnd;
    if (water && (chipId % 1000) / 50 > 15)
        return; // no such id
    // Kept as a function so that a remembered chip is drawn without working out its quarters
    // again.
    const auto pieces = [&] { return water ? WaterQuarters(chipId, phase) : AutoTileQuarters(chipId); };
    // Other sizes (previews) sample each quarter on its own, as they always have.
    if (size != 16) {
        DrawQuarters(board, x, y, size, pieces());
        return;
    }
    // Water takes one place per id and phase, and the autotiles follow after the last water place.
    // BuildEntries sizes the table for both.
    TComposedChip& chip =
        FComposed[water ? chipId * WaterPhases + phase : crWaterEnd * WaterPhases + chipId - crAutoTileBase];
    if (!chip.Known)
        chip = Compose(pieces());
    if (chip.Composed)
        board.Draw(x, y, FSheet, TRect::Sized(chip.X, chip.Y, 16, 16));
    else
        DrawQuarters(board, x, y, size, pieces());
}

TLcfChipSetGraphic::TComposedChip TLcfChipSetGraphic::Compose(const std::array<TPoint, 4>& pieces)
{
    // The quarters already form a tile in the picture, so the result points there and no slot is
    // used up.
    if (Contiguous(pieces))
        return {static_cast<int16_t>(pieces[0].X), static_cast<int16_t>(pieces[0].Y), true, true};
    // With no slot left, the chip is marked known but not composed: DrawComposed then draws it by
    // quarters and does not come back here until BuildEntries resets the table.
    if (FComposedCount == ComposedSlots)
        return {0, 0, true, false};
    const int slot = FComposedCount++;
    const int left = 16 * (slot % (SheetWidth / 16));
    const int top = ComposedTop + 16 * (slot / (SheetWidth / 16));
    // Plain byte copies are enough, as source and slot are in the same 8-bit sheet and share its
    // palette.
    for (int q = 0; q < 4; ++q)
        for (int row = 0; row < 8; ++row)
            std::memcpy(FSheet.ScanLine(top + QuarterOffsets[q].Y + row) + left + QuarterOffsets[q].X,
                        FSheet.ScanLine(pieces[q].Y + row) + pieces[q].X, 8);
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), true, true};
}

void TLcfChipSetGraphic::DrawTile(TAuroraBoard& board, int x, int y, int size, const TChipEntry& entry)
{
    // On an opaque sheet a blank tile must still be drawn, because its pixels cover what is
    // underneath.
    if (entry.Blank && FSheet.Transparent)
        return;
    board.StretchDraw(TRect::Sized(x, y, size, size), FSheet, TRect::Sized(entry.X, entry.Y, 16, 16));
}

void TLcfChipSetGraphic::DrawQuarters(TAuroraBoard& board, int x, int y, int size, const std::array<TPoint, 4>& pieces)
{
    if (Contiguous(pieces)) {
        board.StretchDraw(TRect::Sized(x, y, size, size), FSheet, TRect::Sized(pieces[0].X, pieces[0].Y, 16, 16));
        return;
    }
    // At size 32 each 8 x 8 quarter is stretched to 16 x 16.
    const int half = size / 2;
    for (int q = 0; q < 4; ++q)
        board.StretchDraw(TRect::Sized(x + (q % 2) * half, y + (q / 2) * half, half, half), FSheet,
                          TRect::Sized(pieces[q].X, pieces[q].Y, 8, 8));
}

// Maps a chip id to its place in FEntries, and so must match the layout BuildEntries fills: water
// 0 to 2, animated 3 to 5, autotiles 6 to 17, lower tiles from 18. An id 120 past crAutoTileBase
// gives 8. Upper chips and ids between the ranges give -1, which makes IsSolid false.
int LowerChipIndex(int chipId)
{
    if (chipId >= 0 && chipId < crWaterEnd)
        return chipId / 1000;
    if (chipId >= crAnimatedBase && chipId < crAnimatedEnd)
        return (chipId - crAnimatedBase) / 50 + 3;
    if (chipId >= crAutoTileBase && chipId < crAutoTileEnd)
        return (chipId - crAutoTileBase) / 50 + 6;
    if (chipId >= crLowerBase && chipId < crLowerEnd)
        return chipId - crLowerBase + 18;
    return -1;
}

bool TLcfChipSetGraphic::IsSolid(int chipId) const
{
    const int index = LowerChipIndex(chipId);
    return index >= 0 && FEntries[index].Solid;
}

// Takes an FEntries index, not a chip id. The answer for an autotile is a block number from 0 to
// 11, or -1 when BuildEntries found no match; water and animated chips count as 0.
int TLcfChipSetGraphic::ChipKindAlias(int index) const
{
    if (index >= 0 && index < 6)
        return 0;
    if (index >= 6 && index < 18)
        return FEntries[index].Alias;
    return -1;
}

} // namespace tarnwell
