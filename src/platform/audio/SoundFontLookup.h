#pragma once

#include <optional>
#include <string>

namespace tarnwell::platform {

// The SoundFont the MIDI synthesiser loads: the one the user's setting
// names (`configured`, may be empty), else the environment variable
// TARNWELL_SOUNDFONT, else the first installed of Debian's General MIDI
// fonts (the small TimGM6mb first: it loads in a moment). A configured or
// environment path is taken as given, even when missing, so that a typing
// error shows as a load failure naming it rather than a silent substitute.
std::optional<std::string> FindSoundFont(const std::string& configured);

} // namespace tarnwell::platform
