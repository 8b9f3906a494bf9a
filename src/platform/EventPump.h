#pragma once

#include "platform/InputState.h"

#include <functional>
#include <memory>
#include <string>

namespace tarnwell::platform {

// What the pump hands on besides the device state.
struct TEventHandlers {
    // A key went down (not an auto-repeat), by virtual-key code, and whether Alt was held.
    std::function<void(int vk, bool alt)> KeyDown;
    // The user asked the program to end (closed the window, or an interrupt signal).
    std::function<void()> Quit;
    // The window needs its picture again.
    std::function<void()> Expose;
    // The window's client area changed size (by the user, or as asked).
    std::function<void()> Resized;
    // The window gained or lost the keyboard (after the input state changed).
    std::function<void(bool active)> Activation;
};

// Takes the window system's events off the queue: keys, mouse buttons, the
// first joystick or game controller and the window's focus go into the input
// state, the rest to the handlers. Needs the video system, so it is made
// after the window. Joysticks are optional: when they cannot be started the
// pump runs without them.
class TEventPump {
public:
    // `controllerDatabase`, when not empty, is a file of game controller
    // mappings in SDL's format, added to SDL's own (a file that cannot be
    // read is reported on standard error and passed over).
    TEventPump(TInputState& input, TEventHandlers handlers, const std::string& controllerDatabase = {});
    ~TEventPump();
    TEventPump(const TEventPump&) = delete;
    TEventPump& operator=(const TEventPump&) = delete;

    // Handles every event waiting now. Exceptions from the handlers pass
    // through; events still queued are handled on the next call.
    void Pump();
    // Blocks until at least one event arrives, then handles all waiting ones.
    void WaitMessage();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace tarnwell::platform
