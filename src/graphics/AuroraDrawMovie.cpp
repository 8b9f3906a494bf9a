// Movie playback of the display: a movie plays over the game picture at a
// rectangle in game coordinates, blocking the game until it ends.

#include "graphics/AuroraDraw.h"

#include "platform/Window.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MoviePlayback.h"

#include <iostream>
#include <memory>

namespace tarnwell {
namespace {

// What the movie player's platform says for a failure it has no name for.
constexpr const char* UnspecifiedError = "Unspecified error";

// The names under which the movie player's failures are reported, as games'
// authors know them from the player they made their games with.
std::string ReasonOf(platform::TMovieFailure failure)
{
    switch (failure) {
    case platform::TMovieFailure::NotFound: return EDirectShowError::NotFound;
    case platform::TMovieFailure::InvalidFileFormat: return "VFW_E_INVALID_FILE_FORMAT";
    case platform::TMovieFailure::UnsupportedStream: return "VFW_E_UNSUPPORTED_STREAM";
    case platform::TMovieFailure::DecodeFailed: return "VFW_E_RUNTIME_ERROR";
    }
    return UnspecifiedError;
}

std::unique_ptr<platform::TMoviePlayback> OpenMovie(const std::string& path, platform::TAudioEngine* audio)
{
    try {
        return std::make_unique<platform::TMoviePlayback>(path, audio);
    } catch (const platform::EMovieError& error) {
        throw EDirectShowError(ReasonOf(error.Failure()), error.what());
    }
}

} // namespace

// A movie being played, on a clock of its own: the seconds played so far,
// without the time it was held (the window inactive, the screen mode
// changing), so that it goes on where it stopped instead of skipping ahead.
struct TAuroraDraw::TMovieSession {
    TMovieSession(const std::string& path, platform::TAudioEngine* audio, double now)
        : Playback(OpenMovie(path, audio)), Started(now)
    {
    }

    bool Held() const { return HeldInactive || HeldForModeChange; }

    double Seconds(double now) const
    {
        const double holding = Held() ? now - HeldSince : 0;
        return (now - Started - HeldFor - holding) / 1000;
    }

    void Hold(TMovieHold reason, bool hold, double now)
    {
        const bool wasHeld = Held();
        (reason == TMovieHold::Inactive ? HeldInactive : HeldForModeChange) = hold;
        if (wasHeld == Held())
            return;
        if (Held())
            HeldSince = now;
        else
            HeldFor += now - HeldSince;
        Playback->SetPaused(Held());
    }

    std::unique_ptr<platform::TMoviePlayback> Playback;
    double Started; // ms of the display's time
    double HeldFor = 0;
    double HeldSince = 0;
    bool HeldInactive = false;
    bool HeldForModeChange = false;
};

void TAuroraDraw::SetUseMovie(bool use)
{
    FUseMovie = use;
    if (!use && !FMovie)
        ReleaseMovie();
}

// Headless there is nothing to show a movie on: its pictures are decoded
// and dropped, its sound goes to the offline mix.
void TAuroraDraw::InitMovie()
{
    if (!FWindow)
        return;
    FPresentPending = true;
    try {
        FWindow->OpenMovieLayer();
    } catch (const platform::EVideoError& error) {
        throw EDirectShowError::Unusable(error.what());
    }
}

void TAuroraDraw::ReleaseMovie()
{
    FPresentPending = true;
    if (FWindow)
        FWindow->CloseMovieLayer();
}

void TAuroraDraw::PlayMovie(const std::string& fileName, int x, int y, int width, int height)
{
    // Whichever way the movie ends, it leaves the screen and the game's
    // frames start afresh instead of catching up on the movie's time.
    struct TMovieEnd {
        TAuroraDraw& Display;
        ~TMovieEnd()
        {
            Display.FMovie = nullptr;
            Display.FMovieRect = {};
            Display.PlaceVideoWindow();
            Display.ResetTiming();
        }
    } end{*this};

    // Each movie starts with objects of its own.
    ReleaseMovie();
    InitMovie();
    FMovieRect = TRect::Sized(x, y, width, height);
    TMovieSession movie(fileName, FMovieAudio, ElapsedTime());
    FMovie = &movie;
    PlaceVideoWindow();
    RunMovie(movie);
}

// One pass per frame: the picture due now goes up, then WaitFrame, which
// handles the window's messages and keys (F4, F5, F12 and closing work as
// in the game) and stands still while the window is inactive.
void TAuroraDraw::RunMovie(TMovieSession& movie)
{
    for (;;) {
        // The window's activation changes reach OnActivation while it
        // waits; this catches a movie that starts in the background.
        HoldMovie(TMovieHold::Inactive, !FInputState.Active());
        const double seconds = movie.Seconds(ElapsedTime());
        try {
            if (movie.Playback->Ended(seconds))
                return;
            if (const platform::TMovieFrame* picture = movie.Playback->PictureAt(seconds))
                ShowMoviePicture(*picture);
        } catch (const platform::EMovieError& error) {
            // A file that breaks in the middle ends the movie there, as the
            // movie player did; the game goes on.
            std::cerr << error.what() << '\n';
            return;
        }
        Present();
        WaitFrame();
    }
}

void TAuroraDraw::ShowMoviePicture(const platform::TMovieFrame& picture)
{
    if (!FWindow)
        return;
    FPresentPending = true;
    try {
        FWindow->SetMoviePicture(picture.Pixels.data(), picture.Width, picture.Height);
    } catch (const platform::EVideoError& error) {
        throw EDirectShowError(UnspecifiedError, error.what());
    }
}

// On a 640-pixel-wide destination (the zoomed window, the doubled full
// screen) the movie is doubled with the game picture.
void TAuroraDraw::PlaceVideoWindow()
{
    const int scale = FDestination.Width() == BoardWidth * 2 ? 2 : 1;
    FVideoWindow = FMovieRect.IsEmpty() ? TRect{}
                                        : TRect::Sized(FDestination.Left + scale * FMovieRect.Left,
                                                       FDestination.Top + scale * FMovieRect.Top,
                                                       scale * FMovieRect.Width(), scale * FMovieRect.Height());
    FPresentPending = true;
    if (FWindow)
        FWindow->PlaceMovie({FVideoWindow.Left, FVideoWindow.Top, FVideoWindow.Width(), FVideoWindow.Height()});
}

void TAuroraDraw::HoldMovie(TMovieHold reason, bool hold)
{
    if (FMovie)
        FMovie->Hold(reason, hold, ElapsedTime());
}

} // namespace tarnwell
