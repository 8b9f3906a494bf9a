#include "platform/UserFolders.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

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
    TScopedVariable home("HOME", "/home/tester");
    TScopedVariable config("XDG_CONFIG_HOME", "relative/cfg");
    TScopedVariable data("XDG_DATA_HOME", nullptr);
    TScopedVariable temp("TMPDIR", "");
    EXPECT_EQ(UserConfigFolder(), "/home/tester/.config/");
    EXPECT_EQ(UserDataFolder(), "/home/tester/.local/share/");
    EXPECT_EQ(TemporaryFolder(), "/tmp/");
}

} // namespace
} // namespace tarnwell::platform
