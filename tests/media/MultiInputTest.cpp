/*
 * Checks how keyboard, mouse and joystick state is folded into one word of button bits, and how
 * presses, triggers, repeats and a four-way direction are derived from it. The tests write device
 * state into the display's input state and call Update to take a sample. Press reports what is
 * down at that sample, while Trigger also includes a press that came and went since the last one.
 * Repeat timing counts samples, so one Update stands for one game frame. The last tests replace
 * parts of the key and joystick maps.
 */
#include "media/MultiInput.h"

#include "core/Errors.h"
#include "graphics/AuroraDraw.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwell {
namespace {

namespace vk = platform::vk;

constexpr uint32_t Bit(int button)
{
    return 1u << button;
}

// Devices driven by hand through the display's input state, as the event
// pump drives them from the window system's events.
struct TMultiInputFixture : ::testing::Test {
    // The display is made headless but not started: no test here waits for a frame, and Update
    // alone moves the input forward.
    TMultiInputFixture() { Display.SetHeadless(true); }

    void Key(int code, bool down) { Display.InputState().SetKey(code, down); }
    // Both edges arrive before the next Update, so the key is already up when sampled and only a
    // remembered press can reveal it.
    void Tap(int code)
    {
        Key(code, true);
        Key(code, false);
    }

    TAuroraDraw Display;
    TMultiInput Input{Display};
};

TEST_F(TMultiInputFixture, KeysMapToTheirButtons)
{
    struct TCase {
        int Code;
        uint32_t Buttons;
    };
    // One key may set two buttons, as numeric-pad 4 gives both left and digit 4. 'A' belongs to no
    // button and must leave the word at 0.
    const TCase cases[] = {
        {vk::Down, Bit(ibDown)},
        {vk::Numpad0 + 4, Bit(ibLeft) | Bit(ibDigit0 + 4)},
        {'L', Bit(ibRight)},
        {'K', Bit(ibUp)},
        {vk::Return, Bit(ibDecision)},
        {'N', Bit(ibCancel)},
        {vk::Numpad0, Bit(ibCancel) | Bit(ibDigit0)}, // numeric-pad 0 is both
        {'0', Bit(ibDigit0)},
        {vk::Insert, Bit(ibCancel)},
        {'7', Bit(ibDigit0 + 7)},
        {vk::Decimal, Bit(ibPeriod)},
        {vk::Divide, Bit(ibDivide)},
        {vk::RShift, Bit(ibShift)},
        {vk::LControl, Bit(ibCtrl)},
        {'A', 0},
    };
    for (const TCase& c : cases) {
        Key(c.Code, true);
        Input.Update();
        EXPECT_EQ(Input.Press(), c.Buttons) << "key " << c.Code;
        EXPECT_EQ(Input.Trigger(), c.Buttons) << "key " << c.Code;
        Key(c.Code, false);
        // Samples the release, so the next key starts from an empty word even when it shares a
        // button with this one, as numeric-pad 0 and '0' share digit 0.
        Input.Update();
    }
}

TEST_F(TMultiInputFixture, ATapBetweenTwoUpdatesTriggersOnce)
{
    Tap('Z');
    Input.Update();
    EXPECT_EQ(Input.Trigger(), Bit(ibDecision));
    EXPECT_EQ(Input.Press(), 0u);
    // The devices have not changed, yet the trigger goes away: a remembered press is used up by
    // the one Update that reports it.
    Input.Update();
    EXPECT_EQ(Input.Trigger(), 0u);
}

TEST_F(TMultiInputFixture, FlushDropsPressesMadeBefore)
{
    Key(vk::Escape, true);
    // Flush samples as well as discards. Without any Update, Press already shows Escape as cancel,
    // and only the trigger is gone.
    Input.Flush();
    EXPECT_EQ(Input.Trigger(), 0u);
    EXPECT_EQ(Input.Press(), Bit(ibCancel));
}

TEST_F(TMultiInputFixture, AltSuppressesTableKeysButNotModifiersOrMouse)
{
    Key(vk::LMenu, true);
    Key(vk::Return, true);
    Key(vk::LShift, true);
    Display.InputState().SetMouse(platform::TMouseButton::Right, true);
    Input.Update();
    // Return is down too, but Alt masks its decision bit.
    EXPECT_EQ(Input.Press(), Bit(ibShift) | Bit(ibMouseRight));
    // Enter still held when Alt goes up: now it is a new press.
    Key(vk::LMenu, false);
    Input.Update();
    EXPECT_EQ(Input.Trigger(), Bit(ibDecision));
}

TEST_F(TMultiInputFixture, Dir4PrefersTheAxisPressedLast)
{
    // Changes of one step are applied together before a single Update. Keys a step doesn't name
    // stay as earlier steps left them, so the order of the steps matters.
    struct TStep {
        std::vector<std::pair<int, bool>> Keys;
        int Dir4;
    };
    // Directions are numbered as on the numeric pad: 2 is down, 6 right, 8 up, and 0 means none.
    // When left and right cancel out, the horizontal axis counts as idle, so adding up gives 8.
    const std::vector<TStep> steps = {
        {{}, 0},
        {{{vk::Right, true}}, 6},
        {{{vk::Down, true}}, 2}, // right, then down added: down
        {{{vk::Right, false}}, 2},
        {{{vk::Right, true}}, 6}, // down, then right added: right
        {{{vk::Down, false}, {vk::Right, false}}, 0},
        {{{vk::Left, true}, {vk::Right, true}}, 0}, // opposite keys cancel out
        {{{vk::Up, true}}, 8},
        {{{vk::Left, false}, {vk::Right, false}, {vk::Up, false}}, 0},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const auto& [code, down] : steps[i].Keys)
            Key(code, down);
        Input.Update();
        EXPECT_EQ(Input.Dir4(), steps[i].Dir4) << "step " << i;
    }
}

// Held from frame 1: repeats on frames 1, 24, 28, 32 ...; stops on release.
TEST_F(TMultiInputFixture, RepeatFiresOnTheFirstFrameThenFromThe24thEvery4th)
{
    std::vector<int> repeated;
    Key(vk::Down, true);
    for (int frame = 1; frame <= 40; ++frame) {
        Input.Update();
        if (Input.Repeated(ibDown))
            repeated.push_back(frame);
        // Masking out down shows that no other button ever appears in the repeat word.
        EXPECT_EQ(Input.Repeat() & ~Bit(ibDown), 0u);
    }
    EXPECT_EQ(repeated, (std::vector<int>{1, 24, 28, 32, 36, 40}));

    Key(vk::Down, false);
    // Sampling the release ends the hold. Had it gone on, the next repeat would have come on frame
    // 44, whereas the new press below fires at once.
    Input.Update();
    EXPECT_EQ(Input.Repeat(), 0u);
    Key(vk::Down, true);
    Input.Update();
    EXPECT_EQ(Input.Repeat(), Bit(ibDown)); // a new press starts over
}

TEST_F(TMultiInputFixture, OfTwoButtonsPressedTogetherOnlyTheHigherRepeats)
{
    Key(vk::Down, true);
    Key(vk::Up, true);
    for (int frame = 1; frame <= 24; ++frame) {
        Input.Update();
        // The condition covers both comparisons, so up is expected on frames 1 and 24 and nothing
        // in between. Down is held just as long, but its bit never shows.
        const uint32_t expected = frame == 1 || frame == 24 ? Bit(ibUp) : 0;
        EXPECT_EQ(Input.Repeat(), expected) << "frame " << frame;
    }
}

TEST_F(TMultiInputFixture, AnInactiveWindowReadsAsNothingHeld)
{
    Key('Z', true);
    Input.Update();
    // Z stays down from here on; only the window's activity changes, which is enough to empty the
    // word.
    Display.InputState().SetActive(false);
    Tap(vk::Escape); // presses reaching an inactive window count for nothing
    Input.Update();
    EXPECT_EQ(Input.Press(), 0u);
    EXPECT_EQ(Input.Trigger(), 0u);
    EXPECT_EQ(Input.Dir4(), 0);
    Display.InputState().SetActive(true);
    Input.Update();
    // The exact comparison also proves that the Escape tapped while inactive was not saved up for
    // this Update.
    EXPECT_EQ(Input.Trigger(), Bit(ibDecision)); // still held: a new press
}

TEST_F(TMultiInputFixture, JoystickBeyondAQuarterOfItsHalfRange)
{
    // Buttons is the raw joystick mask and Held the expected button word. A quarter of 32768 is
    // 8192, so a deflection of 8191 still reads as centred and 8192 already counts. Positive Y
    // means down, on the stick and on the hat alike.
    struct TCase {
        int X, Y, HatX, HatY;
        uint32_t Buttons;
        uint32_t Held;
    };
    // SDL's axes run -32768..32767: the centre is 0, the dead zone 8191.
    const TCase cases[] = {
        {-8191, 8191, 0, 0, 0, 0},
        {-8192, 0, 0, 0, 0, Bit(ibLeft)},
        {8192, -8192, 0, 0, 0, Bit(ibRight) | Bit(ibUp)},
        {0, 8192, 0, 0, 0, Bit(ibDown)},
        {0, 0, -1, 1, 0, Bit(ibLeft) | Bit(ibDown)},
        {0, 0, 0, 0, 0b001, Bit(ibDecision)},
        {0, 0, 0, 0, 0b100, Bit(ibDecision)},
        {0, 0, 0, 0, 0b010, Bit(ibCancel)},
        {0, 0, 0, 0, 0b1000, 0},
    };
    for (const TCase& c : cases) {
        // A new state for each case, so no axis or button carries over from the one before.
        platform::TJoystickState joystick;
        joystick.Present = true;
        joystick.AxisX = c.X;
        joystick.AxisY = c.Y;
        joystick.HatX = c.HatX;
        joystick.HatY = c.HatY;
        joystick.Buttons = c.Buttons;
        Display.InputState().SetJoystick(joystick);
        Input.Update();
        EXPECT_EQ(Input.Press(), c.Held) << "x " << c.X << " y " << c.Y << " buttons " << c.Buttons;
    }
}

TEST_F(TMultiInputFixture, MouseButtonsAreTheirOwnBits)
{
    Display.InputState().SetMouse(platform::TMouseButton::Left, true);
    Display.InputState().SetMouse(platform::TMouseButton::Left, false);
    Display.InputState().SetMouse(platform::TMouseButton::Right, true);
    Input.Update();
    EXPECT_EQ(Input.Trigger(), Bit(ibMouseLeft) | Bit(ibMouseRight));
    // Left was released before the sample, so it triggered above but is not held here.
    EXPECT_EQ(Input.Press(), Bit(ibMouseRight));
}

// The settings' key map replaces a button's keys; the others keep theirs.
TEST_F(TMultiInputFixture, RemappedKeysReplaceTheDefaults)
{
    // Z and Return lose decision because the list replaces the old keys, while X keeps cancel,
    // which is not remapped.
    Input.SetKeys(ibDecision, {'E', vk::Tab});
    const std::pair<int, uint32_t> cases[] = {
        {'E', Bit(ibDecision)}, {vk::Tab, Bit(ibDecision)}, {'Z', 0}, {vk::Return, 0}, {'X', Bit(ibCancel)},
    };
    for (const auto& [code, held] : cases) {
        Key(code, true);
        Input.Update();
        EXPECT_EQ(Input.Press(), held) << code;
        // No Update is needed after the release: only Press is checked, and the next pass samples
        // this key as up.
        Key(code, false);
    }
    // Shift refuses a key list, although the joystick map accepts Shift in the next test. A list
    // of nine keys is refused too.
    EXPECT_THROW(Input.SetKeys(ibShift, {'S'}), EGameError);
    EXPECT_THROW(Input.SetKeys(ibUp, std::vector<int>(9, 'W')), EGameError);
}

// A controller's buttons reach the game as the settings map them: here the
// left shoulder (5) runs with Shift, start (8) decides and button 1 no longer does.
TEST_F(TMultiInputFixture, RemappedControllerButtons)
{
    // Joystick buttons are numbered from 1 here but from bit 0 in the state's mask, so number 8 is
    // 1u << 7 and number 3 is 1u << 2. Cancel is not remapped and stays on number 2, which is 1u
    // << 1.
    Input.SetJoystickButtons(ibDecision, {3, 8});
    Input.SetJoystickButtons(ibShift, {5});
    Input.SetJoystickButtons(ibDigit0 + 1, {1});
    const std::pair<uint32_t, uint32_t> cases[] = {
        {1u << 0, Bit(ibDigit0 + 1)}, {1u << 2, Bit(ibDecision)}, {1u << 7, Bit(ibDecision)},
        {1u << 4, Bit(ibShift)},      {1u << 1, Bit(ibCancel)},   {1u << 4 | 1u << 1, Bit(ibShift) | Bit(ibCancel)},
    };
    for (const auto& [buttons, held] : cases) {
        platform::TJoystickState pad;
        pad.Present = true;
        pad.Buttons = buttons;
        Display.InputState().SetJoystick(pad);
        Input.Update();
        EXPECT_EQ(Input.Press(), held) << "buttons " << buttons;
    }
}

} // namespace
} // namespace tarnwell
