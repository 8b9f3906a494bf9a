#pragma once

#include "platform/KeyCodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tarnwell::platform {

// What the first joystick or game controller reports, in the joystick's own
// units. A D-pad or hat reads as the stick pushed fully in its direction, the
// way joystick drivers present a pad without analogue sticks.
struct TJoystickState {
    static constexpr int AxisMin = -32768;
    static constexpr int AxisMax = 32767;

    bool Present = false;
    int AxisX = 0;
    int AxisY = 0;
    int HatX = 0;         // -1 left, 1 right
    int HatY = 0;         // -1 up, 1 down
    uint32_t Buttons = 0; // bit n - 1 for button n

    int X() const { return HatX != 0 ? HatX * AxisMax : AxisX; }
    int Y() const { return HatY != 0 ? HatY * AxisMax : AxisY; }
    bool Button(int number) const { return number >= 1 && number <= 32 && (Buttons >> (number - 1) & 1) != 0; }
};

// A game controller's buttons go by the joystick button numbers the event
// pump gives them: 1 the bottom face button ("a"), 2 the right one ("b"),
// 3 the left one ("x"), 4 the top one ("y"), then "leftshoulder",
// "rightshoulder", "back", "start", "leftstick", "rightstick" (5 to 10).
// Those names, or a plain joystick's button number "1" to "32", ignoring
// case; 0 for a name of no button.
int JoystickButtonFromName(std::string_view name);
inline constexpr std::string_view ControllerButtonNames[] = {
    "a", "b", "x", "y", "leftshoulder", "rightshoulder", "back", "start", "leftstick", "rightstick",
};

enum class TMouseButton { Left, Right };

// The devices as the event pump last saw them: keys by virtual-key code,
// mouse buttons, the joystick, and whether the game window is active. Every
// change is reported to `OnChange` right away, so a listener sees each press,
// even one released again before the next frame.
class TInputState {
public:
    bool KeyDown(int vk) const { return vk > 0 && vk < vk::Count && FKeys[vk]; }
    bool AltHeld() const { return KeyDown(vk::LMenu) || KeyDown(vk::RMenu); }
    bool ShiftHeld() const { return KeyDown(vk::LShift) || KeyDown(vk::RShift); }
    bool CtrlHeld() const { return KeyDown(vk::LControl) || KeyDown(vk::RControl); }
    bool MouseDown(TMouseButton button) const { return FMouse[static_cast<int>(button)]; }
    const TJoystickState& Joystick() const { return FJoystick; }
    // Without a window (headless, or before the window exists) the game counts as active.
    bool Active() const { return FActive; }

    void SetKey(int vk, bool down);
    void SetMouse(TMouseButton button, bool down);
    void SetJoystick(const TJoystickState& joystick);
    void SetActive(bool active);

    std::function<void()> OnChange;

private:
    void Changed();

    std::array<bool, vk::Count> FKeys{};
    std::array<bool, 2> FMouse{};
    TJoystickState FJoystick;
    bool FActive = true;
};

} // namespace tarnwell::platform
