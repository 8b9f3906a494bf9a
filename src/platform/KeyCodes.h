#pragma once

#include <string>
#include <string_view>

namespace tarnwell::platform {

// Windows virtual-key codes. Game logic names keys by these numbers (the
// input's key table, the display keys), so the platform layer translates
// every key it sees into them. Letters and top-row digits are their ASCII
// capitals and digits ('A', '7').
namespace vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Clear = 12;
constexpr int Return = 13;
constexpr int Pause = 19;
constexpr int Capital = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33;
constexpr int Next = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Snapshot = 44;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int LWin = 91;
constexpr int RWin = 92;
constexpr int Apps = 93;
constexpr int Numpad0 = 96; // Numpad0 + d for digit d
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112; // F1 + n - 1 for Fn, up to F24
constexpr int F4 = 115;
constexpr int F5 = 116;
constexpr int F9 = 120;
constexpr int F10 = 121;
constexpr int F12 = 123;
constexpr int NumLock = 144;
constexpr int Scroll = 145;
constexpr int LShift = 160;
constexpr int RShift = 161;
constexpr int LControl = 162;
constexpr int RControl = 163;
constexpr int LMenu = 164;   // left Alt
constexpr int RMenu = 165;   // right Alt (AltGr)
constexpr int Oem1 = 186;    // ; on a US keyboard
constexpr int OemPlus = 187; // =
constexpr int OemComma = 188;
constexpr int OemMinus = 189;
constexpr int OemPeriod = 190;
constexpr int Oem2 = 191;   // /
constexpr int Oem3 = 192;   // `
constexpr int Oem4 = 219;   // [
constexpr int Oem5 = 220;   // backslash
constexpr int Oem6 = 221;   // ]
constexpr int Oem7 = 222;   // '
constexpr int Oem102 = 226; // the extra key beside left Shift on ISO keyboards

// One more than the highest code, for tables indexed by code.
constexpr int Count = 256;
} // namespace vk

// The virtual-key code of an SDL key, 0 for keys without one. Letters follow
// the keyboard layout (the key that types 'z' is 'Z', as on Windows); every
// other key goes by its position. The numeric pad gives its digit keys only
// while Num Lock is on, and the cursor keys printed on it otherwise, which is
// why numeric-pad 0 without Num Lock reads as Insert.
int VirtualKeyFromSdl(int scancode, int keycode, bool numLock);

// Keys by the names a user writes in the settings ("Z", "Enter", "F10",
// "Numpad2", "Up"), ignoring case; 0 for a name of no key. Alt and the
// Windows keys have no name: they belong to the desktop.
int VirtualKeyFromName(std::string_view name);
// The name VirtualKeyFromName reads back as the key; empty for an unnamed key.
std::string VirtualKeyName(int vk);

} // namespace tarnwell::platform
