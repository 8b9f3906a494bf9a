#pragma once

#include "core/Errors.h"
#include "core/Geometry.h"
#include "graphics/AuroraBoard.h"
#include "platform/Clock.h"
#include "platform/InputState.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwell {

namespace platform {
class TAudioEngine;
class TEventPump;
class TWindow;
struct TMovieFrame;
} // namespace platform

// Ends the run without a message: the window was closed or the game quit.
// Not an error, so it is not an EGameError: handlers of errors let it pass.
class EAuroraDrawAbort : public std::exception {
public:
    const char* what() const noexcept override { return "The run was ended."; }
};

// Unwinds the running game to the display, which starts it anew.
class EAuroraDrawReset : public std::exception {
public:
    const char* what() const noexcept override { return "The game was reset."; }
};

// The video system refused to open or change the display.
class EDirectDrawError : public EGameError {
public:
    explicit EDirectDrawError(const std::string& reason)
        : EGameError("DirectDraw Error\r(" + reason + ")"), Reason(reason)
    {
    }

    std::string Reason;
};

// A movie could not be played. Reason is the name of what failed in the
// movie player's table (VFW_E_NOT_FOUND, VFW_E_INVALID_FILE_FORMAT ...); the
// message adds, on a line of its own, which file and what about it.
class EDirectShowError : public EGameError {
public:
    EDirectShowError(const std::string& reason, const std::string& detail)
        : EGameError("DirectShow Error\r(" + reason + ")" + DetailLine(detail)), Reason(reason)
    {
    }

    // What the movie player says of a movie that is not there.
    static constexpr const char* NotFound = "VFW_E_NOT_FOUND";

    // The movie player itself could not be set up.
    static EDirectShowError Unusable(const std::string& detail)
    {
        return EDirectShowError(TUnusable{}, "Unable to use DirectShow" + DetailLine(detail));
    }

    std::string Reason;

private:
    struct TUnusable {};
    EDirectShowError(TUnusable, const std::string& message) : EGameError(message) {}
    static std::string DetailLine(const std::string& detail) { return detail.empty() ? "" : "\r" + detail; }
};

enum TScreenMode { smWindow, smFullScreen };

// The display: owns the 320 x 240 board every scene draws on, shows it in a
// window or full screen, paces the game at a fixed frame rate and tells how
// far it lags behind, handles the display keys (F4 and Alt+Enter switch
// window and full screen, F5 the zoom, F12 resets), runs the game's main
// routine, and turns an error that escapes it into a message and the end of
// the run.
//
// Headless (set before Start) there is no window and no video system: time
// is virtual and each WaitFrame moves it on by exactly one frame interval, so
// Lag is always 0 and a run does the same on any machine; messages go to
// standard error.
class TAuroraDraw {
public:
    static constexpr int BoardWidth = 320;
    static constexpr int BoardHeight = 240;

    // The system clock unless another is given (tests pace against their own).
    explicit TAuroraDraw(std::unique_ptr<platform::TClock> clock = nullptr);
    ~TAuroraDraw();
    TAuroraDraw(const TAuroraDraw&) = delete;
    TAuroraDraw& operator=(const TAuroraDraw&) = delete;

    // Frames per second; values of 0 or less are ignored.
    int FrameRate() const { return FFrameRate; }
    void SetFrameRate(int rate);
    // Frames of lag after which timing starts afresh; below 2 is stored as 1.
    int MaxLag() const { return FMaxLag; }
    void SetMaxLag(int lag);
    TScreenMode ScreenMode() const { return FScreenMode; }
    void SetScreenMode(TScreenMode mode);
    // Window: 640 x 480 instead of 320 x 240. Full screen at 640 x 480: the
    // picture doubled instead of centred. The zoom is a window scale of 2 or
    // more; turning it on sets the scale to 2, off to 1.
    bool ScreenZoom() const { return FWindowScale >= 2; }
    void SetScreenZoom(bool zoom);
    // The window's size in pictures (1 to 6): 320 x 240 times the scale.
    static constexpr int MaxWindowScale = 6;
    int WindowScale() const { return FWindowScale; }
    void SetWindowScale(int scale);
    // F5 in a window: the next scale whose window fits the desktop, after
    // the largest back to 1.
    void CycleWindowScale();
    // The picture scaled smoothly instead of in sharp pixels.
    bool Smoothing() const { return FSmoothing; }
    void SetSmoothing(bool smooth);
    // Full screen tries a real 320 x 240 display mode first; becomes false
    // when the display has none.
    bool LowResolution() const { return FLowResolution; }
    void SetLowResolution(bool low);
    // Whether the movie player keeps its objects ready between movies;
    // turning it off releases them (PlayMovie makes its own anew).
    bool UseMovie() const { return FUseMovie; }
    void SetUseMovie(bool use);
    bool Headless() const { return FHeadless; }
    void SetHeadless(bool headless);

    // The game's main routine, run by Run.
    std::function<void()> OnMain;
    // Fired after every application of the screen mode.
    std::function<void()> OnModeChange;
    // The screenshot key was pressed while the game runs.
    std::function<void()> OnScreenshot;
    // Fast-forward began (true) or ended (false).
    std::function<void(bool fast)> OnFastForward;

    // The keys of the player's own display actions (F10 and Tab unless the
    // settings name others).
    int ScreenshotKey() const { return FScreenshotKey; }
    void SetScreenshotKey(int vk) { FScreenshotKey = vk; }
    int FastForwardKey() const { return FFastForwardKey; }
    void SetFastForwardKey(int vk) { FFastForwardKey = vk; }
    // Game controller mappings added to SDL's own when the window opens.
    void SetControllerDatabase(const std::string& path) { FControllerDatabase = path; }

    // While the fast-forward key is held in a window the game runs this many
    // frames per display frame: only the last of them waits for its tick and
    // is presented.
    static constexpr int FastForwardFrames = 8;
    bool FastForwarding() const { return FFastForward; }
    // Whether the frame now running is shown: false for the frames a
    // fast-forward runs between two display frames. Present does nothing
    // for them, and the main loop need not draw them.
    bool PresentDue() const { return !FFastForward || FFastFrame == FastForwardFrames - 1; }

    // The application title: window caption and message-box caption.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& utf8);

    // Opens the window (unless headless) in the screen mode set, and starts
    // the frame timing. Throws EDirectDrawError when there is no display.
    void Start();
    void Present();
    // Sends the picture even if the window showed it last.
    void PresentAgain();
    // Waits for the next frame tick, handling window messages meanwhile;
    // stands still while the window is inactive. Raises EAuroraDrawAbort once
    // the run was asked to end.
    void WaitFrame();
    // Frames behind schedule (negative while ahead).
    int Lag() const;
    // Starts the schedule afresh from now: used after work that may take long.
    void ResetTiming();
    // Handles waiting window messages and display keys; raises
    // EAuroraDrawAbort once the run was asked to end.
    void ProcessMessages();
    [[noreturn]] void RequestReset();
    void ToggleScreenMode();
    // Asks the run to end, as closing the window does.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // The application loop: runs OnMain and a frame wait again and again;
    // after EAuroraDrawReset OnMain starts again. Returns the exit code: 0
    // when the run was ended, 1 after an error was reported.
    int Run();
    // Reports what escaped the game (leaving full screen first) and answers
    // the exit code: 0 for an abort or reset, which are silent, else 1.
    int ReportError(std::exception_ptr error);
    // For failures before a display exists: a message box, or standard error
    // when headless or without a screen. Answers the exit code 1.
    static int ShowStartupError(const std::string& caption, const std::string& message, bool headless);

    // A display key (F4, F5, F12, Enter with Alt) delivered as if typed: it
    // takes effect at the next ProcessMessages, and only while OnMain runs.
    void PostDisplayKey(int vk, bool alt = false);
    // Told of every display key that takes effect (F4 for either way of
    // switching the screen mode, F5, F12) with the frame that sees it first,
    // so a session's keys can be recorded.
    void SetDisplayKeyObserver(std::function<void(int vk, int64_t frame)> observer)
    {
        FDisplayKeyObserver = std::move(observer);
    }

    TAuroraBoard& Board() { return FBoard; }
    // The keyboard, mouse and joystick as the display's message handling
    // keeps them.
    platform::TInputState& InputState() { return FInputState; }
    // Where the board is shown on the screen, window or display mode.
    TRect DestinationRect() const { return FDestination; }
    // How many screen pixels a board pixel covers now (in full screen, on the
    // display mode's or canvas's pixels); at least 1.
    int PictureScale() const;
    // Milliseconds since the display was made (virtual when headless).
    double ElapsedTime() const;
    // WaitFrame calls completed so far.
    int64_t FramesWaited() const { return FFramesWaited; }
    bool InMain() const { return FInMain; }

    // ---- Movies (AuroraDrawMovie.cpp) ----
    // Where a movie's sound goes; null plays movies silent. Not owned.
    void SetMovieAudio(platform::TAudioEngine* engine) { FMovieAudio = engine; }
    // Makes the movie objects (the layer that shows movie pictures over the
    // game's) when they are not there. Throws EDirectShowError "Unable to
    // use DirectShow" when the video system cannot make them.
    void InitMovie();
    // Plays the movie file to its end over the game picture, at the
    // rectangle given in game coordinates, and returns then; the game stands
    // still meanwhile. The movie pauses while the window is inactive and
    // during a change of the screen mode. Every picture step is one
    // WaitFrame, so frame hooks run as in the game; headless, that makes the
    // movie run as fast as it decodes, one frame per 1/60 second of movie.
    // Throws EDirectShowError when the file cannot be played; a file that
    // breaks in the middle ends the movie there. Timing starts afresh after.
    void PlayMovie(const std::string& fileName, int x, int y, int width, int height);
    // Puts the movie layer where the movie rectangle is on the screen now.
    void PlaceVideoWindow();
    bool MoviePlaying() const { return FMovie != nullptr; }
    // The movie rectangle in game coordinates; empty when no movie plays.
    TRect MovieRect() const { return FMovieRect; }
    // Where the movie is shown on the canvas; empty when hidden.
    TRect VideoWindowRect() const { return FVideoWindow; }

    // Called at the end of every WaitFrame with FramesWaited (1, 2, 3 ...).
    // Answers an id for RemoveFrameHook.
    int AddFrameHook(std::function<void(int64_t frame)> hook);
    void RemoveFrameHook(int id);
    // Called as WaitFrame returns, once the messages that came during the
    // wait are handled: the frame's input is complete.
    void SetFrameStartObserver(std::function<void(int64_t frame)> observer)
    {
        FFrameStartObserver = std::move(observer);
    }

private:
    struct TMovieSession;
    enum class TMovieHold { Inactive, ModeChange };

    void ReleaseMovie();
    void RunMovie(TMovieSession& movie);
    void ShowMoviePicture(const platform::TMovieFrame& picture);
    void HoldMovie(TMovieHold reason, bool hold);
    void Idle();
    void HandleKey(int vk, bool alt);
    void ShowError(const std::string& message);
    void ApplyScreenMode();
    void ApplyZoom();
    void ShowWindowed();
    void OnResized();
    bool SkipFrameWait();
    void UpdateDestination();
    void ShowOnScreen();
    void OnActivation(bool active);
    std::optional<TPoint> MouseInGame() const;
    void PutMouse(TPoint position);
    void WaitForFrameTick();
    void AdvanceVirtualFrame();
    void CountFrame();
    void RunFrameHooks();

    TAuroraBoard FBoard{BoardWidth, BoardHeight};
    std::unique_ptr<platform::TClock> FClock;
    platform::TVirtualClock* FVirtualClock = nullptr; // FClock when headless
    platform::TInputState FInputState;
    std::unique_ptr<platform::TWindow> FWindow;
    std::unique_ptr<platform::TEventPump> FPump;

    int FFrameRate = 20;
    int FMaxLag = 4;
    TScreenMode FScreenMode = smFullScreen;
    int FWindowScale = 1;
    bool FSmoothing = false;
    bool FLowResolution = true;
    bool FUseMovie = true;
    bool FHeadless = false;
    std::string FTitle = "Tarnwell";
    TRect FDestination = TRect::Sized(0, 0, BoardWidth, BoardHeight);
    // What the window shows, and whether it must be sent again anyway (the
    // window was exposed or changed, or the movie layer moved on).
    std::vector<uint16_t> FPresented;
    TRect FPresentedDestination;
    bool FPresentPending = true;
    // The window's canvas: the scale's size, or what the user resized it to.
    int FWindowWidth = BoardWidth;
    int FWindowHeight = BoardHeight;
    int FScreenshotKey = platform::vk::F10;
    int FFastForwardKey = platform::vk::Tab;
    std::string FControllerDatabase;
    bool FFastForward = false;
    int FFastFrame = 0; // frames run since the last display frame while fast-forwarding

    // Pacing: frame n of the current second is due at base + n x interval.
    // The base moves by whole seconds, so rounding never builds up.
    double FStartTime = 0;
    double FBaseTime = 0;
    int FFrameCount = 0;
    double FInterval = 1000.0 / 20;

    bool FStarted = false;
    bool FNoScreen = false; // the video system could not be started
    bool FInMain = false;
    bool FTerminated = false;
    std::deque<std::pair<int, bool>> FPostedKeys;
    std::function<void(int, int64_t)> FDisplayKeyObserver;
    std::function<void(int64_t)> FFrameStartObserver;
    bool FWaiting = false; // inside a frame wait, before FFramesWaited counts it
    int64_t FFramesWaited = 0;
    std::vector<std::pair<int, std::function<void(int64_t)>>> FFrameHooks;
    int FNextHookId = 1;

    platform::TAudioEngine* FMovieAudio = nullptr;
    TMovieSession* FMovie = nullptr; // the movie PlayMovie is running
    TRect FMovieRect{};
    TRect FVideoWindow{};
};

} // namespace tarnwell
