#pragma once

#include <string>

#include "platform/movie/MovieDecoder.h"

namespace tarnwell::platform {

class TAudioEngine;

// A movie played against the caller's clock: each picture is handed out
// once its time has come (late ones are skipped, so a slow machine stays in
// step with the sound) and the sound track goes to the audio engine's
// stream voice. The display's blocking playback is a loop around it:
//
//     TMoviePlayback movie(path, engine);
//     while (!movie.Ended(now)) {
//         if (const TMovieFrame* picture = movie.PictureAt(now)) draw it;
//         wait a little, pump messages; pause/resume while inactive;
//     }
//
// where `now` is the seconds played so far, without the time spent paused.
class TMoviePlayback {
public:
    // Throws EMovieError as TMovieDecoder does. `engine` may be null: the
    // movie then plays without sound.
    TMoviePlayback(const std::string& path, TAudioEngine* engine);
    // Drops whatever sound is still queued.
    ~TMoviePlayback();
    TMoviePlayback(const TMoviePlayback&) = delete;
    TMoviePlayback& operator=(const TMoviePlayback&) = delete;

    int Width() const { return FDecoder.Width(); }
    int Height() const { return FDecoder.Height(); }

    // The newest picture due at `seconds`, when it differs from the one
    // shown before; null when that one stays on screen.
    const TMovieFrame* PictureAt(double seconds);
    // True once the last picture has had its time and the sound its length.
    bool Ended(double seconds) const;
    // The sound waits while the movie is paused.
    void SetPaused(bool paused);

private:
    void DecodeNext();

    TAudioEngine* FEngine;
    size_t FAudioFrames = 0;
    TMovieDecoder FDecoder;
    TMovieFrame FShown;
    TMovieFrame FNext;
    bool FHasNext = false;
    double FPictureDuration = 0;
    double FEnd = 0;
};

} // namespace tarnwell::platform
