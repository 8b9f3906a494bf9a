#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tarnwell {

class TAuroraDraw;
class TInputScript;

// The logical buttons, by their bit in Press, Trigger and Repeat.
enum TInputButton {
    ibDown = 0,
    ibLeft = 1,
    ibRight = 2,
    ibUp = 3,
    ibDecision = 4,
    ibCancel = 5,
    ibMouseLeft = 6,
    ibMouseRight = 7,
    ibShift = 8,
    ibCtrl = 9,
    ibDigit0 = 10, // ibDigit0 + d for digit d
    ibPlus = 20,
    ibMinus = 21,
    ibMultiply = 22,
    ibDivide = 23,
    ibPeriod = 24,
};

// The buttons by the names input files and the settings give them ("down",
// "decision", "mouse-left", "0" ... "9", "plus"), ignoring case; -1 for a
// name of no button.
int InputButtonByName(std::string_view name);
std::string_view InputButtonName(int button);

// The keyboard, the first joystick and the mouse buttons as 25 logical
// buttons. Every change of the devices is sampled as the display handles its
// messages, and new presses are kept until the next Update, so a key tapped
// and released between two frames still counts once. Update, once per frame,
// publishes what is held (Press), what was newly pressed (Trigger), the key
// repeat for cursor movement (Repeat) and one four-way direction (Dir4).
//
// Given an input script, the buttons come from the script instead, sampled
// once per frame through the same path, and its display keys reach the
// display as if typed.
class TMultiInput {
public:
    static constexpr int ButtonCount = 25;
    static constexpr int KeysPerButton = 8;

    explicit TMultiInput(TAuroraDraw& display);
    ~TMultiInput();
    TMultiInput(const TMultiInput&) = delete;
    TMultiInput& operator=(const TMultiInput&) = delete;

    // Once per main-loop pass, before the scene runs.
    void Update();
    // Two Updates in a row: afterwards Trigger holds only what went down in
    // between, so a press does not carry over into what follows.
    void Flush();
    // From now on the buttons are the script's (frames as the display's FramesWaited).
    void UseScript(const TInputScript& script);
    // The buttons the frame about to begin holds, as a recording must hold
    // them: what is held now, and what was pressed and released again since
    // the last call (which then shows as held for the frame).
    uint32_t TakeFrameHeld();

    uint32_t Press() const { return FPress; }
    uint32_t Trigger() const { return FTrigger; }
    uint32_t Repeat() const { return FRepeat; }
    // 2 down, 4 left, 6 right, 8 up, 0 none (as on a numeric pad).
    int Dir4() const { return FDir4; }
    bool Pressed(int button) const { return (FPress >> button & 1) != 0; }
    bool Triggered(int button) const { return (FTrigger >> button & 1) != 0; }
    bool Repeated(int button) const { return (FRepeat >> button & 1) != 0; }

    // Buttons 6 to 9 (mouse buttons, Shift, Ctrl) are read from their own
    // devices; every other button has up to KeysPerButton keys.
    static bool HasKeys(int button);
    // The button's keys (virtual-key codes) in place of its default ones;
    // throws EGameError for a button without keys or too many keys.
    void SetKeys(int button, const std::vector<int>& keys);
    const std::array<uint8_t, KeysPerButton>& Keys(int button) const { return FKeyTable[button]; }
    // The joystick buttons (numbered from 1) that hold the button, in place
    // of its default ones (1 and 3 decide, 2 cancels).
    void SetJoystickButtons(int button, const std::vector<int>& numbers);
    uint32_t JoystickButtons(int button) const { return FPadTable[button]; }

    // Frames between repeats once a held button repeats (4).
    int RepeatInterval() const { return FRepeatInterval; }

private:
    enum class TAxis { Horizontal, Vertical };

    uint32_t ReadDevices() const;
    void SampleDevices();
    void SampleScript(int64_t frame);
    void Sample(uint32_t held);
    void UpdateRepeat();
    void UpdateDir4();

    TAuroraDraw& FDisplay;
    std::array<std::array<uint8_t, KeysPerButton>, ButtonCount> FKeyTable{};
    std::array<uint32_t, ButtonCount> FPadTable{}; // bit n - 1 for joystick button n
    int FRepeatInterval = 4;
    int FJoystickLowX = 0;
    int FJoystickHighX = 0;
    int FJoystickLowY = 0;
    int FJoystickHighY = 0;

    std::unique_ptr<TInputScript> FScript;
    int FScriptHook = 0;

    uint32_t FSampled = 0;    // held at the last sample
    uint32_t FEdges = 0;      // went down at some sample since the last Update
    uint32_t FFrameEdges = 0; // went down at some sample since TakeFrameHeld

    uint32_t FPress = 0;
    uint32_t FTrigger = 0;
    uint32_t FRepeat = 0;
    int FRepeatButton = 0;
    int FRepeatCounter = 0;
    int FDir4 = 0;
    TAxis FPreferredAxis = TAxis::Horizontal;
};

} // namespace tarnwell
