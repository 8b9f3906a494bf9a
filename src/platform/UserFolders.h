#pragma once

#include <string>

namespace tarnwell::platform {

// The per-user folders of the XDG base directory rules. Each answer ends in
// '/'. A variable holding a relative path is ignored, as those rules say.

// $XDG_CONFIG_HOME, else $HOME/.config: where settings live.
std::string UserConfigFolder();
// $XDG_DATA_HOME, else $HOME/.local/share: where a program keeps the user's
// data, such as save games it may not write beside the game.
std::string UserDataFolder();
// The user's pictures folder: XDG_PICTURES_DIR as user-dirs.dirs in the
// config folder sets it ("$HOME/..." or an absolute path), else $HOME/Pictures.
std::string UserPicturesFolder();
// $TMPDIR, else /tmp.
std::string TemporaryFolder();

} // namespace tarnwell::platform
