#include "platform/KeyCodes.h"

#include <SDL.h>

namespace tarnwell::platform {
namespace {

// The numeric pad without Num Lock: the navigation key printed on each key.
int NumericPadNavigation(int scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_KP_0: return vk::Insert;
    case SDL_SCANCODE_KP_1: return vk::End;
    case SDL_SCANCODE_KP_2: return vk::Down;
    case SDL_SCANCODE_KP_3: return vk::Next;
    case SDL_SCANCODE_KP_4: return vk::Left;
    case SDL_SCANCODE_KP_5: return vk::Clear;
    case SDL_SCANCODE_KP_6: return vk::Right;
    case SDL_SCANCODE_KP_7: return vk::Home;
    case SDL_SCANCODE_KP_8: return vk::Up;
    case SDL_SCANCODE_KP_9: return vk::Prior;
    case SDL_SCANCODE_KP_PERIOD: return vk::Delete;
    default: return 0;
    }
}

int NumericPad(int scancode, bool numLock)
{
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return numLock ? vk::Numpad0 + 1 + (scancode - SDL_SCANCODE_KP_1) : NumericPadNavigation(scancode);
    switch (scancode) {
    case SDL_SCANCODE_KP_0: return numLock ? vk::Numpad0 : NumericPadNavigation(scancode);
    case SDL_SCANCODE_KP_PERIOD: return numLock ? vk::Decimal : NumericPadNavigation(scancode);
    case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
    case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
    case SDL_SCANCODE_KP_PLUS: return vk::Add;
    case SDL_SCANCODE_KP_ENTER: return vk::Return;
    default: return 0;
    }
}

int ByPosition(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return vk::F1 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return vk::F1 + 12 + (scancode - SDL_SCANCODE_F13);
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return vk::Return;
    case SDL_SCANCODE_ESCAPE: return vk::Escape;
    case SDL_SCANCODE_BACKSPACE: return vk::Back;
    case SDL_SCANCODE_TAB: return vk::Tab;
    case SDL_SCANCODE_SPACE: return vk::Space;
    case SDL_SCANCODE_MINUS: return vk::OemMinus;
    case SDL_SCANCODE_EQUALS: return vk::OemPlus;
    case SDL_SCANCODE_LEFTBRACKET: return vk::Oem4;
    case SDL_SCANCODE_RIGHTBRACKET: return vk::Oem6;
    case SDL_SCANCODE_BACKSLASH: return vk::Oem5;
    case SDL_SCANCODE_NONUSHASH: return vk::Oem5;
    case SDL_SCANCODE_SEMICOLON: return vk::Oem1;
    case SDL_SCANCODE_APOSTROPHE: return vk::Oem7;
    case SDL_SCANCODE_GRAVE: return vk::Oem3;
    case SDL_SCANCODE_COMMA: return vk::OemComma;
    case SDL_SCANCODE_PERIOD: return vk::OemPeriod;
    case SDL_SCANCODE_SLASH: return vk::Oem2;
    case SDL_SCANCODE_NONUSBACKSLASH: return vk::Oem102;
    case SDL_SCANCODE_CAPSLOCK: return vk::Capital;
    case SDL_SCANCODE_PRINTSCREEN: return vk::Snapshot;
    case SDL_SCANCODE_SCROLLLOCK: return vk::Scroll;
    case SDL_SCANCODE_PAUSE: return vk::Pause;
    case SDL_SCANCODE_INSERT: return vk::Insert;
    case SDL_SCANCODE_HOME: return vk::Home;
    case SDL_SCANCODE_PAGEUP: return vk::Prior;
    case SDL_SCANCODE_DELETE: return vk::Delete;
    case SDL_SCANCODE_END: return vk::End;
    case SDL_SCANCODE_PAGEDOWN: return vk::Next;
    case SDL_SCANCODE_RIGHT: return vk::Right;
    case SDL_SCANCODE_LEFT: return vk::Left;
    case SDL_SCANCODE_DOWN: return vk::Down;
    case SDL_SCANCODE_UP: return vk::Up;
    case SDL_SCANCODE_NUMLOCKCLEAR: return vk::NumLock;
    case SDL_SCANCODE_APPLICATION: return vk::Apps;
    case SDL_SCANCODE_LCTRL: return vk::LControl;
    case SDL_SCANCODE_LSHIFT: return vk::LShift;
    case SDL_SCANCODE_LALT: return vk::LMenu;
    case SDL_SCANCODE_LGUI: return vk::LWin;
    case SDL_SCANCODE_RCTRL: return vk::RControl;
    case SDL_SCANCODE_RSHIFT: return vk::RShift;
    case SDL_SCANCODE_RALT: return vk::RMenu;
    case SDL_SCANCODE_RGUI: return vk::RWin;
    default: return 0;
    }
}

} // namespace

int VirtualKeyFromSdl(int scancode, int keycode, bool numLock)
{
    if (const int pad = NumericPad(scancode, numLock))
        return pad;
    if (keycode >= 'a' && keycode <= 'z')
        return keycode - 'a' + 'A';
    // A letter position that types no Latin letter (a Cyrillic layout) and
    // every other key: what is printed there on a US keyboard.
    return ByPosition(scancode);
}

} // namespace tarnwell::platform
