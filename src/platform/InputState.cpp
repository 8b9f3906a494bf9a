/*
 * Holds the last known state of the input devices and calls OnChange after storing a change;
 * repeated key, mouse and activity values stay silent, while every joystick report is passed on.
 */
#include "platform/InputState.h"

#include <algorithm>
#include <charconv>

namespace tarnwell::platform {

int JoystickButtonFromName(std::string_view name)
{
    // Only b is lowered, as the table is in lower case already: "LeftStick" matches index 8 and
    // gives 9.
    const auto same = [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b); };
    for (size_t i = 0; i < std::size(ControllerButtonNames); ++i)
        if (std::ranges::equal(ControllerButtonNames[i], name, same))
            return int(i) + 1;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 1 || number > 32)
        return 0;
    return number;
}

void TInputState::SetKey(int vk, bool down)
{
    // Code 0, which VirtualKeyFromSdl returns for an unmapped key, is dropped here.
    if (vk <= 0 || vk >= vk::Count || FKeys[vk] == down)
        return;
    FKeys[vk] = down;
    Changed();
}

void TInputState::SetMouse(TMouseButton button, bool down)
{
    bool& held = FMouse[static_cast<int>(button)];
    if (held == down)
        return;
    held = down;
    Changed();
}

void TInputState::SetJoystick(const TJoystickState& joystick)
{
    FJoystick = joystick;
    Changed();
}

void TInputState::SetActive(bool active)
{
    if (FActive == active)
        return;
    FActive = active;
    Changed();
}

void TInputState::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace tarnwell::platform
