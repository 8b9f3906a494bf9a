/*
 * Turns SDL's queued events into changes of the shared input state and calls to the handlers. Pump
 * and WaitMessage take events off the queue and give them to Dispatch, which sorts them by type to
 * the key, window, mouse and joystick methods. Two records tie later events to earlier ones:
 * DownAs holds the code under which a key was pressed, and JoystickId names the one open device
 * whose events count. Both must stay in step with what the input state was told, or keys stick and
 * pad events are lost.
 */
#include "platform/EventPump.h"

#include "platform/KeyCodes.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace tarnwell::platform {

struct TEventPump::TImpl {
    TInputState& Input;
    TEventHandlers Handlers;
    bool JoysticksStarted = false;
    // The code each key went down as, so that its release clears the same
    // code even when Num Lock changed while it was held.
    std::array<uint8_t, SDL_NUM_SCANCODES> DownAs{};
    // While a controller is open, Joystick is the handle it owns, so that one must not be closed
    // separately.
    SDL_GameController* Controller = nullptr;
    SDL_Joystick* Joystick = nullptr;
    // The instance id of the open device, or -1 while none is open; SDL gives no device that id.
    SDL_JoystickID JoystickId = -1;

    TImpl(TInputState& input, TEventHandlers handlers) : Input(input), Handlers(std::move(handlers)) {}
    ~TImpl();

    void Dispatch(const SDL_Event& event);
    void Key(const SDL_KeyboardEvent& key);
    void Window(const SDL_WindowEvent& window);
    void MouseButton(const SDL_MouseButtonEvent& button);
    void ReconcileKeyboard();

    void OpenJoystick(int deviceIndex);
    void CloseJoystick();
    void ReadJoystick();
};

namespace {

TJoystickState ControllerState(SDL_GameController* pad)
{
    TJoystickState state;
    state.Present = true;
    state.AxisX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.AxisY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    const auto held = [pad](SDL_GameControllerButton button) { return SDL_GameControllerGetButton(pad, button) != 0; };
    // Each pair of directions gives -1, 0 or 1: right alone is 1 - 0 = 1, and both together cancel
    // to 0.
    state.HatX = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    state.HatY = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN) - held(SDL_CONTROLLER_BUTTON_DPAD_UP);
    // Face buttons numbered like a classic pad's: the bottom one is button 1,
    // the right one 2, the left one 3, so that 1 and 3 confirm and 2 cancels
    // (the order of ControllerButtonNames).
    static constexpr SDL_GameControllerButton Numbered[] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    };
    // A button without a name, or a name without a button, stops the build.
    static_assert(std::size(Numbered) == std::size(ControllerButtonNames));
    // Entry i sets bit i, so button 1 is bit 0, and the left face button, button 3, sets 1 << 2 =
    // 4.
    for (size_t i = 0; i < std::size(Numbered); ++i)
        if (held(Numbered[i]))
            state.Buttons |= 1u << i;
    return state;
}

TJoystickState JoystickState(SDL_Joystick* stick)
{
    TJoystickState state;
    state.Present = true;
    // A device with fewer than two axes keeps the state's default values for both.
    if (SDL_JoystickNumAxes(stick) >= 2) {
        state.AxisX = SDL_JoystickGetAxis(stick, 0);
        state.AxisY = SDL_JoystickGetAxis(stick, 1);
    }
    if (SDL_JoystickNumHats(stick) >= 1) {
        const uint8_t hat = SDL_JoystickGetHat(stick, 0);
        state.HatX = ((hat & SDL_HAT_RIGHT) != 0) - ((hat & SDL_HAT_LEFT) != 0);
        state.HatY = ((hat & SDL_HAT_DOWN) != 0) - ((hat & SDL_HAT_UP) != 0);
    }
    // Buttons past the 32nd are ignored, since shifting a 32-bit 1u by 32 or more is undefined.
    const int buttons = std::min(SDL_JoystickNumButtons(stick), 32);
    for (int i = 0; i < buttons; ++i)
        if (SDL_JoystickGetButton(stick, i))
            state.Buttons |= 1u << i;
    return state;
}

bool NumLockOn()
{
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

} // namespace

TEventPump::TImpl::~TImpl()
{
    // The device must be closed before the subsystem it belongs to is shut down.
    CloseJoystick();
    if (JoysticksStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TEventPump::TImpl::Dispatch(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        if (Handlers.Quit)
            Handlers.Quit();
        break;
    case SDL_WINDOWEVENT: Window(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(event.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: MouseButton(event.button); break;
    // For an added device `which` is an index into the current device list; in the other joystick
    // events it is an instance id.
    case SDL_JOYDEVICEADDED:
        if (!Joystick)
            OpenJoystick(event.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        if (event.jdevice.which == JoystickId) {
            CloseJoystick();
            // Cleared before the search, so that no button stays held if nothing else can be
            // opened. A successful OpenJoystick then writes a fresh state.
            Input.SetJoystick({});
            // Another pad still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && !Joystick; ++i)
                OpenJoystick(i);
        }
        break;
    // `which` lies at the same place in all four event structs, so it can be read through jaxis
    // for each of them.
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        // Controllers send these too; one re-read serves both kinds.
        if (event.jaxis.which == JoystickId)
            ReadJoystick();
        break;
    default: break;
    }
}

void TEventPump::TImpl::Key(const SDL_KeyboardEvent& key)
{
    const SDL_Scancode scancode = key.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return;
    if (key.type == SDL_KEYUP) {
        Input.SetKey(DownAs[scancode], false);
        DownAs[scancode] = 0;
        return;
    }
    if (key.repeat)
        return;
    const int vk = VirtualKeyFromSdl(scancode, key.keysym.sym, NumLockOn());
    // A key without a code is left out, since 0 in DownAs marks a key that is up.
    if (vk == 0)
        return;
    DownAs[scancode] = uint8_t(vk);
    // The state changes first, so the handler already finds this key recorded as down.
    Input.SetKey(vk, true);
    if (Handlers.KeyDown)
        Handlers.KeyDown(vk, Input.AltHeld());
}

void TEventPump::TImpl::Window(const SDL_WindowEvent& window)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The keys are brought up to date before the input becomes active, so it does not start
        // from those held when the focus went away.
        ReconcileKeyboard();
        Input.SetActive(true);
        if (Handlers.Activation)
            Handlers.Activation(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Releases outside the window are never reported to us.
        Input.SetMouse(TMouseButton::Left, false);
        Input.SetMouse(TMouseButton::Right, false);
        Input.SetActive(false);
        if (Handlers.Activation)
            Handlers.Activation(false);
        break;
    // A window resized holds a stretched or stale picture: it is placed
    // anew and shown again.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (Handlers.Resized)
            Handlers.Resized();
        // A resize also asks for a redraw, once the Resized handler has had its chance to place
        // the picture.
        [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
        if (Handlers.Expose)
            Handlers.Expose();
        break;
    default: break;
    }
}

// Buttons other than left and right are dropped.
void TEventPump::TImpl::MouseButton(const SDL_MouseButtonEvent& button)
{
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (button.button == SDL_BUTTON_LEFT)
        Input.SetMouse(TMouseButton::Left, down);
    else if (button.button == SDL_BUTTON_RIGHT)
        Input.SetMouse(TMouseButton::Right, down);
}

// Keys may have gone down or up while another window had the keyboard.
void TEventPump::TImpl::ReconcileKeyboard()
{
    // Compares SDL's current key table with DownAs and passes on just the differences. KeyDown is
    // not called here, so a key held while the focus returns is recorded as held but not reported
    // as a press.
    int count = 0;
    const uint8_t* held = SDL_GetKeyboardState(&count);
    const bool numLock = NumLockOn();
    for (int scancode = 0; scancode < count && scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (held[scancode] && DownAs[scancode] == 0) {
            const SDL_Scancode code = SDL_Scancode(scancode);
            // No event supplies the key symbol here, so it is looked up from the scancode under
            // the current layout.
            const int vk = VirtualKeyFromSdl(code, SDL_GetKeyFromScancode(code), numLock);
            DownAs[scancode] = uint8_t(vk);
            Input.SetKey(vk, true);
        } else if (!held[scancode] && DownAs[scancode] != 0) {
            Input.SetKey(DownAs[scancode], false);
            DownAs[scancode] = 0;
        }
    }
}

void TEventPump::TImpl::OpenJoystick(int deviceIndex)
{
    // Call this only with nothing open, as the handles are overwritten without being closed. If
    // the device cannot be opened, JoystickId stays -1 and another can be tried.
    if (SDL_IsGameController(deviceIndex)) {
        Controller = SDL_GameControllerOpen(deviceIndex);
        Joystick = Controller ? SDL_GameControllerGetJoystick(Controller) : nullptr;
    } else {
        Joystick = SDL_JoystickOpen(deviceIndex);
    }
    if (!Joystick)
        return;
    JoystickId = SDL_JoystickInstanceID(Joystick);
    // Read at once, so that buttons already held count without waiting for an event.
    ReadJoystick();
}

void TEventPump::TImpl::CloseJoystick()
{
    // Closing the controller also releases the joystick it owns, so one of the two calls is
    // enough. With nothing open neither runs.
    if (Controller)
        SDL_GameControllerClose(Controller);
    else if (Joystick)
        SDL_JoystickClose(Joystick);
    Controller = nullptr;
    Joystick = nullptr;
    JoystickId = -1;
}

void TEventPump::TImpl::ReadJoystick()
{
    // Needs an open device: callers have either just opened one or matched an event against
    // JoystickId.
    Input.SetJoystick(Controller ? ControllerState(Controller) : JoystickState(Joystick));
}

TEventPump::TEventPump(TInputState& input, TEventHandlers handlers, const std::string& controllerDatabase)
    : FImpl(std::make_unique<TImpl>(input, std::move(handlers)))
{
    // The input ignores the pad while the window is inactive; keeping SDL
    // reading it in the background means it is current again at once.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    FImpl->JoysticksStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Mappings added before any pad is opened: pads plugged in at start
    // are announced by the first Pump, and so read with them.
    if (FImpl->JoysticksStarted && !controllerDatabase.empty() &&
        SDL_GameControllerAddMappingsFromFile(controllerDatabase.c_str()) < 0)
        std::fprintf(stderr, "tarnwell: game controller mappings \"%s\" not read: %s\n", controllerDatabase.c_str(),
                     SDL_GetError());
}

// Defined here, where TImpl is complete, because unique_ptr needs the full type to destroy it.
TEventPump::~TEventPump() = default;

void TEventPump::Pump()
{
    SDL_Event event;
    // An event leaves the queue before it is dispatched, so one whose handler throws is not
    // handled again.
    while (SDL_PollEvent(&event))
        FImpl->Dispatch(event);
}

void TEventPump::WaitMessage()
{
    SDL_Event event;
    // The awaited event is already off the queue, so it is dispatched here, ahead of the rest.
    // SDL_WaitEvent returns 0 on an error, and then Pump still takes whatever is queued.
    if (SDL_WaitEvent(&event))
        FImpl->Dispatch(event);
    Pump();
}

} // namespace tarnwell::platform
