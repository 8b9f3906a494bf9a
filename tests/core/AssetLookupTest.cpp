/*
 * Checks how an asset name from a game's data leads to a file on disk, using temporary project and
 * package folders. Tests write files, ask the lookup for a name, a folder and a list of
 * extensions, and compare the answer with the path the write returned; an empty string means
 * nothing was found. Files are often added between two lookups, so the order of the writes is part
 * of what is tested. The last test covers the small path helpers.
 */
#include "core/AssetLookup.h"
#include "core/ProjectPaths.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using testing::TTempFolder;

class AssetLookupTest : public ::testing::Test {
protected:
    TTempFolder Project;
    TTempFolder Package;
    // Built from the paths of the two folders above, so it has to be declared after them. The
    // files are written later still, so the lookup must notice files that appear after its
    // construction.
    TAssetLookup Lookup{Project.Path(), Package.Path()};

    std::string Picture(std::string_view name, std::string_view folder = "CharSet") const
    {
        return Lookup.FindAsset(name, folder, PictureExtensions);
    }
};

TEST_F(AssetLookupTest, ProjectWinsOverPackageAndExtensionOrderWinsWithinAFolder)
{
    // The project's .png beats the package's .bmp although .bmp comes first in the extension
    // order: the folder is settled before the extension. Once the project has a .bmp too, that one
    // wins.
    const std::string projectPng = Project.Write("CharSet/Hero1.png");
    Package.Write("CharSet/Hero1.bmp");
    EXPECT_EQ(Picture("Hero1"), projectPng);

    const std::string projectBmp = Project.Write("CharSet/Hero1.bmp");
    EXPECT_EQ(Picture("Hero1"), projectBmp);

    const std::string packageXyz = Package.Write("CharSet/Guard.xyz");
    EXPECT_EQ(Picture("Guard"), packageXyz);

    const std::string music = Package.Write("Music/Town.wav");
    EXPECT_EQ(Lookup.FindAsset("Town", "Music", MusicExtensions), music);
}

TEST_F(AssetLookupTest, NamesMatchWithoutRegardToCaseAndUseBackslashFolders)
{
    const std::string upper = Project.Write("CHARSET/HERO1.PNG");
    EXPECT_EQ(Picture("hero1", "CharSet"), upper);

    const std::string nested = Project.Write("Picture/Maps/Town/Sign.bmp");
    EXPECT_EQ(Picture("maps\\TOWN\\sign", "Picture"), nested);
    EXPECT_EQ(Picture("Maps/Town/Sign", "Picture"), nested);

    // An exact spelling is preferred over one that differs in case.
    const std::string exact = Project.Write("Picture/sign.bmp");
    Project.Write("Picture/SIGN.bmp");
    EXPECT_EQ(Picture("sign", "Picture"), exact);
}

TEST_F(AssetLookupTest, MissingOrRefusedNamesGiveNothing)
{
    Project.Write("CharSet/Hero1.png");
    // These lie one level above CharSet, so a name that climbed out would reach a real file; the
    // empty answer then shows a refusal and not a mere miss.
    Project.Write("Secret.png");
    Package.Write("Secret.png");
    // Makes Folder.png a directory, which must not be taken for a picture called Folder.
    Project.Write("CharSet/Folder.png/inner");

    for (const char* name : {"", "Nobody", "..\\Secret", "../Secret", "sub\\..\\..\\Secret", "\\Secret", "/Secret",
                             "C:\\Secret", "C:Secret", "Hero1\\", "a\\\\Hero1", ".\\Hero1", "Folder"})
        EXPECT_EQ(Picture(name), "") << name;
    // The explicit length keeps the zero byte and the x after it in the name; without it the view
    // would end at Hero1 and find the file.
    EXPECT_EQ(Picture(std::string_view("Hero1\0x", 7)), "");
    EXPECT_EQ(Lookup.FindAsset("Hero1", "CharSet", SoundExtensions), "");
}

// Unpacking tools on Linux write the names of a game's files in UTF-8; the
// game names them in its own code page.
TEST_F(AssetLookupTest, NamesInTheGamesCodePageFindTheirUtf8Files)
{
    struct Case {
        const char* encoding;
        std::string name; // as the game's data holds it
        const char* folder;
        const char* file; // UTF-8, as unpacked
        const char* shown;
    };
    const Case cases[] = {
        {platform::TTextEncoding::Windows1252, "W\xFCstenzelt", "ChipSet", "ChipSet/W\xC3\xBCstenzelt.png",
         "W\xC3\xBCstenzelt"},
        // ソード (its first character's second byte is a backslash)
        {platform::TTextEncoding::ShiftJis, "\x83\x5C\x81\x5B\x83\x68", "CharSet",
         "CharSet/\xE3\x82\xBD\xE3\x83\xBC\xE3\x83\x89.png", "\xE3\x82\xBD\xE3\x83\xBC\xE3\x83\x89"},
        // The extension still matches whatever its case.
        {platform::TTextEncoding::Windows1252, "W\xDCSTENZELT", "Panorama", "Panorama/W\xC3\x9CSTENZELT.BMP",
         "W\xC3\x9CSTENZELT"},
    };
    for (const Case& c : cases) {
        const std::string file = Project.Write(c.file);
        // The encoding set by one case is still in force when the next begins, so neighbouring
        // cases must use different encodings, or this lookup would already find the file.
        EXPECT_EQ(Picture(c.name, c.folder), "") << c.file << ": raw bytes only before the encoding is known";
        Lookup.SetNameEncoding(platform::TTextEncoding(c.encoding));
        EXPECT_EQ(Picture(c.name, c.folder), file) << c.file;
        EXPECT_EQ(Lookup.ShownName(c.name), c.shown);
    }
    // A file named in the game's own bytes is still found.
    const std::string raw = Project.Write("CharSet/M\xFCll.png");
    // Windows-1252 is still set from the last case, and no file has the converted name, so the raw
    // bytes are what match.
    EXPECT_EQ(Picture("M\xFCll"), raw);
    // The converted name is confined as the raw one is.
    Lookup.SetNameEncoding(platform::TTextEncoding(platform::TTextEncoding::ShiftJis));
    Project.Write("Secret.png");
    EXPECT_EQ(Picture("..\\Secret"), "");
}

TEST(AssetLookup, WithoutPackageOnlyTheProjectIsSearched)
{
    TTempFolder project;
    const std::string found = project.Write("Sound/Bell.wav");
    const TAssetLookup lookup(project.Path(), "");
    EXPECT_EQ(lookup.FindAsset("Bell", "Sound", SoundExtensions), found);
    EXPECT_EQ(lookup.FindAsset("Gong", "Sound", SoundExtensions), "");
}

TEST(ProjectPaths, SmallPathOperations)
{
    EXPECT_EQ(IncludeTrailingSeparator("/games/pkg"), "/games/pkg/");
    EXPECT_EQ(IncludeTrailingSeparator("/games/pkg/"), "/games/pkg/");
    EXPECT_EQ(IncludeTrailingSeparator(""), "");

    TTempFolder folder;
    const std::string map = folder.Write("MAP0001.LMU");
    EXPECT_EQ(ProjectFile(folder.Path(), "Map0001.lmu"), map);
    // A missing file gives the path as it was asked for, where FindAsset would give an empty
    // string.
    EXPECT_EQ(ProjectFile(folder.Path(), "Map0002.lmu"), folder.Path() + "Map0002.lmu");

    // The leading bytes decide, not the extension: a .wav of three bytes is refused, and a missing
    // file gives false instead of an error.
    EXPECT_TRUE(IsRiffFile(folder.Write("a.wav", "RIFF\x10\0\0\0WAVE")));
    EXPECT_FALSE(IsRiffFile(folder.Write("b.mid", "MThd")));
    EXPECT_FALSE(IsRiffFile(folder.Write("c.wav", "RIF")));
    EXPECT_FALSE(IsRiffFile(folder.Path() + "missing.wav"));
}

} // namespace
} // namespace tarnwell
