/*
 * Checks the order in which a game's text encoding is settled: a name passed in wins over the
 * Encoding entry of TARNWELL_RT.ini, and that wins over what the database's own texts suggest. An
 * unknown name ends in an EGameError that says which of the two places it came from.
 */
#include "game/GameTextEncoding.h"

#include "core/Errors.h"
#include "data/DataBaseObj.h"
#include "game/TitleFixture.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using testing::TTitleProject;

// German hero names: the texts alone say Windows-1252.
struct TWesternDataBase : TLcfDataBase {
    TWesternDataBase()
    {
        ProjectRecordFromJson(*this, TJson::parse(R"({"heroes": [{"id": 1, "name": {"bytes": "4dfc6c6c6572"}},
            {"id": 2, "name": {"bytes": "47e47274656e"}}]})"));
    }
};

TEST(GameTextEncodingTest, CommandLineThenProjectIniThenTheDatabase)
{
    TTitleProject project;
    const std::string path = project.Root.string() + "/";
    const TWesternDataBase database;
    EXPECT_EQ(ChooseGameEncoding("", path, database).Name(), "WINDOWS-1252");
    // The ini file appears only now, so the same call with the same arguments changes its answer
    // from WINDOWS-1252 to CP932.
    project.Write("TARNWELL_RT.ini", "[TARNWELL_RT]\nEncoding=CP932\n");
    EXPECT_EQ(ChooseGameEncoding("", path, database).Name(), "CP932");
    EXPECT_EQ(ChooseGameEncoding("CP1251", path, database).Name(), "CP1251");
}

TEST(GameTextEncodingTest, AnUnknownNameIsAnErrorSayingWhereItCameFrom)
{
    TTitleProject project;
    const std::string path = project.Root.string() + "/";
    const TWesternDataBase database;
    try {
        ChooseGameEncoding("KLINGON-8", path, database);
        ADD_FAILURE() << "no error";
    } catch (const EGameError& error) {
        EXPECT_STREQ(error.what(), "The text encoding \"KLINGON-8\" given with --encoding is not known.");
    }
    project.Write("TARNWELL_RT.ini", "[TARNWELL_RT]\nEncoding=KLINGON-8\n");
    try {
        ChooseGameEncoding("", path, database);
        ADD_FAILURE() << "no error";
    } catch (const EGameError& error) {
        // Only the part with the path is compared, since the project folder is a temporary one.
        EXPECT_NE(std::string(error.what()).find("in \"" + path + "TARNWELL_RT.ini\""), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace tarnwell
