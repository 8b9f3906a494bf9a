/*
 * Checks the path chosen for a screenshot: the game's title made fit for a file name, the local
 * time, and a number when that name is already taken.
 */
#include "game/Screenshot.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarnwell {
namespace {

TEST(ScreenshotPath, NamedByGameAndLocalTimeWithoutClashes)
{
    testing::TTempFolder folder;
    const std::string root = folder.Path();
    std::tm moment{};
    // tm_year counts from 1900 and tm_mon from 0, so 11 gives the month 12 in the names.
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 19;
    moment.tm_hour = 1;
    moment.tm_min = 2;
    moment.tm_sec = 3;
    // A negative value lets mktime work out daylight saving itself, so the hour stays 01.
    moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);
    const std::pair<std::string, std::string> cases[] = {
        {"Tarnwell Demo", "Tarnwell Demo 2026-12-19 01-02-03.png"},
        {"Act 1/2: \x01"
         "Dawn",
         "Act 1_2: _Dawn 2026-12-19 01-02-03.png"},
        {"", "Tarnwell 2026-12-19 01-02-03.png"},
        {"..", "Tarnwell 2026-12-19 01-02-03.png"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(ScreenshotPath(root, title, when), root + name) << title;

    // A second picture in the same second does not replace the first.
    std::ofstream(root + "Tarnwell Demo 2026-12-19 01-02-03.png") << "x";
    // Numbering starts at 2, and files found on disk move it on.
    EXPECT_EQ(ScreenshotPath(root, "Tarnwell Demo", when), root + "Tarnwell Demo 2026-12-19 01-02-03 2.png");
    std::ofstream(root + "Tarnwell Demo 2026-12-19 01-02-03 2.png") << "x";
    EXPECT_EQ(ScreenshotPath(root, "Tarnwell Demo", when), root + "Tarnwell Demo 2026-12-19 01-02-03 3.png");
}

} // namespace
} // namespace tarnwell
