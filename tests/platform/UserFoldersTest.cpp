/*
 * Checks how the config, data, temporary and pictures folders follow from environment variables,
 * with each expected path ending in a single slash. The tests set the variables first and then ask
 * for the folders; the pictures test also writes a user-dirs.dirs file into the config folder.
 */
#include "platform/UserFolders.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarnwell::platform {
namespace {

using tarnwell::testing::TScopedVariable;

TEST(UserFolders, FollowTheXdgVariables)
{
    TScopedVariable home("HOME", "/home/tester");
    TScopedVariable config("XDG_CONFIG_HOME", "/cfg");
    TScopedVariable data("XDG_DATA_HOME", "/data/");
    TScopedVariable temp("TMPDIR", "/scratch");
    EXPECT_EQ(UserConfigFolder(), "/cfg/");
    EXPECT_EQ(UserDataFolder(), "/data/");
    EXPECT_EQ(TemporaryFolder(), "/scratch/");
}

TEST(UserFolders, FallBackToHomeWhenUnsetOrRelative)
{
    // HOME is the base of both XDG fallbacks; the three variables below are in turn relative,
    // unset and empty.
    TScopedVariable home("HOME", "/home/tester");
    TScopedVariable config("XDG_CONFIG_HOME", "relative/cfg");
    TScopedVariable data("XDG_DATA_HOME", nullptr);
    TScopedVariable temp("TMPDIR", "");
    EXPECT_EQ(UserConfigFolder(), "/home/tester/.config/");
    EXPECT_EQ(UserDataFolder(), "/home/tester/.local/share/");
    EXPECT_EQ(TemporaryFolder(), "/tmp/");
}

TEST(UserFolders, PicturesFolderFromUserDirs)
{
    tarnwell::testing::TTempFolder folder;
    const std::string config = folder.Root().string();
    TScopedVariable home("HOME", "/home/tester");
    TScopedVariable variable("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(UserPicturesFolder(), "/home/tester/Pictures/") << "without user-dirs.dirs";
    // $HOME expands to /home/tester and an absolute path stands as it is; a relative or unquoted
    // value falls back to Pictures.
    const std::pair<const char*, const char*> cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/tester/Bilder/"},
        {"# comment\nXDG_MUSIC_DIR=\"$HOME/M\"\nXDG_PICTURES_DIR=\"/srv/shots/\"\n", "/srv/shots/"},
        {"XDG_PICTURES_DIR=\"relative\"\n", "/home/tester/Pictures/"},
        {"XDG_PICTURES_DIR=$HOME/unquoted\n", "/home/tester/Pictures/"},
    };
    for (const auto& [text, expected] : cases) {
        // The unnamed stream closes with this statement, so the text is on disk before the next
        // call reads it.
        std::ofstream(folder.Root() / "user-dirs.dirs") << text;
        EXPECT_EQ(UserPicturesFolder(), expected) << text;
    }
}

} // namespace
} // namespace tarnwell::platform
