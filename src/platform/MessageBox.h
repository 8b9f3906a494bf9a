#pragma once

#include <string>

namespace tarnwell::platform {

enum class TMessageIcon { Error, Information };

// A modal message box with an OK button. Line breaks may be written "\r" (as
// the program's messages are) or "\n". Without a screen (`onScreen` false, or
// when no box can be opened) the message goes to standard error as
// "caption: text".
void ShowMessage(const std::string& caption, const std::string& text, TMessageIcon icon, bool onScreen);

} // namespace tarnwell::platform
