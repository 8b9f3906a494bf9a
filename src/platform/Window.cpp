#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <memory>

namespace tarnwell::platform {

struct TWindow::TImpl {
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Picture = nullptr;
    int PictureWidth = 0;
    int PictureHeight = 0;
    bool ScreenSaverWasEnabled = false;
    // The movie layer: its picture (made at the movie's size) and place.
    bool MovieOpen = false;
    SDL_Texture* Movie = nullptr;
    int MovieWidth = 0;
    int MovieHeight = 0;
    bool MovieHasPicture = false;
    SDL_Rect MoviePlace{};

    void DropMovieTexture()
    {
        if (Movie)
            SDL_DestroyTexture(Movie);
        Movie = nullptr;
        MovieWidth = MovieHeight = 0;
        MovieHasPicture = false;
    }

    ~TImpl()
    {
        DropMovieTexture();
        if (Picture)
            SDL_DestroyTexture(Picture);
        if (Renderer)
            SDL_DestroyRenderer(Renderer);
        if (Window)
            SDL_DestroyWindow(Window);
        if (ScreenSaverWasEnabled)
            SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

[[noreturn]] void Fail()
{
    throw EVideoError(SDL_GetError());
}

// Of the display's modes of that size, the 60 Hz one, else the first listed
// (SDL lists the highest rate first).
std::optional<SDL_DisplayMode> FindDisplayMode(int display, int width, int height)
{
    std::optional<SDL_DisplayMode> found;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != width || mode.h != height)
            continue;
        if (mode.refresh_rate == 60)
            return mode;
        if (!found)
            found = mode;
    }
    return found;
}

// Without a display SDL falls back to drivers that draw into memory; a
// player on one would run unseen. They serve only when asked for by name.
bool OnRealDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool memoryOnly = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return !memoryOnly || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

// On X a window goes full screen by asking the window manager. Without one
// (a bare X server, a kiosk session) nobody answers: the window keeps its
// size while SDL takes it to be as large as the screen and draws for that.
// Other video systems do full screen themselves.
bool FullScreenAnswered(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // A window manager of our time announces itself on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const bool announced = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                              &format, &count, &remaining, &data) == Success &&
                           count == 1;
    if (data)
        XFree(data);
    return announced;
}

} // namespace

TWindow::TWindow(const std::string& title, int pictureWidth, int pictureHeight)
{
    // We decide about the screen saver ourselves, so that the user's setting
    // can be put back when the window goes.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Sharp pixels when the picture is doubled or scaled to the desktop.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Fail();
    auto impl = std::make_unique<TImpl>();
    if (!OnRealDisplay())
        throw EVideoError("No display is available.");
    impl->PictureWidth = pictureWidth;
    impl->PictureHeight = pictureHeight;
    impl->Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pictureWidth,
                                    pictureHeight, SDL_WINDOW_HIDDEN);
    if (!impl->Window)
        Fail();
    impl->Renderer = SDL_CreateRenderer(impl->Window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!impl->Renderer)
        impl->Renderer = SDL_CreateRenderer(impl->Window, -1, 0);
    if (!impl->Renderer)
        Fail();
    impl->Picture = SDL_CreateTexture(impl->Renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, pictureWidth,
                                      pictureHeight);
    if (!impl->Picture)
        Fail();
    impl->ScreenSaverWasEnabled = SDL_IsScreenSaverEnabled();
    SDL_DisableScreenSaver();
    // Keys are keys here, never text: keep input methods out of the way.
    SDL_StopTextInput();
    FImpl = std::move(impl);
}

TWindow::~TWindow() = default;

void TWindow::SetTitle(const std::string& utf8)
{
    SDL_SetWindowTitle(FImpl->Window, utf8.c_str());
}

void TWindow::ShowWindowed(int width, int height)
{
    if (SDL_SetWindowFullscreen(FImpl->Window, 0) != 0)
        Fail();
    SDL_SetWindowResizable(FImpl->Window, SDL_TRUE);
    SDL_SetWindowMinimumSize(FImpl->Window, FImpl->PictureWidth, FImpl->PictureHeight);
    SDL_SetWindowSize(FImpl->Window, width, height);
    SDL_SetWindowPosition(FImpl->Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SetCanvasSize(width, height);
    SDL_ShowWindow(FImpl->Window);
}

TCanvasPoint TWindow::ClientSize() const
{
    TCanvasPoint size;
    SDL_GetWindowSize(FImpl->Window, &size.X, &size.Y);
    return size;
}

void TWindow::SetCanvasSize(int width, int height)
{
    if (SDL_RenderSetLogicalSize(FImpl->Renderer, width, height) != 0)
        Fail();
}

bool TWindow::FitsDesktop(int width, int height) const
{
    const int display = SDL_GetWindowDisplayIndex(FImpl->Window);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0)
        return width <= FImpl->PictureWidth && height <= FImpl->PictureHeight;
    // Without a window manager (or before it framed the window) there is no frame.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(FImpl->Window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return width + left + right <= usable.w && height + top + bottom <= usable.h;
}

void TWindow::SetSmoothing(bool smooth)
{
    SDL_SetTextureScaleMode(FImpl->Picture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

bool TWindow::ShowFullScreenMode(int width, int height)
{
    // A display mode of our own needs the window manager to hand us the screen.
    if (!FullScreenAnswered(FImpl->Window))
        return false;
    const int display = SDL_GetWindowDisplayIndex(FImpl->Window);
    const std::optional<SDL_DisplayMode> mode = FindDisplayMode(display < 0 ? 0 : display, width, height);
    if (!mode || SDL_SetWindowDisplayMode(FImpl->Window, &*mode) != 0)
        return false;
    SDL_ShowWindow(FImpl->Window);
    SDL_SetWindowResizable(FImpl->Window, SDL_FALSE);
    if (SDL_SetWindowFullscreen(FImpl->Window, SDL_WINDOW_FULLSCREEN) != 0)
        return false;
    if (SDL_RenderSetLogicalSize(FImpl->Renderer, width, height) != 0)
        Fail();
    return true;
}

void TWindow::ShowFullScreenDesktop(int width, int height)
{
    SDL_SetWindowResizable(FImpl->Window, SDL_FALSE);
    if (FullScreenAnswered(FImpl->Window)) {
        SDL_ShowWindow(FImpl->Window);
        if (SDL_SetWindowFullscreen(FImpl->Window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Fail();
    } else {
        CoverDisplay();
    }
    if (SDL_RenderSetLogicalSize(FImpl->Renderer, width, height) != 0)
        Fail();
}

// Full screen where no window manager does it: a window laid over the
// whole display, which the X server makes exactly as asked.
void TWindow::CoverDisplay()
{
    if (SDL_SetWindowFullscreen(FImpl->Window, 0) != 0)
        Fail();
    const int display = SDL_GetWindowDisplayIndex(FImpl->Window);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        Fail();
    SDL_SetWindowSize(FImpl->Window, bounds.w, bounds.h);
    SDL_SetWindowPosition(FImpl->Window, bounds.x, bounds.y);
    SDL_ShowWindow(FImpl->Window);
    SDL_RaiseWindow(FImpl->Window);
}

void TWindow::Present(const uint16_t* pixels, const TCanvasRect& destination)
{
    if (SDL_UpdateTexture(FImpl->Picture, nullptr, pixels, FImpl->PictureWidth * int(sizeof(uint16_t))) != 0)
        Fail();
    SDL_SetRenderDrawColor(FImpl->Renderer, 0, 0, 0, 255);
    SDL_RenderClear(FImpl->Renderer);
    const SDL_Rect target{destination.X, destination.Y, destination.Width, destination.Height};
    if (SDL_RenderCopy(FImpl->Renderer, FImpl->Picture, nullptr, &target) != 0)
        Fail();
    const SDL_Rect& movie = FImpl->MoviePlace;
    if (FImpl->MovieHasPicture && movie.w > 0 && movie.h > 0 &&
        SDL_RenderCopy(FImpl->Renderer, FImpl->Movie, nullptr, &movie) != 0)
        Fail();
    SDL_RenderPresent(FImpl->Renderer);
}

void TWindow::OpenMovieLayer()
{
    if (FImpl->MovieOpen)
        return;
    // Ask for the kind of texture the pictures will need now, so that a
    // renderer without it fails here, before any movie starts.
    SDL_Texture* probe = SDL_CreateTexture(FImpl->Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                           FImpl->PictureWidth, FImpl->PictureHeight);
    if (!probe)
        Fail();
    FImpl->Movie = probe;
    FImpl->MovieWidth = FImpl->PictureWidth;
    FImpl->MovieHeight = FImpl->PictureHeight;
    FImpl->MovieOpen = true;
}

void TWindow::CloseMovieLayer()
{
    FImpl->DropMovieTexture();
    FImpl->MoviePlace = {};
    FImpl->MovieOpen = false;
}

void TWindow::SetMoviePicture(const uint32_t* pixels, int width, int height)
{
    if (!FImpl->MovieOpen)
        return;
    if (width != FImpl->MovieWidth || height != FImpl->MovieHeight) {
        FImpl->DropMovieTexture();
        FImpl->Movie = SDL_CreateTexture(FImpl->Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width,
                                         height);
        if (!FImpl->Movie)
            Fail();
        // Movies are filmed pictures, not pixel art: scaled smoothly.
        SDL_SetTextureScaleMode(FImpl->Movie, SDL_ScaleModeLinear);
        FImpl->MovieWidth = width;
        FImpl->MovieHeight = height;
    }
    if (SDL_UpdateTexture(FImpl->Movie, nullptr, pixels, width * int(sizeof(uint32_t))) != 0)
        Fail();
    FImpl->MovieHasPicture = true;
}

void TWindow::PlaceMovie(const TCanvasRect& where)
{
    FImpl->MoviePlace = SDL_Rect{where.X, where.Y, where.Width, where.Height};
}

std::optional<TCanvasPoint> TWindow::MousePosition() const
{
    if (SDL_GetMouseFocus() != FImpl->Window)
        return std::nullopt;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    float canvasX = 0;
    float canvasY = 0;
    SDL_RenderWindowToLogical(FImpl->Renderer, x, y, &canvasX, &canvasY);
    return TCanvasPoint{int(canvasX), int(canvasY)};
}

void TWindow::MoveMouse(const TCanvasPoint& position)
{
    int x = 0;
    int y = 0;
    SDL_RenderLogicalToWindow(FImpl->Renderer, float(position.X), float(position.Y), &x, &y);
    SDL_WarpMouseInWindow(FImpl->Window, x, y);
}

void TWindow::SetCursorVisible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

uint32_t TWindow::Id() const
{
    return SDL_GetWindowID(FImpl->Window);
}

} // namespace tarnwell::platform
