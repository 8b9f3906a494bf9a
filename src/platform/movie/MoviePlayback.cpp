/*
 * Playback stays one decoded picture ahead of the caller's clock. PictureAt takes that picture
 * once it is due and decodes its successor, while the decoder's callback forwards sound to the
 * engine and counts it, so Ended can wait for the longer of the two.
 */
#include "platform/movie/MoviePlayback.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioFormat.h"

namespace tarnwell::platform {

TMoviePlayback::TMoviePlayback(const std::string& path, TAudioEngine* engine)
    : FEngine(engine), FDecoder(path, [this](const float* stereo, size_t frames) {
          // FEngine and FAudioFrames are declared before FDecoder, so both are initialised before
          // the decoder can call this.
          FAudioFrames += frames;
          if (FEngine)
              FEngine->QueueStreamAudio(stereo, frames);
      })
{
    DecodeNext();
}

TMoviePlayback::~TMoviePlayback()
{
    if (FEngine)
        FEngine->ClearStreamAudio();
}

void TMoviePlayback::DecodeNext()
{
    const double previous = FNext.Time;
    FHasNext = FDecoder.NextFrame(FNext);
    if (FHasNext && FNext.Time > previous)
        FPictureDuration = FNext.Time - previous;
    // The movie lasts until its last picture has been up for one picture's
    // time, or its sound has played out, whichever is later.
    const double pictureEnd = FHasNext ? FNext.Time + FPictureDuration : FEnd;
    FEnd = std::max({FEnd, pictureEnd, static_cast<double>(FAudioFrames) / kMixRate});
}

const TMovieFrame* TMoviePlayback::PictureAt(double seconds)
{
    const TMovieFrame* due = nullptr;
    while (FHasNext && FNext.Time <= seconds) {
        std::swap(FShown, FNext);
        due = &FShown;
        // The swap left the older picture's time here. With pictures at 0.0, 0.1 and 0.2,
        // DecodeNext would otherwise measure 0.2 instead of 0.1.
        FNext.Time = FShown.Time;
        DecodeNext();
    }
    return due;
}

bool TMoviePlayback::Ended(double seconds) const
{
    return !FHasNext && seconds >= FEnd;
}

void TMoviePlayback::SetPaused(bool paused)
{
    if (FEngine)
        FEngine->PauseStreamAudio(paused);
}

} // namespace tarnwell::platform
