#pragma once

#include "platform/KeyCodes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwell {

namespace platform {
class TIniFile;
}

// The player's own settings, from the user's settings file (the one that
// also holds the run-time package path):
//
//   [Tarnwell]   WindowScale, FullScreen, Smoothing, MusicVolume, SoundVolume,
//                SoundFont, Font, ControllerDatabase, ScreenshotKey, FastForwardKey
//   [Keys]       one line per logical button: the keys that hold it
//   [Controller] one line per logical button: the game controller's buttons
//
// Every key is optional; an empty value counts as missing. A value that does
// not parse is reported in one line naming the key and the value, and the
// default stays, so a typing error never stops a game.
struct TPlayerSettings {
    static constexpr const char* Section = "Tarnwell";
    static constexpr const char* KeysSection = "Keys";
    static constexpr const char* ControllerSection = "Controller";

    int WindowScale = 2; // 1 to 6
    bool FullScreen = true;
    bool Smoothing = false;
    int MusicVolume = 100; // percent
    int SoundVolume = 100;
    std::string SoundFont; // empty: the usual search
    std::string Font;      // a font file or a fontconfig pattern; empty: the default face
    std::string ControllerDatabase;
    int ScreenshotKey = platform::vk::F10;
    int FastForwardKey = platform::vk::Tab;
    // The buttons the settings give keys (virtual-key codes) or controller
    // buttons (joystick button numbers), each with its list.
    std::vector<std::pair<int, std::vector<int>>> Keys;
    std::vector<std::pair<int, std::vector<int>>> ControllerButtons;

    using TReport = std::function<void(const std::string& line)>;

    static TPlayerSettings Read(const platform::TIniFile& ini, const TReport& report);
    // Reads the file (a missing one gives the defaults), reporting on standard error.
    static TPlayerSettings Load(const std::string& path);
    // The keys and what they take, for --help.
    static std::string Help();
};

} // namespace tarnwell
