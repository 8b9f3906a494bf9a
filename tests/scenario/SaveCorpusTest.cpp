// Every save file a real game of the corpus ships loads through the title's
// continue, and play goes on from the map and cell the save names.

#include "scenario/CorpusGames.h"
#include "scenario/TitleScenario.h"

#include "data/SaveFile.h"
#include "world/LGD_Party.h"

#include <filesystem>

namespace tarnwell {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Game is the path of the game's folder and File the bare file name in it, so the two are joined
// with a slash to open the save.
struct TShippedSave {
    std::string Game;
    std::string File;
};

// Runs while the tests are registered, before any of them starts. Without a corpus the list is
// empty and the suite has no tests.
std::vector<TShippedSave> ShippedSaves()
{
    std::vector<TShippedSave> saves;
    for (const std::string& game : CorpusGames())
        for (const auto& entry : fs::directory_iterator(game)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("Save") && name.ends_with(".lsd"))
                saves.push_back({game, name});
        }
    return saves;
}

// The party character as the save holds it.
TLcfgParty SavedParty(const std::string& path)
{
    TLcfSaveFile save;
    save.LoadFromFile(path);
    TLcfgParty party;
    // The save reader leaves this chunk unparsed, so its body is read here as a party. If the save
    // has no such chunk, a default party is returned, and the test asserts a map id above 0 before
    // it relies on the rest.
    for (const TCatalogChunk& chunk : save.UnknownChunks())
        if (chunk.Id == 0x68) {
            TStreamReader stream(chunk.Body);
            party.LoadFromStream(stream);
        }
    return party;
}

class SaveCorpusTest : public ::testing::TestWithParam<TShippedSave> {};

TEST_P(SaveCorpusTest, ContinueLoadsTheSaveAndTheFieldShowsItsMap)
{
    const TShippedSave& shipped = GetParam();
    const TLcfgParty party = SavedParty(shipped.Game + "/" + shipped.File);
    ASSERT_GT(party.MapId, 0);

    // A copy of the game holding this one save, so that continue picks it.
    TScratch scratch;
    const fs::path project = scratch.Root / "game";
    fs::create_directories(project);
    for (const auto& entry : fs::directory_iterator(shipped.Game)) {
        const std::string name = entry.path().filename().string();
        // Other saves are left out and everything else is copied. Without the recursive option
        // fs::copy takes a folder with the files directly in it, but not its subfolders.
        if (!name.ends_with(".lsd") || name == shipped.File)
            fs::copy(entry.path(), project / name);
    }
    // Down and a decision choose continue, the dump at 130 catches the slot list, and the decision
    // at 140 loads the slot already selected.
    const TPlayerRun run = RunPlayer(scratch, project.string(),
                                     {"TestPlay", "--placeholders", "--frames", "400", "--input",
                                      scratch.Write("input.txt", "80 down\n81\n90 decision\n91\n140 decision\n141\n"),
                                      "--dump-state", "130:" + scratch.Path("slots.json"), "--dump-state",
                                      "400:" + scratch.Path("field.json")});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrorOutput;
    const nlohmann::json slots = ReadDump(scratch.Path("slots.json"));
    ASSERT_EQ(slots["scene"], 5);
    // Skips "Save" and stops at the dot: "Save03.lsd" gives 3.
    const int slot = std::stoi(shipped.File.substr(4));
    EXPECT_EQ(slots["saveFile"]["selected"], slot);
    const nlohmann::json field = ReadDump(scratch.Path("field.json"));
    EXPECT_EQ(field["scene"], 0);
    EXPECT_EQ(field["world"]["mapId"], party.MapId);
    EXPECT_EQ(field["world"]["party"]["x"], party.PosX);
    EXPECT_EQ(field["world"]["party"]["y"], party.PosY);
}

INSTANTIATE_TEST_SUITE_P(Corpus, SaveCorpusTest, ::testing::ValuesIn(ShippedSaves()),
                         [](const ::testing::TestParamInfo<TShippedSave>& info) {
                             std::string name = fs::path(info.param.Game).filename().string() + "_" + info.param.File;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "My Game_Save01.lsd" becomes "My_Game_Save01_lsd". The unsigned
                             // char keeps isalnum defined for bytes above 127.
                             std::replace_if(
                                 name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });
// Without this GoogleTest reports a failure when the list of saves is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SaveCorpusTest);

} // namespace
} // namespace tarnwell
