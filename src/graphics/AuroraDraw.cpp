#include "graphics/AuroraDraw.h"

#include "core/Arithmetic.h"
#include "platform/EventPump.h"
#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>

namespace tarnwell {
namespace {

// Calls into the video system turn its refusals into the display's error.
template <class F>
auto Video(F&& call)
{
    try {
        return call();
    } catch (const platform::EVideoError& error) {
        throw EDirectDrawError(error.what());
    }
}

platform::TCanvasRect CanvasRect(const TRect& rect)
{
    return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}

} // namespace

TAuroraDraw::TAuroraDraw(std::unique_ptr<platform::TClock> clock)
    : FClock(clock ? std::move(clock) : std::make_unique<platform::TSystemClock>())
{
    FStartTime = FClock->Milliseconds();
}

TAuroraDraw::~TAuroraDraw() = default;

void TAuroraDraw::SetFrameRate(int rate)
{
    if (rate <= 0)
        return;
    // Frames already counted this second keep the times they were due at.
    FBaseTime += FFrameCount * FInterval;
    FFrameCount = 0;
    FFrameRate = rate;
    FInterval = 1000.0 / rate;
}

void TAuroraDraw::SetMaxLag(int lag)
{
    FMaxLag = lag < 2 ? 1 : lag;
}

void TAuroraDraw::SetHeadless(bool headless)
{
    if (headless == FHeadless || FStarted)
        return;
    FHeadless = headless;
    if (headless) {
        auto clock = std::make_unique<platform::TVirtualClock>();
        FVirtualClock = clock.get();
        FClock = std::move(clock);
    } else {
        FVirtualClock = nullptr;
        FClock = std::make_unique<platform::TSystemClock>();
    }
    FStartTime = FClock->Milliseconds();
    ResetTiming();
}

void TAuroraDraw::SetTitle(const std::string& utf8)
{
    FTitle = utf8;
    if (FWindow)
        FWindow->SetTitle(utf8);
}

void TAuroraDraw::Start()
{
    if (FStarted)
        return;
    if (!FHeadless) {
        try {
            FWindow = std::make_unique<platform::TWindow>(FTitle, BoardWidth, BoardHeight);
        } catch (const platform::EVideoError& error) {
            FNoScreen = true;
            throw EDirectDrawError(error.what());
        }
        FPump = std::make_unique<platform::TEventPump>(FInputState,
                                                       platform::TEventHandlers{
                                                           .KeyDown = [this](int vk, bool alt) { HandleKey(vk, alt); },
                                                           .Quit = [this] { Terminate(); },
                                                           .Expose = [this] { PresentAgain(); },
                                                           .Resized = [this] { OnResized(); },
                                                           .Activation = [this](bool active) { OnActivation(active); },
                                                       },
                                                       FControllerDatabase);
    }
    if (FWindow)
        FWindow->SetSmoothing(FSmoothing);
    FStarted = true;
    if (FUseMovie)
        InitMovie();
    ApplyScreenMode();
    ResetTiming();
}

// ---- Presentation -------------------------------------------------------

// A picture the window already shows is not sent again: a game standing on
// its title would otherwise have the window system compose the same frame
// sixty times a second.
void TAuroraDraw::Present()
{
    if (!FWindow || !PresentDue())
        return;
    const std::span<const uint16_t> pixels(FBoard.ScanLine(0), size_t(BoardWidth) * BoardHeight);
    if (!FPresentPending && FPresentedDestination == FDestination && std::ranges::equal(pixels, FPresented))
        return;
    Video([&] { FWindow->Present(pixels.data(), CanvasRect(FDestination)); });
    FPresented.assign(pixels.begin(), pixels.end());
    FPresentedDestination = FDestination;
    FPresentPending = false;
}

void TAuroraDraw::PresentAgain()
{
    FPresentPending = true;
    Present();
}

void TAuroraDraw::SetScreenMode(TScreenMode mode)
{
    if (mode == FScreenMode)
        return;
    if (!FStarted) {
        FScreenMode = mode;
        return;
    }
    const std::optional<TPoint> mouse = MouseInGame();
    FScreenMode = mode;
    ApplyScreenMode();
    if (mouse)
        PutMouse(*mouse);
    ResetTiming();
}

void TAuroraDraw::ToggleScreenMode()
{
    SetScreenMode(FScreenMode == smWindow ? smFullScreen : smWindow);
}

void TAuroraDraw::SetScreenZoom(bool zoom)
{
    if (zoom != ScreenZoom())
        SetWindowScale(zoom ? 2 : 1);
}

void TAuroraDraw::SetWindowScale(int scale)
{
    scale = std::clamp(scale, 1, MaxWindowScale);
    FWindowScale = scale;
    FWindowWidth = BoardWidth * scale;
    FWindowHeight = BoardHeight * scale;
    if (!FStarted)
        return;
    ApplyZoom();
    ResetTiming();
}

void TAuroraDraw::CycleWindowScale()
{
    int next = FWindowScale + 1;
    if (next > MaxWindowScale || (FWindow && !FWindow->FitsDesktop(BoardWidth * next, BoardHeight * next)))
        next = 1;
    SetWindowScale(next);
}

void TAuroraDraw::SetSmoothing(bool smooth)
{
    FSmoothing = smooth;
    if (FWindow)
        FWindow->SetSmoothing(smooth);
}

void TAuroraDraw::SetLowResolution(bool low)
{
    if (low == FLowResolution)
        return;
    FLowResolution = low;
    if (FStarted && FScreenMode == smFullScreen) {
        ApplyScreenMode();
        ResetTiming();
    }
}

void TAuroraDraw::ApplyScreenMode()
{
    // A switch can take a moment; the movie waits for it instead of running on unseen.
    HoldMovie(TMovieHold::ModeChange, true);
    if (FWindow)
        Video([&] { ShowOnScreen(); });
    UpdateDestination();
    if (OnModeChange)
        OnModeChange();
    HoldMovie(TMovieHold::ModeChange, false);
    PlaceVideoWindow();
}

// Full screen wants a real 320 x 240 mode first; displays without one show a
// 640 x 480 screen, which modern displays give as the desktop scaled.
void TAuroraDraw::ShowOnScreen()
{
    FPresentPending = true;
    if (FScreenMode == smWindow) {
        ShowWindowed();
    } else {
        if (FLowResolution && !FWindow->ShowFullScreenMode(BoardWidth, BoardHeight))
            FLowResolution = false;
        if (!FLowResolution)
            FWindow->ShowFullScreenDesktop(BoardWidth * 2, BoardHeight * 2);
    }
    FWindow->SetCursorVisible(!FInputState.Active());
}

void TAuroraDraw::ShowWindowed()
{
    FWindow->ShowWindowed(FWindowWidth, FWindowHeight);
}

// The user resized the window: the picture stays sharp at the largest whole
// scale that fits, in the middle, and F5 goes on from that scale.
void TAuroraDraw::OnResized()
{
    if (!FWindow || FScreenMode != smWindow)
        return;
    const platform::TCanvasPoint size = FWindow->ClientSize();
    if (size.X == FWindowWidth && size.Y == FWindowHeight)
        return;
    Video([&] { FWindow->SetCanvasSize(size.X, size.Y); });
    FWindowWidth = size.X;
    FWindowHeight = size.Y;
    FWindowScale = std::clamp(std::min(size.X / BoardWidth, size.Y / BoardHeight), 1, MaxWindowScale);
    UpdateDestination();
    PlaceVideoWindow();
}

// The zoom changes the window's size, or only where the picture goes on a
// 640 x 480 screen; a 320 x 240 display mode has no room for it.
void TAuroraDraw::ApplyZoom()
{
    if (FWindow && FScreenMode == smWindow)
        Video([&] { ShowWindowed(); });
    UpdateDestination();
    PlaceVideoWindow();
}

void TAuroraDraw::UpdateDestination()
{
    if (FScreenMode == smWindow) {
        // The largest whole scale the canvas holds, centred (the canvas is
        // the scale's own size unless the user resized the window).
        const int scale = std::max(1, std::min(FWindowWidth / BoardWidth, FWindowHeight / BoardHeight));
        FDestination = TRect::Sized((FWindowWidth - BoardWidth * scale) / 2, (FWindowHeight - BoardHeight * scale) / 2,
                                    BoardWidth * scale, BoardHeight * scale);
        return;
    }
    if (FLowResolution) {
        FDestination = TRect::Sized(0, 0, BoardWidth, BoardHeight);
        return;
    }
    // A 640 x 480 screen: the picture doubled, or in its middle.
    const int scale = ScreenZoom() ? 2 : 1;
    FDestination = TRect::Sized(BoardWidth * (2 - scale) / 2, BoardHeight * (2 - scale) / 2, BoardWidth * scale,
                                BoardHeight * scale);
}

int TAuroraDraw::PictureScale() const
{
    return std::max(1, FDestination.Width() / BoardWidth);
}

void TAuroraDraw::OnActivation(bool active)
{
    // The cursor stays out of the game's way only while the game has the keyboard.
    if (FWindow)
        FWindow->SetCursorVisible(!active);
    // A movie is not watched while the window is in the background: it
    // waits, sound and all, and goes on from there.
    HoldMovie(TMovieHold::Inactive, !active);
}

std::optional<TPoint> TAuroraDraw::MouseInGame() const
{
    if (!FWindow)
        return std::nullopt;
    const std::optional<platform::TCanvasPoint> mouse = FWindow->MousePosition();
    if (!mouse)
        return std::nullopt;
    return TPoint{(mouse->X - FDestination.Left) * BoardWidth / FDestination.Width(),
                  (mouse->Y - FDestination.Top) * BoardHeight / FDestination.Height()};
}

void TAuroraDraw::PutMouse(TPoint position)
{
    if (FWindow)
        FWindow->MoveMouse({FDestination.Left + position.X * FDestination.Width() / BoardWidth,
                            FDestination.Top + position.Y * FDestination.Height() / BoardHeight});
}

// ---- Frame pacing -------------------------------------------------------

double TAuroraDraw::ElapsedTime() const
{
    return FClock->Milliseconds() - FStartTime;
}

int TAuroraDraw::Lag() const
{
    return RoundHalfEven((ElapsedTime() - FBaseTime - FFrameCount * FInterval) / FInterval);
}

void TAuroraDraw::ResetTiming()
{
    FBaseTime = ElapsedTime();
    FFrameCount = 0;
}

void TAuroraDraw::WaitFrame()
{
    FWaiting = true;
    if (FHeadless)
        AdvanceVirtualFrame();
    else if (!SkipFrameWait())
        WaitForFrameTick();
    FWaiting = false;
    ++FFramesWaited;
    RunFrameHooks();
    // What the hooks asked for (an end, a display key) happens before the
    // next frame runs.
    ProcessMessages();
    if (FFrameStartObserver)
        FFrameStartObserver(FFramesWaited);
}

// While the fast-forward key is held, only every FastForwardFrames-th frame
// waits for its tick; the schedule counts display frames, so on release the
// game is at 60 frames a second at once, with nothing to catch up.
bool TAuroraDraw::SkipFrameWait()
{
    const bool fast = FInMain && !MoviePlaying() && FInputState.Active() && FInputState.KeyDown(FFastForwardKey);
    if (fast != FFastForward) {
        FFastForward = fast;
        FFastFrame = 0;
        // A machine too slow for the full speed fell behind the schedule.
        if (!fast)
            ResetTiming();
        if (OnFastForward)
            OnFastForward(fast);
    }
    if (!fast)
        return false;
    if (++FFastFrame < FastForwardFrames) {
        ProcessMessages();
        return true;
    }
    FFastFrame = 0;
    return false;
}

void TAuroraDraw::WaitForFrameTick()
{
    for (;;) {
        FClock->Sleep(1);
        if (Lag() > FMaxLag)
            ResetTiming();
        const double started = ElapsedTime();
        for (;;) {
            ProcessMessages();
            const double remaining = FBaseTime + FFrameCount * FInterval - ElapsedTime();
            if (remaining < 0)
                break;
            // One sleep into the millisecond after the tick: waking every
            // millisecond to look costs an idle player a tenth of a core.
            FClock->Sleep(std::floor(remaining) + 1);
        }
        CountFrame();
        // A wait that overran (the window being dragged) is not caught up.
        if (ElapsedTime() > started + 2 * FInterval)
            ResetTiming();
        if (FInputState.Active() || !FPump)
            return;
        // The game stands still while its window is inactive, and goes on
        // from the moment it is active again.
        FPump->WaitMessage();
        ResetTiming();
    }
}

void TAuroraDraw::AdvanceVirtualFrame()
{
    ProcessMessages();
    CountFrame();
    FVirtualClock->SetMilliseconds(FStartTime + FBaseTime + FFrameCount * FInterval);
}

void TAuroraDraw::CountFrame()
{
    if (++FFrameCount >= FFrameRate) {
        FBaseTime += 1000;
        FFrameCount = 0;
    }
}

int TAuroraDraw::AddFrameHook(std::function<void(int64_t frame)> hook)
{
    FFrameHooks.emplace_back(FNextHookId, std::move(hook));
    return FNextHookId++;
}

void TAuroraDraw::RemoveFrameHook(int id)
{
    std::erase_if(FFrameHooks, [id](const auto& entry) { return entry.first == id; });
}

void TAuroraDraw::RunFrameHooks()
{
    // A hook may add or remove hooks; this frame calls the ones there were.
    const auto hooks = FFrameHooks;
    for (const auto& [id, hook] : hooks)
        hook(FFramesWaited);
}

// ---- Messages and keys --------------------------------------------------

void TAuroraDraw::ProcessMessages()
{
    if (FPump)
        FPump->Pump();
    while (!FPostedKeys.empty()) {
        const auto [vk, alt] = FPostedKeys.front();
        FPostedKeys.pop_front();
        HandleKey(vk, alt);
    }
    if (FTerminated)
        throw EAuroraDrawAbort();
}

void TAuroraDraw::RequestReset()
{
    throw EAuroraDrawReset();
}

void TAuroraDraw::PostDisplayKey(int vk, bool alt)
{
    FPostedKeys.emplace_back(vk, alt);
}

void TAuroraDraw::HandleKey(int vk, bool alt)
{
    if (vk == platform::vk::F4 && alt) {
        // Closes the window wherever the window manager does not do it for us.
        Terminate();
        return;
    }
    if (!FInMain)
        return;
    const bool modeKey = (vk == platform::vk::F4 && !alt) || (vk == platform::vk::Return && alt);
    if (FDisplayKeyObserver && (modeKey || vk == platform::vk::F5 || vk == platform::vk::F12))
        FDisplayKeyObserver(modeKey ? platform::vk::F4 : vk, FFramesWaited + (FWaiting ? 1 : 0));
    if (modeKey)
        ToggleScreenMode();
    else if (vk == platform::vk::F5 && FScreenMode == smWindow)
        CycleWindowScale();
    else if (vk == platform::vk::F5)
        SetScreenZoom(!ScreenZoom());
    else if (vk == platform::vk::F12)
        RequestReset();
    else if (vk == FScreenshotKey && OnScreenshot)
        OnScreenshot();
}

// ---- The application loop and its error handler ------------------------

int TAuroraDraw::Run()
{
    for (;;) {
        try {
            ProcessMessages();
            Idle();
        } catch (const EAuroraDrawReset&) {
            // The next pass starts the game anew.
        } catch (...) {
            return ReportError(std::current_exception());
        }
    }
}

void TAuroraDraw::Idle()
{
    if (FInMain)
        return;
    struct TInMain {
        bool& Flag;
        explicit TInMain(bool& flag) : Flag(flag) { Flag = true; }
        ~TInMain() { Flag = false; }
    } inMain(FInMain);
    if (OnMain)
        OnMain();
    WaitFrame();
}

int TAuroraDraw::ReportError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAuroraDrawAbort&) {
        return 0;
    } catch (const EAuroraDrawReset&) {
        return 0;
    } catch (const std::bad_alloc&) {
        ShowError("Insufficient memory.");
    } catch (const std::exception& other) {
        ShowError(other.what());
    } catch (...) {
        ShowError("An unknown error occurred.");
    }
    return 1;
}

void TAuroraDraw::ShowError(const std::string& message)
{
    // A message box cannot show over an exclusive full screen; the window
    // keeps the last picture behind it.
    if (FWindow && FScreenMode == smFullScreen) {
        try {
            FScreenMode = smWindow;
            Video([&] { ShowOnScreen(); });
            UpdateDestination();
            Present();
        } catch (const EDirectDrawError&) {
            // The message still goes out below.
        }
    }
    platform::ShowMessage(FTitle, message, platform::TMessageIcon::Error, !FHeadless && !FNoScreen);
}

int TAuroraDraw::ShowStartupError(const std::string& caption, const std::string& message, bool headless)
{
    platform::ShowMessage(caption, message, platform::TMessageIcon::Error, !headless);
    return 1;
}

} // namespace tarnwell
