/*
 * Checks the text encoding detected for a game from the texts in its database. Real databases come
 * from a corpus folder on disk; a small one built in memory covers the Japanese case.
 */
#include "graphics/GameEncoding.h"

#include "data/DataBaseObj.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarnwell {
namespace {

// The corpus games hold Japanese default terms beside their authors' own
// texts; only the latter decide.
TEST(GameEncodingTest, CorpusGamesAreWestern)
{
    for (const char* game : {"g05-youmaynot", "g08-allreise", "g09-molochcity"}) {
        const std::filesystem::path path = std::filesystem::path(TARNWELL_CORPUS_DIR) / game / "TARNWELL_RT.ldb";
        // The skip leaves the whole test, so one missing database also keeps the games after it
        // from being tried.
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "corpus not present at " << path;
        TLcfDataBase database;
        database.LoadFromFile(path.string());
        EXPECT_FALSE(AuthorTexts(database).empty()) << game;
        EXPECT_EQ(DetectGameEncoding(database).Name(), platform::TTextEncoding::Windows1252) << game;
    }
}

TEST(GameEncodingTest, JapaneseNamesMakeAShiftJisGame)
{
    TLcfDataBase database;
    // Raw Shift-JIS bytes, two per character, so this file's own encoding has no influence.
    database.Players.Lookup(1).Name = "\x83\x41\x83\x8C\x83\x62\x83\x4E\x83\x58"; // アレックス
    database.Items.Lookup(1).Name = "\x96\xF2\x91\x90";                           // 薬草
    EXPECT_EQ(DetectGameEncoding(database).Name(), platform::TTextEncoding::ShiftJis);
}

} // namespace
} // namespace tarnwell
