// Game controllers through the event pump, with SDL's virtual controller
// standing in for a pad: SDL's controller mapping gives its buttons the
// numbers the input reads, and a pad plugged in or pulled out while the pump
// runs is taken up or let go.

#include "platform/EventPump.h"
#include "platform/InputState.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tarnwell::platform {
namespace {

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0) < 0)
            GTEST_SKIP() << "SDL has no virtual controllers here: " << SDL_GetError();
        Pump.Pump();
    }

    void TearDown() override
    {
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i))
                SDL_JoystickDetachVirtual(i);
        Pump.Pump();
    }

    // The virtual pad's own handle, to press its buttons with.
    SDL_Joystick* Pad()
    {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickIsVirtual(i))
                return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        return nullptr;
    }

    void Press(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(Pad(), button, down ? 1 : 0);
        Pump.Pump();
    }

    TInputState Input;
    // Made after the input state it fills; the controller subsystem starts with it.
    TEventPump Pump{Input, {}};
};

TEST_F(ControllerTest, APadPluggedInIsReadWithItsButtonsNumbered)
{
    ASSERT_TRUE(Input.Joystick().Present);
    ASSERT_NE(Pad(), nullptr);
    const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "a"},         {SDL_CONTROLLER_BUTTON_B, "b"},
        {SDL_CONTROLLER_BUTTON_X, "x"},         {SDL_CONTROLLER_BUTTON_Y, "y"},
        {SDL_CONTROLLER_BUTTON_START, "start"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftshoulder"},
        {SDL_CONTROLLER_BUTTON_BACK, "back"},   {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightstick"},
    };
    for (const auto& [button, name] : buttons) {
        Press(button, true);
        EXPECT_EQ(Input.Joystick().Buttons, 1u << (JoystickButtonFromName(name) - 1)) << name;
        Press(button, false);
        EXPECT_EQ(Input.Joystick().Buttons, 0u) << name;
    }
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Input.Joystick().X(), TJoystickState::AxisMin + 1);
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    SDL_JoystickSetVirtualAxis(Pad(), SDL_CONTROLLER_AXIS_LEFTY, 20000);
    Pump.Pump();
    EXPECT_EQ(Input.Joystick().Y(), 20000);
}

TEST_F(ControllerTest, APadPulledOutIsLetGoAndOnePluggedInLaterIsTakenUp)
{
    ASSERT_TRUE(Input.Joystick().Present);
    Press(SDL_CONTROLLER_BUTTON_A, true);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i))
            SDL_JoystickDetachVirtual(i);
    Pump.Pump();
    EXPECT_FALSE(Input.Joystick().Present) << "nothing stays held from a pad that is gone";
    EXPECT_EQ(Input.Joystick().Buttons, 0u);

    ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0),
              0);
    Pump.Pump();
    EXPECT_TRUE(Input.Joystick().Present);
    Press(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Input.Joystick().Button(2));
}

} // namespace
} // namespace tarnwell::platform
