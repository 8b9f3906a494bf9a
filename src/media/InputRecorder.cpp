/*
 * Gathers what is told about the latest frame in one pending entry and writes it when a later
 * frame arrives or the recorder is destroyed. Held and DisplayKey both go through EntryFor, so
 * their order within a frame does not matter. Header and trailer begin with #, which the script
 * parser skips, so the seed must be given again on replay.
 */
#include "media/InputRecorder.h"

#include "core/Errors.h"

#include <algorithm>

namespace tarnwell {

TInputRecorder::TInputRecorder(const std::string& path, uint64_t seed) : FPath(path), FFile(path, std::ios::binary)
{
    if (!FFile)
        throw EFileError("Recording file \"" + path + "\" cannot be written.");
    FFile << "# A session recorded by tarnwell; replay it with --input FILE --seed " << seed << "\n"
          << "# seed " << seed << "\n";
    FFile.flush();
}

TInputRecorder::~TInputRecorder()
{
    WritePending();
    FFile << "# recording ended at frame " << FLastFrame << "\n";
}

TInputScript::TEntry& TInputRecorder::EntryFor(int64_t frame)
{
    FLastFrame = std::max(FLastFrame, frame);
    // A frame can only be told of late by a key that came between two
    // frames; it counts for the frame already begun.
    if (FPending && frame <= FPending->Frame)
        return *FPending;
    // Afterwards FWrittenHeld equals the closed entry's buttons whether or not a line was written,
    // so the new frame starts with them still held.
    WritePending();
    FPending = TInputScript::TEntry{frame, FPending ? FPending->Held : FWrittenHeld, {}};
    return *FPending;
}

void TInputRecorder::Held(int64_t frame, uint32_t held)
{
    EntryFor(frame).Held = held;
}

void TInputRecorder::DisplayKey(int64_t frame, int vk)
{
    EntryFor(frame).DisplayKeys.push_back(vk);
}

void TInputRecorder::WritePending()
{
    if (!FPending)
        return;
    // A script entry's buttons last until the next entry, so an unchanged frame needs no line.
    if (FPending->Held != FWrittenHeld || !FPending->DisplayKeys.empty()) {
        FFile << TInputScript::FormatEntry(*FPending) << "\n";
        FFile.flush();
        FWrittenHeld = FPending->Held;
    }
    FPending.reset();
}

} // namespace tarnwell
