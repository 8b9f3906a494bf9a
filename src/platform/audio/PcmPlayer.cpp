/*
 * Plays a decoded stereo sound at the mix rate, either by copying its frames or by letting a
 * libsamplerate converter pull them through a callback. Both ways advance the same FPosition and
 * wrap it to 0 when the sound loops, so a switch from copying to resampling carries on at the
 * current frame. SetTempo makes the switch: it creates the converter the first time the ratio is
 * not 1, and Render uses it from then on.
 */
#include "platform/audio/PcmPlayer.h"

#include <algorithm>
#include <cstring>
#include <samplerate.h>

#include "platform/audio/AudioError.h"

namespace tarnwell::platform {

namespace {
// Frames handed to libsamplerate per call of its input callback.
constexpr size_t kFeedFrames = 1024;
} // namespace

struct TPcmPlayer::TResampler {
    SRC_STATE* State = nullptr;
    ~TResampler()
    {
        if (State)
            src_delete(State);
    }
};

TPcmPlayer::TPcmPlayer(std::shared_ptr<const TPcmSound> sound, bool loop, TResampling resampling)
    : FSound(std::move(sound)), FLoop(loop), FResampling(resampling)
{
    FFinished = FSound->Frames() == 0;
    if (Ratio() != 1.0)
        SetTempo(FTempo);
}

TPcmPlayer::~TPcmPlayer() = default;

// A sound at half the mix rate and tempo 100 gives 2.0; one at the mix rate and tempo 200 gives
// 0.5.
double TPcmPlayer::Ratio() const
{
    // Output frames per input frame.
    return static_cast<double>(kMixRate) * 100.0 / (static_cast<double>(FSound->SampleRate) * FTempo);
}

void TPcmPlayer::SetTempo(int tempo)
{
    // Ratio divides by the tempo, so it must not reach 0.
    FTempo = std::max(1, tempo);
    // Once resampling has started it carries on even at ratio 1: switching
    // back to copying would skip the frames the filter holds.
    if (FResampler || Ratio() == 1.0)
        return;
    int error = 0;
    auto resampler = std::make_unique<TResampler>();
    const int converter = FResampling == TResampling::Filtered ? SRC_SINC_FASTEST : SRC_LINEAR;
    // The converter keeps this pointer for its callback, so the player must stay at its address.
    resampler->State = src_callback_new(FeedResampler, converter, 2, &error, this);
    if (!resampler->State)
        throw EAudioError(std::string("The resampler could not be set up: ") + src_strerror(error));
    FResampler = std::move(resampler);
}

size_t TPcmPlayer::Render(float* stereo, size_t frames)
{
    const size_t written = FResampler ? Resample(stereo, frames) : Copy(stereo, frames);
    if (written < frames)
        FFinished = true;
    return written;
}

size_t TPcmPlayer::Copy(float* stereo, size_t frames)
{
    const size_t total = FSound->Frames();
    size_t written = 0;
    while (written < frames && total > 0) {
        // The wrap waits until frames past the end are wanted, so Looped stays false when a block
        // stops exactly at the end.
        if (FPosition >= total) {
            if (!FLoop)
                break;
            FPosition = 0;
            FLooped = true;
        }
        const size_t n = std::min(frames - written, total - FPosition);
        std::memcpy(stereo + 2 * written, FSound->Samples.data() + 2 * FPosition, n * 2 * sizeof(float));
        FPosition += n;
        written += n;
    }
    return written;
}

size_t TPcmPlayer::Resample(float* stereo, size_t frames)
{
    const long got = src_callback_read(FResampler->State, Ratio(), static_cast<long>(frames), stereo);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

long TPcmPlayer::FeedResampler(void* user, float** data)
{
    auto* self = static_cast<TPcmPlayer*>(user);
    const size_t total = self->FSound->Frames();
    if (self->FPosition >= total && self->FLoop && total > 0) {
        self->FPosition = 0;
        self->FLooped = true;
    }
    // The inner min keeps the subtraction from going below zero. A sound of 2500 frames that does
    // not loop is fed as 1024, 1024 and 452, then 0, which tells libsamplerate that the input is
    // over.
    const size_t n = std::min(kFeedFrames, total - std::min(total, self->FPosition));
    // libsamplerate only reads through this pointer.
    *data = const_cast<float*>(self->FSound->Samples.data() + 2 * self->FPosition);
    self->FPosition += n;
    return static_cast<long>(n);
}

} // namespace tarnwell::platform
