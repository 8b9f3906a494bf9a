/*
 * Parses INI text from strings, then reads, changes and saves it, checking the rules a lookup
 * follows. Section and key names match without regard to case, and a missing entry is told apart
 * from an empty one. Typed reads return the caller's default when the text does not parse. A file
 * that does not exist loads as an empty INI, while a failed save throws.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarnwell::platform {
namespace {

TEST(IniFile, ReadsWindowsStyleTextIgnoringCase)
{
    // The byte order mark, the comment and the line without an equals sign must not disturb the
    // entries around them. The last line has no line break and still counts.
    const TIniFile ini = TIniFile::Parse("\xEF\xBB\xBF; made by the editor\r\n"
                                         "[TARNWELL_RT]\r\n"
                                         "GameTitle = Die Reise \xE4  \r\n"
                                         "FullPackageFlag=1\r\n"
                                         "no equals sign here\r\n"
                                         "GAMETITLE=second one loses\r\n"
                                         "\r\n"
                                         "[Other] trailing words\r\n"
                                         "Quoted=\"  spaced  \"\r\n"
                                         "Empty=\r\n"
                                         "[tarnwell_rt]\r\n"
                                         "Late=merged");
    // The first of two equal keys wins, blanks around the value are trimmed, and byte E4 comes
    // back unconverted.
    EXPECT_EQ(ini.Read("tarnwell_rt", "gametitle"), "Die Reise \xE4");
    EXPECT_EQ(ini.ReadInteger("TARNWELL_RT", "fullpackageflag", 0), 1);
    // Quotes protect the blanks inside them and are themselves removed.
    EXPECT_EQ(ini.Read("Other", "Quoted"), "  spaced  ");
    EXPECT_EQ(ini.Read("OTHER", "Empty"), "");
    // The section header appears twice in different case; both parts answer as one section.
    EXPECT_EQ(ini.Read("TARNWELL_RT", "Late"), "merged");
    EXPECT_EQ(ini.Read("Other", "GameTitle"), std::nullopt);
    EXPECT_EQ(ini.ReadString("Missing", "Key", "Untitled"), "Untitled");
    EXPECT_TRUE(ini.HasSection("other"));
    EXPECT_FALSE(ini.HasSection("Missing"));
}

TEST(IniFile, KeysBeforeAnySectionAreIgnored)
{
    const TIniFile ini = TIniFile::Parse("Key=1\n[S]\n");
    // Such a key is filed neither under an empty section name nor under the section that follows.
    EXPECT_EQ(ini.Read("", "Key"), std::nullopt);
    EXPECT_EQ(ini.Read("S", "Key"), std::nullopt);
}

TEST(IniFile, ReadsFlagsAndNumbers)
{
    struct Case {
        const char* Text;
        bool Flag;
        int Number;
    };
    // Defaults are true and 99, so a 99 marks text rejected as a number. Parsing takes the whole
    // value or nothing: "12abc" gives 99, not 12, and so does a number too large for an int.
    const Case cases[] = {
        {"1", true, 1},      {"0", false, 0},  {"-3", true, -3},     {"+7", true, 7},           {"True", true, 99},
        {"yes", true, 99},   {"ON", true, 99}, {"false", false, 99}, {"No", false, 99},         {"off", false, 99},
        {"maybe", true, 99}, {"", true, 99},   {"12abc", true, 99},  {"99999999999", true, 99},
    };
    for (const Case& c : cases) {
        const TIniFile ini = TIniFile::Parse(std::string("[S]\nK=") + c.Text + "\n");
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.Flag) << c.Text;
        EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.Number) << c.Text;
    }
    // With a default of false, an absent key reads false, so the default really is passed through.
    EXPECT_FALSE(TIniFile().ReadBool("S", "K", false));
}

TEST(IniFile, WritesAndSavesKeepingOtherEntries)
{
    TIniFile ini = TIniFile::Parse("[A]\nx=1\n");
    // Replaces the value in place and keeps the spelling already there, [A] and x. A new section
    // goes to the end after a blank line.
    ini.Write("a", "X", "2");
    ini.Write("B", "y", "3");
    EXPECT_EQ(ini.Text(), "[A]\nx=2\n\n[B]\ny=3\n");

    // Declared outside the block so that the path outlives the temporary folder.
    std::string path;
    {
        const tarnwell::testing::TTempFolder folder;
        path = folder.Path() + "game.ini";
        ini.SaveToFile(path);
        const TIniFile loaded = TIniFile::LoadFromFile(path);
        EXPECT_EQ(loaded.Read("B", "Y"), "3");
        EXPECT_EQ(loaded.Text(), ini.Text());
    }

    // The folder is gone by now, so this loads a file that no longer exists.
    EXPECT_FALSE(TIniFile::LoadFromFile(path).HasSection("A"));
    EXPECT_THROW(ini.SaveToFile("/nonexistent-folder/x.ini"), std::runtime_error);
}

} // namespace
} // namespace tarnwell::platform
