#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tarnwell::platform {

// The video system refused something; the message is its own explanation.
class EVideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A rectangle on the canvas by its left, top, width and height.
struct TCanvasRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

struct TCanvasPoint {
    int X = 0;
    int Y = 0;
};

// The game's one window and what it shows. Everything is drawn on a canvas
// of a chosen size: in a window the canvas is the client area; in full screen
// it is either a real display mode of that size or the desktop with the
// canvas scaled up, letterboxed and sharp, to fill it. Creating the window
// starts the video system, keeps the screen saver off while the window lives
// (restoring its setting afterwards) and leaves the window hidden until a
// Show call places it.
class TWindow {
public:
    // Throws EVideoError when there is no display to open a window on.
    TWindow(const std::string& title, int pictureWidth, int pictureHeight);
    ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    void SetTitle(const std::string& utf8);

    // A window with a client area of that size, centred on its display. The
    // user may resize it, down to the picture's own size; the canvas then
    // stays as it was until SetCanvasSize says otherwise.
    void ShowWindowed(int width, int height);
    // The window's client area now.
    TCanvasPoint ClientSize() const;
    // The canvas in window pixels: after the user resized the window.
    void SetCanvasSize(int width, int height);
    // Whether a window with a client area of that size, and its frame, fits
    // on the usable part of the window's display.
    bool FitsDesktop(int width, int height) const;
    // Smooth (bilinear) scaling of the picture instead of sharp pixels.
    void SetSmoothing(bool smooth);
    // Full screen in a real display mode of that size (60 Hz when offered).
    // False, with the window unchanged, when the display has no such mode or
    // refuses it.
    bool ShowFullScreenMode(int width, int height);
    // Full screen on the desktop as it is, showing a canvas of that size.
    void ShowFullScreenDesktop(int width, int height);

    // Clears the canvas to black and shows the picture (5-6-5 pixels, rows
    // contiguous) stretched into `destination`; waits for the vertical blank
    // when the driver offers it.
    void Present(const uint16_t* pixels, const TCanvasRect& destination);

    // The movie layer: a picture of its own drawn over the game's by every
    // Present, at a place of its own, as a video window over the game would
    // be. Opening it when it is open does nothing; throws EVideoError when
    // the renderer cannot make it.
    void OpenMovieLayer();
    void CloseMovieLayer();
    // The movie's newest picture (0x00RRGGBB pixels, rows contiguous), of
    // any size; it is scaled smoothly to the place. Throws EVideoError.
    void SetMoviePicture(const uint32_t* pixels, int width, int height);
    // Where the movie layer goes on the canvas; an empty rectangle hides it.
    void PlaceMovie(const TCanvasRect& where);

    // The mouse on the canvas, when it is over the window.
    std::optional<TCanvasPoint> MousePosition() const;
    void MoveMouse(const TCanvasPoint& position);
    void SetCursorVisible(bool visible);

    // Which window SDL events concern.
    uint32_t Id() const;

private:
    void CoverDisplay();

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace tarnwell::platform
