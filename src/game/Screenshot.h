#pragma once

#include <ctime>
#include <string>

namespace tarnwell {

class TAuroraDraw;

// Where the screenshot key's picture goes: "<game title> <YYYY-MM-DD
// HH-MM-SS>.png" (local time) in `folder`, with " 2", " 3" ... added when a
// file of that name is there already. Characters a file name cannot hold
// ('/', control characters) become '_'; an empty title reads "Tarnwell".
std::string ScreenshotPath(const std::string& folder, const std::string& gameTitle, std::time_t when);

// Saves the board as the screen shows it (at the display's current scale) in
// the user's pictures folder, which is made when missing, and answers the
// file's path. Throws EFileError when it cannot be written.
std::string SaveScreenshot(TAuroraDraw& display, const std::string& gameTitle);

} // namespace tarnwell
