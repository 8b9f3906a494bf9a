#include "platform/InputState.h"

namespace tarnwell::platform {

void TInputState::SetKey(int vk, bool down)
{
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
