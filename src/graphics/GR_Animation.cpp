/*
 * Turns one animation record into pictures, flashes, shakes and sounds that the caller asks for by
 * 0-based frame number. Setup comes first: it stores the record, loads its cell sheet with a
 * mirrored twin, and spreads the timings over per-frame tables that TargetFlash, ScreenFlash and
 * ShakeKind read. The drawing methods all end in DrawCellWith, which sets colours and opacity on
 * the shared sheet before each zoomed draw. Timings count their frames from 1, so both the tables
 * and the sounds shift by one.
 */
#include "graphics/GR_Animation.h"

#include "core/Arithmetic.h"
#include "data/LD_Animation.h"
#include "graphics/AuroraBoard.h"

#include <algorithm>

namespace tarnwell {

namespace {

// The tables reach past the last frame, so the fading flash of a timing on
// one of the last frames is still there.
constexpr int TableSlack = 10;
// A timing's flash fades over its own frame and the five after it.
constexpr int FlashSpan = 6;
constexpr int MaxFlashLevel = 31;
constexpr int MaxTimingLength = 20;

int CellSizeOf(bool large)
{
    return large ? TLcfAnimationGraphic::LargeCellSize : TLcfAnimationGraphic::CellSize;
}

// Every cell of the picture flipped left to right in its own place.
void MirrorCells(const TAuroraSheet& source, TAuroraSheet& target, int cellSize)
{
    // The assignment gives the target the same size and settings, so the loop has only pixels to
    // reorder: in a 96-pixel cell, column 0 comes from column 95. A strip at the right narrower
    // than a cell stays unflipped.
    target = source;
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* from = source.ScanLine(y);
        uint8_t* to = target.ScanLine(y);
        for (int left = 0; left + cellSize <= source.Width(); left += cellSize)
            for (int i = 0; i < cellSize; ++i)
                to[left + i] = from[left + cellSize - 1 - i];
    }
}

} // namespace

int TLcfAnimationGraphic::FrameCount() const
{
    return FAnimation ? static_cast<int>(FAnimation->Frames.Count()) : 0;
}

void TLcfAnimationGraphic::Setup(const TLcfAnimationItem* animation, bool mirrored, bool noTables)
{
    // Set before FrameCount is called below, which reads it. The record is held by pointer and
    // read again at every draw, so it must stay alive until another Setup replaces it.
    FAnimation = animation;
    FMirrored = mirrored;
    const size_t size = static_cast<size_t>(FrameCount() + TableSlack);
    FTargetFlash.assign(size, {});
    FScreenFlash.assign(size, {});
    FShake.assign(size, asNone);
    if (!animation)
        return;
    LoadPicture(animation->Picture, animation->Large);
    if (!noTables)
        BuildTables();
}

void TLcfAnimationGraphic::Clear()
{
    // With the name emptied, the next Setup of a named picture loads it afresh, even if it is the
    // same one. The animation and its tables stay.
    FPictureName.clear();
    FMirrored = false;
    FSheet.Clear();
    FMirroredSheet.Clear();
}

void TLcfAnimationGraphic::LoadPicture(const std::string& name, bool large)
{
    // The size is compared too, because one name can stand for different pictures in "Battle" and
    // "Battle2". A sheet without width is tried again.
    if (name == FPictureName && large == FPictureLarge && FSheet.Width() > 0)
        return;
    FSheet.Clear();
    FMirroredSheet.Clear();
    FPictureName = name;
    FPictureLarge = large;
    FSheet.AutoSize = true;
    FSheet.Transparent = true;
    if (FPictures)
        FPictures->LoadSheet(FSheet, large ? "Battle2" : "Battle", name);
    MirrorCells(FSheet, FMirroredSheet, CellSizeOf(large));
}

void TLcfAnimationGraphic::BuildTables()
{
    const int size = static_cast<int>(FShake.size());
    for (const TLcfAnimationTimingItem& timing : FAnimation->Timings) {
        const int frame = timing.Frame;
        // The 1-based timing frame becomes table entry frame - 1. A timing on frame 5 with
        // strength 12 fills entries 4 to 9 with levels 14, 12, 10, 8, 6 and 4. The first entry
        // gets 7/6 of the strength, hence the cap: strength 31 would give 36 there.
        for (int j = std::max(0, frame - 1); j < std::min(size, frame + FlashSpan - 1); ++j) {
            const TAnimationFlash flash{
                timing.FlashRed, timing.FlashGreen, timing.FlashBlue,
                std::min(MaxFlashLevel, timing.FlashStrength * (frame - j + FlashSpan) / FlashSpan)};
            if (timing.FlashScope == asTarget)
                FTargetFlash[j] = flash;
            else if (timing.FlashScope == asScreen)
                FScreenFlash[j] = flash;
            // Written whatever the flash scope is. Where the spans of two timings overlap, the
            // later one in the list replaces the earlier one's shake, even with asNone.
            FShake[j] = timing.Shake;
        }
    }
}

TAnimationFlash TLcfAnimationGraphic::TargetFlash(int frame) const
{
    return frame >= 0 && frame < static_cast<int>(FTargetFlash.size()) ? FTargetFlash[frame] : TAnimationFlash{};
}

TAnimationFlash TLcfAnimationGraphic::ScreenFlash(int frame) const
{
    return frame >= 0 && frame < static_cast<int>(FScreenFlash.size()) ? FScreenFlash[frame] : TAnimationFlash{};
}

int TLcfAnimationGraphic::ShakeKind(int frame) const
{
    return frame >= 0 && frame < static_cast<int>(FShake.size()) ? FShake[frame] : asNone;
}

int TLcfAnimationGraphic::TimingLength() const
{
    if (!FAnimation || FAnimation->Timings.Count() == 0)
        return 0;
    // Last in list order, not the one with the highest frame number. If it sits on frame 34, the
    // result is 20.
    const auto& last = *FAnimation->Timings.Items(FAnimation->Timings.Count() - 1);
    return std::min(MaxTimingLength, last.Frame);
}

void TLcfAnimationGraphic::PlayFrameSounds(int frame) const
{
    if (!FAnimation || !FPlaySound)
        return;
    // Several timings may share a frame, so the search goes on after a match. Frame 0 plays the
    // timings numbered 1.
    for (const TLcfAnimationTimingItem& timing : FAnimation->Timings)
        if (timing.Frame == frame + 1 && !timing.Sound.IsOff())
            FPlaySound(timing.Sound);
}

// ----- drawing -----

void TLcfAnimationGraphic::DrawFrame(TAuroraBoard& board, int x, int y, int frame, bool large)
{
    if (!FAnimation || frame < 0 || frame >= FrameCount())
        return;
    const int cells = static_cast<int>(FAnimation->Frames.Items(frame)->Cells.Count());
    for (int cell = 0; cell < cells; ++cell)
        DrawCell(board, x, y, frame, cell, true, large);
}

void TLcfAnimationGraphic::DrawFrameFlashed(TAuroraBoard& board, int x, int y, int frame, int red, int green, int blue,
                                            double level, bool large)
{
    if (!FAnimation || frame < 0 || frame >= FrameCount())
        return;
    const int cells = static_cast<int>(FAnimation->Frames.Items(frame)->Cells.Count());
    for (int cell = 0; cell < cells; ++cell)
        DrawCellFlashed(board, x, y, frame, cell, red, green, blue, level, large);
}

void TLcfAnimationGraphic::DrawCell(TAuroraBoard& board, int x, int y, int frame, int cell, bool applyScreenFlash,
                                    bool large)
{
    DrawCellWith(board, x, y, frame, cell, applyScreenFlash, large, nullptr);
}

void TLcfAnimationGraphic::DrawCellFlashed(TAuroraBoard& board, int x, int y, int frame, int cell, int red, int green,
                                           int blue, double level, bool large)
{
    const TAnimationFlash own{red, green, blue, RoundHalfEven(level)};
    DrawCellWith(board, x, y, frame, cell, true, large, &own);
}

void TLcfAnimationGraphic::DrawCellWith(TAuroraBoard& board, int x, int y, int frame, int cell, bool applyScreenFlash,
                                        bool large, const TAnimationFlash* ownFlash)
{
    if (!FAnimation || frame < 0 || frame >= FrameCount())
        return;
    const TLcfAnimationCellItem* item = FAnimation->Frames.Items(frame)->Cells.Items(cell);
    if (!item || !item->Visible)
        return;
    // The source cells are cut on this grid, so `large` has to agree with the size the picture was
    // loaded with.
    const int size = CellSizeOf(large);
    TAuroraSheet& sheet = FMirrored ? FMirroredSheet : FSheet;
    // Mirroring flips the offset as well as the pixels: with x = 160 and a cell X of 30, the
    // centre is 190, or 130 when mirrored.
    const int centreX = FMirrored ? x - item->X : x + item->X;
    const int centreY = y + item->Y;
    const TAnimationFlash screen = applyScreenFlash ? ScreenFlash(frame) : TAnimationFlash{};
    // Each setter rebuilds the colour table only when its values changed,
    // so the cells of one frame mostly share one table.
    sheet.ColorControl2.SetAll(100, 100, 100, 100, screen.Red, screen.Green, screen.Blue, screen.Level);
    // Without an own flash, level 0 is still written, since the sheet keeps its settings and would
    // otherwise show the flash of the draw before.
    const TAnimationFlash own = ownFlash ? *ownFlash : TAnimationFlash{};
    sheet.ColorControl1.SetAll(item->Red, item->Green, item->Blue, item->Saturation, own.Red, own.Green, own.Blue,
                               own.Level);
    sheet.Opacity = (100 - item->Transparency) * 255 / 100;
    // Cell 7 at size 96 is column 2 of row 1, so it is cut from (192, 96).
    const TRect source = TRect::Sized((item->Cell % CellsAcross) * size, (item->Cell / CellsAcross) * size, size, size);
    board.DrawZoom(centreX, centreY, sheet, source, size / 2, size / 2, item->Zoom / 100.0);
}

} // namespace tarnwell
