/*
 * Translates SDL key events into virtual-key codes, and those codes to and from the names used in
 * text. For an event, VirtualKeyFromSdl asks the numeric pad table first, then the typed letter,
 * then the key's position; a helper's 0 means the key is not its own and lets the next step try.
 * For names, letters, digits, function keys and pad digits are computed, and the remaining keys
 * come from the NamedKeys table, which both directions share. A result of 0 or an empty name means
 * there is no match.
 */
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

// Num Lock matters only for the digits and the period; the operator keys and Enter give the same
// code either way.
int NumericPad(int scancode, bool numLock)
{
    // SDL numbers the pad digits 1 to 9 and then 0, so 0 needs its own case below. With Num Lock,
    // pad 3 gives Numpad0 + 1 + 2; without it, Next.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return numLock ? vk::Numpad0 + 1 + (scancode - SDL_SCANCODE_KP_1) : NumericPadNavigation(scancode);
    switch (scancode) {
    case SDL_SCANCODE_KP_0: return numLock ? vk::Numpad0 : NumericPadNavigation(scancode);
    case SDL_SCANCODE_KP_PERIOD: return numLock ? vk::Decimal : NumericPadNavigation(scancode);
    case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
    case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
    case SDL_SCANCODE_KP_PLUS: return vk::Add;
    // Pad Enter shares the code of the main Enter key, so listeners cannot tell the two apart.
    case SDL_SCANCODE_KP_ENTER: return vk::Return;
    default: return 0;
    }
}

// Looks only at where the key sits, reading it as a US keyboard whatever layout is active.
int ByPosition(int scancode)
{
    // Both SDL's scancodes and the virtual-key codes run from A to Z without gaps, so the offset
    // carries over: position C is 'A' + 2.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // In SDL's order 0 comes after 9, while in character codes it comes before 1, so it is handled
    // in the switch.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return vk::F1 + (scancode - SDL_SCANCODE_F1);
    // SDL's codes for F13 to F24 do not follow directly after F12, hence a second range; F13
    // becomes F1 + 12.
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
    // Left and right modifiers keep separate codes; TInputState's CtrlHeld, ShiftHeld and AltHeld
    // check both sides.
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
    // The pad goes first because its result depends on Num Lock, which the later steps do not know
    // about.
    if (const int pad = NumericPad(scancode, numLock))
        return pad;
    // Letters follow the active layout: on a French keyboard the key at the US Q position types
    // 'a' and gives 'A'. SDL reports letter keycodes in lower case even with Shift held, so one
    // range is enough.
    if (keycode >= 'a' && keycode <= 'z')
        return keycode - 'a' + 'A';
    // A letter position that types no Latin letter (a Cyrillic layout) and
    // every other key: what is printed there on a US keyboard.
    return ByPosition(scancode);
}

} // namespace tarnwell::platform

namespace tarnwell::platform {
namespace {

struct TKeyName {
    std::string_view Name;
    int Code;
};

// First of each code is the name written back; later ones are accepted too.
constexpr TKeyName NamedKeys[] = {
    {"Backspace", vk::Back},
    {"Tab", vk::Tab},
    {"Enter", vk::Return},
    {"Return", vk::Return},
    {"Pause", vk::Pause},
    {"CapsLock", vk::Capital},
    {"Escape", vk::Escape},
    {"Esc", vk::Escape},
    {"Space", vk::Space},
    {"PageUp", vk::Prior},
    {"PageDown", vk::Next},
    {"End", vk::End},
    {"Home", vk::Home},
    {"Left", vk::Left},
    {"Up", vk::Up},
    {"Right", vk::Right},
    {"Down", vk::Down},
    {"PrintScreen", vk::Snapshot},
    {"Insert", vk::Insert},
    {"Delete", vk::Delete},
    {"NumpadMultiply", vk::Multiply},
    {"NumpadPlus", vk::Add},
    {"NumpadMinus", vk::Subtract},
    {"NumpadPeriod", vk::Decimal},
    {"NumpadDivide", vk::Divide},
    {"ScrollLock", vk::Scroll},
    {"LeftShift", vk::LShift},
    {"RightShift", vk::RShift},
    {"LeftCtrl", vk::LControl},
    {"RightCtrl", vk::RControl},
    {"Semicolon", vk::Oem1},
    {"Equals", vk::OemPlus},
    {"Comma", vk::OemComma},
    {"Minus", vk::OemMinus},
    {"Period", vk::OemPeriod},
    {"Slash", vk::Oem2},
    {"Grave", vk::Oem3},
    {"LeftBracket", vk::Oem4},
    {"Backslash", vk::Oem5},
    {"RightBracket", vk::Oem6},
    {"Apostrophe", vk::Oem7},
};

bool SameName(std::string_view a, std::string_view b)
{
    // Equal lengths are also what keeps b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The number after a prefix such as "F" or "Numpad", when the rest is all digits.
int NumberAfter(std::string_view name, std::string_view prefix)
{
    // At least one and at most two characters may follow the prefix, so the number cannot pass 99.
    // Failure is -1 rather than 0 because "Numpad0" is a valid name.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 ||
        !SameName(name.substr(0, prefix.size()), prefix))
        return -1;
    int number = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace

int VirtualKeyFromName(std::string_view name)
{
    // A single letter is settled here, so "f" means the F key and never reaches the function-key
    // test. Other single characters fall through and end up as 0.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return c;
    }
    // "F5" gives F1 + 4. "F0" and "F25" are outside the range and are not in the table either, so
    // they give 0.
    if (const int n = NumberAfter(name, "F"); n >= 1 && n <= 24)
        return vk::F1 + n - 1;
    // Seven characters are "Numpad" and one digit, which rules out "Numpad05". "NumpadPlus" fails
    // in NumberAfter and is found in the table instead.
    if (const int d = NumberAfter(name, "Numpad"); d >= 0 && d <= 9 && name.size() == 7)
        return vk::Numpad0 + d;
    for (const TKeyName& key : NamedKeys)
        if (SameName(key.Name, name))
            return key.Code;
    return 0;
}

std::string VirtualKeyName(int code)
{
    // The codes of letters and digits equal their ASCII characters, so the code itself is the
    // name.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, char(code));
    // The last code accepted is F1 + 23, written as "F24", the same limit as in
    // VirtualKeyFromName.
    if (code >= vk::F1 && code < vk::F1 + 24)
        return "F" + std::to_string(code - vk::F1 + 1);
    if (code >= vk::Numpad0 && code <= vk::Numpad0 + 9)
        return "Numpad" + std::to_string(code - vk::Numpad0);
    // The first match wins, so the order of the table decides the spelling: Return is written as
    // "Enter", not "Return".
    for (const TKeyName& key : NamedKeys)
        if (key.Code == code)
            return std::string(key.Name);
    return {};
}

} // namespace tarnwell::platform
