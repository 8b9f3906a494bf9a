// Every real game's database loads without error, holds the tables the
// corpus notes list, and writes back byte for byte; its JSON form rebuilds
// an equal database.

#include "data/CatalogJson.h"
#include "data/DataBaseObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// The database files of every corpus folder (and of TARNWELL_CORPUS if set).
std::vector<fs::path> CorpusDatabases()
{
    std::vector<fs::path> roots{TARNWELL_CORPUS_DIR};
    if (const char* extra = std::getenv("TARNWELL_CORPUS"))
        roots.emplace_back(extra);
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        std::error_code error;
        // A root that cannot be opened gives an empty range. An entry that is a plain file needs
        // no check of its own, because a path below it does not exist.
        for (const auto& game : fs::directory_iterator(root, error)) {
            const fs::path file = game.path() / TLcfDataBase::FileName;
            if (fs::exists(file))
                files.push_back(file);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The parameter is the path of the database file itself, not of the game's folder.
class DatabaseCorpus : public testing::TestWithParam<fs::path> {};

TEST_P(DatabaseCorpus, LoadsAndWritesBackTheSameBytes)
{
    const TBytes original = ReadFileBytes(GetParam().string());
    TLcfDataBase database;
    database.LoadFromFile(GetParam().string());
    const TBytes written = database.ToBytes();
    // Must come first and end the test on failure: the mismatch below has no end for the original
    // and would read past it if more bytes had been written.
    ASSERT_EQ(written.size(), original.size());
    const auto [at, _] = std::mismatch(written.begin(), written.end(), original.begin());
    EXPECT_EQ(at, written.end()) << "first difference at byte " << (at - written.begin());
}

TEST_P(DatabaseCorpus, ItsJsonFormRebuildsAnEqualDatabase)
{
    TLcfDataBase database;
    database.LoadFromFile(GetParam().string());
    TLcfDataBase rebuilt;
    // Goes through JSON text and back, so whatever the text form cannot carry would be lost and
    // show up in the comparison.
    RecordFromJson(rebuilt, TJson::parse(RecordToJson(database).dump()));
    // Compares the two databases as records; the bytes they would write are the matter of the test
    // above.
    EXPECT_TRUE(rebuilt.SameAs(database));
}

INSTANTIATE_TEST_SUITE_P(Corpus, DatabaseCorpus, testing::ValuesIn(CorpusDatabases()), [](const auto& info) {
    // The database files share one name, so the test is named after the folder that holds the
    // file.
    std::string name = info.param.parent_path().filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
    return name;
});

// Items per list as the corpus notes give them.
TEST(DatabaseCorpusSizes, TablesHoldTheNotedNumberOfItems)
{
    // The numbers follow the order of the fields: the first row means 14 heroes, 133 skills, 100
    // items, 115 enemies, 88 troops, 260 switches, 100 variables and 10 common events. FullFormat
    // picks between the two sets of expectations at the end of the loop.
    const struct {
        const char* Game;
        size_t Heroes, Skills, Items, Enemies, Troops, Switches, Variables, CommonEvents;
        bool FullFormat;
    } games[] = {
        {"g09-molochcity", 14, 133, 100, 115, 88, 260, 100, 10, true},
        {"g08-allreise", 8, 151, 225, 90, 80, 3600, 267, 75, false},
        {"g05-youmaynot", 1, 5, 10, 1, 88, 100, 100, 10, true},
    };
    for (const auto& game : games) {
        const fs::path file = fs::path(TARNWELL_CORPUS_DIR) / game.Game / TLcfDataBase::FileName;
        // A game that is not in the corpus folder is passed over, so the test also runs where only
        // some of the games are present.
        if (!fs::exists(file))
            continue;
        // Adds the game's name to each failure below, which would otherwise show only numbers.
        SCOPED_TRACE(game.Game);
        TLcfDataBase database;
        database.LoadFromFile(file.string());
        EXPECT_EQ(database.Players.Count(), game.Heroes);
        EXPECT_EQ(database.Skills.Count(), game.Skills);
        EXPECT_EQ(database.Items.Count(), game.Items);
        EXPECT_EQ(database.Monsters.Count(), game.Enemies);
        EXPECT_EQ(database.MonGroups.Count(), game.Troops);
        EXPECT_EQ(database.Switches.Count(), game.Switches);
        EXPECT_EQ(database.Variables.Count(), game.Variables);
        EXPECT_EQ(database.CommonEvents.Count(), game.CommonEvents);
        // Older files have no battle commands; their heroes' curves hold 50 levels.
        EXPECT_EQ(database.Battle.Commands.Count() > 0, game.FullFormat);
        EXPECT_EQ(database.Players.Lookup(1).CurveLevelCount(), game.FullFormat ? 99 : 50);
        EXPECT_GT(database.Players.Lookup(1).Curve(paMaxHp, 1), 0);
    }
}

} // namespace
} // namespace tarnwell
