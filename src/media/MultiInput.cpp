/*
 * Turns device states or a script's entries into one mask of held buttons and derives the
 * per-frame view from it. SampleDevices and SampleScript both end in Sample, which compares the
 * new mask with the last one and collects new presses. Update then moves the held mask and the
 * collected presses into the published fields and works out repeat and direction from them.
 * TakeFrameHeld has its own collection of presses, so it and Update do not disturb each other.
 * Once a script is set, device changes no longer reach Sample.
 */
#include "media/MultiInput.h"

#include "core/Errors.h"
#include "graphics/AuroraDraw.h"
#include "media/InputScript.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace tarnwell {
namespace {

namespace vk = platform::vk;

constexpr uint32_t Bit(int button)
{
    return 1u << button;
}

struct TAxisThresholds {
    int Low;
    int High;
};

// A quarter of the half range either side of the centre is dead.
TAxisThresholds Calibrate(int minimum, int maximum)
{
    const int centre = (minimum + maximum) / 2;
    // For a range of 0 to 1000 this is 125, giving the thresholds 375 and 625.
    const int deadZone = (maximum - minimum) / 2 * 25 / 100;
    return {centre - deadZone, centre + deadZone};
}

constexpr std::string_view ButtonNames[TMultiInput::ButtonCount] = {
    "down", "left", "right", "up",    "decision", "cancel", "mouse-left", "mouse-right", "shift",
    "ctrl", "0",    "1",     "2",     "3",        "4",      "5",          "6",           "7",
    "8",    "9",    "plus",  "minus", "multiply", "divide", "period",
};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

int InputButtonByName(std::string_view name)
{
    // The table is in lower case, so only the given name is lowered. Lengths must match too, so
    // "mouse" finds nothing.
    for (int button = 0; button < TMultiInput::ButtonCount; ++button)
        if (std::ranges::equal(ButtonNames[button], name, [](char a, char b) { return a == Lower(b); }))
            return button;
    return -1;
}

std::string_view InputButtonName(int button)
{
    return button >= 0 && button < TMultiInput::ButtonCount ? ButtonNames[button] : std::string_view();
}

TMultiInput::TMultiInput(TAuroraDraw& display) : FDisplay(display)
{
    // Fills the slots from the front without a bound check, so a list may hold at most
    // KeysPerButton codes; cancel uses all 8. Unfilled slots stay 0, which ReadDevices skips.
    const auto keys = [this](int button, std::initializer_list<int> codes) {
        int slot = 0;
        for (int code : codes)
            FKeyTable[button][slot++] = uint8_t(code);
    };
    keys(ibDown, {vk::Down, vk::Numpad0 + 2, 'J'});
    keys(ibLeft, {vk::Left, vk::Numpad0 + 4, 'H'});
    keys(ibRight, {vk::Right, vk::Numpad0 + 6, 'L'});
    keys(ibUp, {vk::Up, vk::Numpad0 + 8, 'K'});
    keys(ibDecision, {vk::Space, vk::Return, 'Z'});
    keys(ibCancel, {vk::Escape, vk::Numpad0, vk::Insert, 'X', 'C', 'V', 'B', 'N'});
    for (int digit = 0; digit <= 9; ++digit)
        keys(ibDigit0 + digit, {vk::Numpad0 + digit, '0' + digit});
    keys(ibPlus, {vk::Add});
    keys(ibMinus, {vk::Subtract});
    keys(ibMultiply, {vk::Multiply});
    keys(ibDivide, {vk::Divide});
    keys(ibPeriod, {vk::Decimal});

    // Joystick buttons 1 and 3 decide, 2 cancels (bit n - 1 for button n).
    FPadTable[ibDecision] = 0b101;
    FPadTable[ibCancel] = 0b010;

    const TAxisThresholds axis = Calibrate(platform::TJoystickState::AxisMin, platform::TJoystickState::AxisMax);
    FJoystickLowX = FJoystickLowY = axis.Low;
    FJoystickHighX = FJoystickHighY = axis.High;

    FDisplay.InputState().OnChange = [this] { SampleDevices(); };
    SampleDevices();
}

TMultiInput::~TMultiInput()
{
    // Both callbacks capture this, so the display must drop them before the object goes.
    FDisplay.InputState().OnChange = nullptr;
    if (FScriptHook)
        FDisplay.RemoveFrameHook(FScriptHook);
}

bool TMultiInput::HasKeys(int button)
{
    return button >= 0 && button < ButtonCount && (button < ibMouseLeft || button > ibCtrl);
}

void TMultiInput::SetKeys(int button, const std::vector<int>& keys)
{
    if (!HasKeys(button))
        throw EGameError("The " + std::string(InputButtonName(button)) + " button has no keys of its own.");
    if (keys.size() > KeysPerButton)
        throw EGameError("A button takes at most " + std::to_string(KeysPerButton) + " keys.");
    // Both checks come before this, so a rejected call leaves the old keys in place. Clearing
    // first removes old keys beyond the new list's length; an empty list leaves the button without
    // keys.
    FKeyTable[button] = {};
    for (size_t slot = 0; slot < keys.size(); ++slot)
        FKeyTable[button][slot] = uint8_t(keys[slot]);
    SampleDevices();
}

void TMultiInput::SetJoystickButtons(int button, const std::vector<int>& numbers)
{
    // Numbers outside 1 to 32 have no bit in the mask and are ignored; 1 and 3 give 0b101.
    uint32_t mask = 0;
    for (int number : numbers)
        if (number >= 1 && number <= 32)
            mask |= 1u << (number - 1);
    FPadTable[button] = mask;
    SampleDevices();
}

// ---- Sampling -----------------------------------------------------------

uint32_t TMultiInput::ReadDevices() const
{
    const platform::TInputState& input = FDisplay.InputState();
    uint32_t held = 0;
    const platform::TJoystickState& joystick = input.Joystick();
    if (joystick.Present) {
        if (joystick.X() < FJoystickLowX)
            held |= Bit(ibLeft);
        if (joystick.X() > FJoystickHighX)
            held |= Bit(ibRight);
        if (joystick.Y() < FJoystickLowY)
            held |= Bit(ibUp);
        if (joystick.Y() > FJoystickHighY)
            held |= Bit(ibDown);
        for (int button = 0; button < ButtonCount; ++button)
            if ((joystick.Buttons & FPadTable[button]) != 0)
                held |= Bit(button);
    }
    // Alt is the window system's: Alt+Enter switches the screen mode and
    // must not confirm a choice as well.
    if (!input.AltHeld()) {
        // One key may serve several buttons: keypad 2 holds both ibDown and digit 2 by default.
        for (int button = 0; button < ButtonCount; ++button)
            for (uint8_t code : FKeyTable[button])
                if (code != 0 && input.KeyDown(code))
                    held |= Bit(button);
    }
    if (input.MouseDown(platform::TMouseButton::Left))
        held |= Bit(ibMouseLeft);
    if (input.MouseDown(platform::TMouseButton::Right))
        held |= Bit(ibMouseRight);
    if (input.ShiftHeld())
        held |= Bit(ibShift);
    if (input.CtrlHeld())
        held |= Bit(ibCtrl);
    return held;
}

void TMultiInput::SampleDevices()
{
    if (FScript)
        return;
    if (!FDisplay.InputState().Active()) {
        // Nothing is held while another window has the keyboard; whatever is
        // still held on return counts as newly pressed.
        FSampled = 0;
        FEdges = 0;
        return;
    }
    Sample(ReadDevices());
}

void TMultiInput::UseScript(const TInputScript& script)
{
    FScript = std::make_unique<TInputScript>(script);
    // The hook looks up FScript on each call, so a second script replaces the first without
    // another hook.
    if (!FScriptHook)
        FScriptHook = FDisplay.AddFrameHook([this](int64_t frame) { SampleScript(frame); });
    // With no earlier buttons on record, whatever the script holds at the current frame counts as
    // newly pressed.
    FSampled = 0;
    FEdges = 0;
    Sample(FScript->HeldAt(FDisplay.FramesWaited()));
}

void TMultiInput::SampleScript(int64_t frame)
{
    Sample(FScript->HeldAt(frame));
    // An input file names the screenshot key by its usual F10, whichever key
    // the settings gave it.
    for (int code : FScript->DisplayKeysAt(frame))
        FDisplay.PostDisplayKey(code == vk::F10 ? FDisplay.ScreenshotKey() : code);
}

void TMultiInput::Sample(uint32_t held)
{
    // Bits set now but not at the last sample: from 0b0001 to 0b0011 only 0b0010 is new. The OR
    // keeps a press whose release comes before Update.
    FEdges |= held & ~FSampled;
    FFrameEdges |= held & ~FSampled;
    FSampled = held;
}

uint32_t TMultiInput::TakeFrameHeld()
{
    const uint32_t held = FSampled | FFrameEdges;
    FFrameEdges = 0;
    return held;
}

// ---- The per-frame view -------------------------------------------------

void TMultiInput::Update()
{
    // A key tapped and released since the last Update appears in FTrigger but not in FPress. Both
    // must be set before UpdateRepeat and UpdateDir4, which work from them.
    FPress = FSampled;
    FTrigger = FEdges;
    FEdges = 0;
    UpdateRepeat();
    UpdateDir4();
}

void TMultiInput::Flush()
{
    Update();
    Update();
}

// The newest press repeats (the highest button of several pressed together):
// on its first frame, then from the 24th frame of holding every 4th frame.
void TMultiInput::UpdateRepeat()
{
    if (FTrigger != 0) {
        // The highest set bit: 0b10010 has width 5, so button 4.
        FRepeatButton = std::bit_width(FTrigger) - 1;
        FRepeatCounter = 1;
    }
    FRepeat = 0;
    if (FRepeatCounter > 0 && Pressed(FRepeatButton)) {
        const int n = FRepeatCounter;
        // FRepeatInterval is 4, so repeats fall on counts 1, 24, 28, 32 and so on.
        if (n == 1 || (n >= 6 * FRepeatInterval && n % FRepeatInterval == 0))
            FRepeat = Bit(FRepeatButton);
        ++FRepeatCounter;
    }
}

// With both axes held the one pressed last wins; opposite keys cancel out.
void TMultiInput::UpdateDir4()
{
    int dx = Pressed(ibRight) - Pressed(ibLeft);
    int dy = Pressed(ibDown) - Pressed(ibUp);
    if (dx != 0 && dy != 0) {
        if (FPreferredAxis == TAxis::Horizontal)
            dy = 0;
        else
            dx = 0;
    } else if (dx != 0) {
        // While one axis is held alone the other is preferred, so that it wins when it joins:
        // holding right and then adding up turns Dir4 from 6 to 8. With both held the preference
        // stays as it is.
        FPreferredAxis = TAxis::Vertical;
    } else if (dy != 0) {
        FPreferredAxis = TAxis::Horizontal;
    }
    FDir4 = dy > 0 ? 2 : dx < 0 ? 4 : dx > 0 ? 6 : dy < 0 ? 8 : 0;
}

} // namespace tarnwell
