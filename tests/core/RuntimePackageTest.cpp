/*
 * Checks how the runtime package folder is found and how a project is judged to hold the full
 * package. Each fixture test writes a settings file into a temporary folder, builds a
 * TRuntimePackage on that path and compares the folder it returns. The environment variable
 * outranks the file, and a key that was not found is written back empty. The last two tests need
 * no fixture and call static or free functions.
 */
#include "core/RuntimePackage.h"

#include "platform/IniFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarnwell {
namespace {

using testing::TScopedVariable;
using testing::TTempFolder;

class RuntimePackageTest : public ::testing::Test {
protected:
    TTempFolder Config;
    // Keeps a value inherited from the shell out of these tests, since it would win over the
    // settings file.
    TScopedVariable NoOverride{TRuntimePackage::EnvironmentVariable, nullptr};
    // Built from Config, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string Settings = Config.Path() + "tarnwell/settings.ini";
};

TEST_F(RuntimePackageTest, ReadsThePathFromTheSettingsFileWithASeparatorAdded)
{
    // Lower-case names, spaces round the equals sign and CRLF line ends must all read like the
    // plain form.
    Config.Write("tarnwell/settings.ini", "[zephrine]\r\nruntimepackagepath = /opt/rtp\r\n");
    EXPECT_EQ(TRuntimePackage(Settings).GetRuntimePackagePath(), "/opt/rtp/");

    TScopedVariable home("HOME", "/home/tester");
    Config.Write("tarnwell/settings.ini", "[Zephrine]\nRuntimePackagePath=~/rtp/\n");
    EXPECT_EQ(TRuntimePackage(Settings).GetRuntimePackagePath(), "/home/tester/rtp/");
}

TEST_F(RuntimePackageTest, TheEnvironmentOverridesTheSettingsFile)
{
    Config.Write("tarnwell/settings.ini", "[Zephrine]\nRuntimePackagePath=/opt/rtp\n");
    TScopedVariable override(TRuntimePackage::EnvironmentVariable, "/srv/package");
    EXPECT_EQ(TRuntimePackage(Settings).GetRuntimePackagePath(), "/srv/package/");
}

TEST_F(RuntimePackageTest, AMissingKeyIsWrittenEmptyKeepingTheRestOfTheFile)
{
    EXPECT_EQ(TRuntimePackage(Settings).GetRuntimePackagePath(), "");
    EXPECT_EQ(platform::TIniFile::LoadFromFile(Settings).Read("Zephrine", "RuntimePackagePath"), "");

    Config.Write("tarnwell/settings.ini", "[Display]\nZoom=2\n");
    EXPECT_EQ(TRuntimePackage(Settings).GetRuntimePackagePath(), "");
    const platform::TIniFile written = platform::TIniFile::LoadFromFile(Settings);
    EXPECT_EQ(written.Read("Display", "Zoom"), "2");
    EXPECT_EQ(written.Read("Zephrine", "RuntimePackagePath"), "");
}

TEST_F(RuntimePackageTest, UnwritableSettingsAreNoError)
{
    // A regular file stands where the settings folder would go, so the folder cannot be created
    // and the write-back fails.
    const std::string blocked = Config.Write("not-a-folder") + "/tarnwell/settings.ini";
    EXPECT_EQ(TRuntimePackage(blocked).GetRuntimePackagePath(), "");
}

TEST(RuntimePackage, DefaultSettingsLiveInTheXdgConfigFolder)
{
    TScopedVariable config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(TRuntimePackage::DefaultSettingsPath(), "/cfg/tarnwell/settings.ini");
}

TEST(RuntimePackage, FullPackageFlagFromTheProjectIni)
{
    struct Case {
        const char* FileName;
        const char* Text;
        bool Full;
    };
    const Case cases[] = {
        {"TARNWELL_RT.ini", "[TARNWELL_RT]\r\nGameTitle=Moloch City\r\nFullPackageFlag=1\r\n", true},
        {"tarnwell_rt.INI", "[tarnwell_rt]\nfullpackageflag=1\n", true},
        {"TARNWELL_RT.ini", "[TARNWELL_RT]\nFullPackageFlag=0\n", false},
        {"TARNWELL_RT.ini", "[TARNWELL_RT]\nGameTitle=soto nemuri\n", false},
        {"TARNWELL_RT.ini", "[Other]\nFullPackageFlag=1\n", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        TTempFolder project;
        if (c.FileName)
            project.Write(c.FileName, c.Text);
        // Streaming a null char pointer is undefined, hence the substitute text for the case
        // without a file.
        EXPECT_EQ(IsFullPackage(project.Path()), c.Full) << (c.Text ? c.Text : "no ini");
    }
}

} // namespace
} // namespace tarnwell
