#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

namespace tarnwell::platform {
namespace {

// SDL scancodes are USB keyboard usage numbers; keycodes of character keys
// are the character they type.
constexpr int ScancodeA = 4;
constexpr int ScancodeQ = 20;
constexpr int Scancode1 = 30;
constexpr int ScancodeF4 = 61;
constexpr int ScancodeKeypad2 = 90;
constexpr int ScancodeKeypad0 = 98;
constexpr int ScancodeKeypadPeriod = 99;
constexpr int ScancodeKeypadPlus = 87;
constexpr int ScancodeLeftAlt = 226;
constexpr int KeycodeOfNonCharacterKey = 0x40000000; // SDL's flag for such keys

TEST(KeyCodes, TranslatesToVirtualKeys)
{
    struct TCase {
        int Scancode;
        int Keycode;
        bool NumLock;
        int Expected;
    };
    const TCase cases[] = {
        // Letters follow the layout: on a French keyboard the key in the Q
        // position types 'a' and is A.
        {ScancodeQ, 'a', false, 'A'},
        {ScancodeA, 'a', false, 'A'},
        // A position typing no Latin letter keeps its US letter.
        {ScancodeA, 0x444, false, 'A'},
        // Digits go by position: the French top row types '&' unshifted.
        {Scancode1, '&', false, '1'},
        {ScancodeF4, KeycodeOfNonCharacterKey | ScancodeF4, false, vk::F4},
        {ScancodeLeftAlt, KeycodeOfNonCharacterKey | ScancodeLeftAlt, false, vk::LMenu},
        // The numeric pad depends on Num Lock, except its operators.
        {ScancodeKeypad2, KeycodeOfNonCharacterKey | ScancodeKeypad2, true, vk::Numpad0 + 2},
        {ScancodeKeypad2, KeycodeOfNonCharacterKey | ScancodeKeypad2, false, vk::Down},
        {ScancodeKeypad0, KeycodeOfNonCharacterKey | ScancodeKeypad0, true, vk::Numpad0},
        {ScancodeKeypad0, KeycodeOfNonCharacterKey | ScancodeKeypad0, false, vk::Insert},
        {ScancodeKeypadPeriod, KeycodeOfNonCharacterKey | ScancodeKeypadPeriod, false, vk::Delete},
        {ScancodeKeypadPlus, KeycodeOfNonCharacterKey | ScancodeKeypadPlus, false, vk::Add},
        {0, 0, false, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.Scancode, c.Keycode, c.NumLock), c.Expected)
            << "scancode " << c.Scancode << " keycode " << c.Keycode << " num lock " << c.NumLock;
}

} // namespace
} // namespace tarnwell::platform
