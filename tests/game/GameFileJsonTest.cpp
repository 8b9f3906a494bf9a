/*
 * Turns save files into JSON documents and back and expects the same bytes again. The first test
 * does so with a save made in memory, where it can check single names and values, and also reads
 * back a short hand-written document. The second repeats the round trip on the saves found in the
 * corpus.
 */
#include "game/GameFileJson.h"

#include "data/LcfFile.h"
#include "game/SaveData.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

TEST(GameFileJsonTest, EverySaveChunkOfAKnownObjectIsNamedAndTheBytesComeBack)
{
    TLcfgSaveData save(std::string(), std::string(), false);
    save.ClearGameState();
    save.System.SetSwitch(4, 1);
    save.Party.MapId = 3;
    save.Party.PosX = 7;
    save.PartyInfo.GainMoney(120);
    // A chunk of no known object stays as it was.
    TBytes bytes = save.SaveToBytes();
    // The id is spread over two bytes of seven bits each: 0x81 gives 1 * 128 and 0x48 adds 72,
    // together 200 or 0xC8. The save's chunks run to the end of its data, so one added at the back
    // is read like the others.
    for (const uint8_t byte : {0x81, 0x48, 0x02, 0x01, 0x02}) // chunk 0xC8 of two bytes
        bytes.push_back(byte);

    const TJson document = GameFileToJson(bytes);
    ASSERT_EQ(document["kind"], "save");
    const TJson& data = document["data"];
    for (const char* name : {"header", "system", "party", "boat", "ship", "airship", "heroes", "partyInfo", "map",
                             "interpreter", "commonEvents"})
        EXPECT_TRUE(data.contains(name)) << name;
    EXPECT_EQ(data["party"]["mapId"], 3);
    EXPECT_EQ(data["party"]["x"], 7);
    EXPECT_EQ(data["partyInfo"]["money"], 120);
    ASSERT_EQ(data["unknown"].size(), 1u);
    EXPECT_EQ(data["unknown"][0]["id"], 0xC8);
    EXPECT_EQ(GameFileFromJson(document), bytes);

    // A hand-written document names what it sets.
    const TBytes made = GameFileFromJson(TJson::parse(R"({"kind": "save", "data": {
        "header": {"timeStamp": 45000.5}, "party": {"mapId": 2, "x": 4, "y": 6}}})"));
    TLcfgSaveData read(std::string(), std::string(), false);
    read.LoadFromBytes(made);
    EXPECT_EQ(read.Party.MapId, 2);
    EXPECT_EQ(read.Party.PosY, 6);
    // A misspelt name raises an error, so a value in a hand-written document is not dropped
    // silently.
    EXPECT_THROW(GameFileFromJson(TJson::parse(R"({"kind": "save", "data": {"parti": {}}})")), EFileError);
}

TEST(GameFileJsonTest, CorpusSavesDumpAndMakeBackToTheSameBytes)
{
    const fs::path corpus = TARNWELL_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus";
    // No corpus skips the test, but a corpus without a single save fails it at the end, since
    // nothing would have been compared.
    int found = 0;
    for (const auto& game : fs::directory_iterator(corpus)) {
        if (!game.is_directory())
            continue;
        for (const auto& file : fs::directory_iterator(game.path())) {
            const std::string name = file.path().filename().string();
            if (!name.starts_with("Save") || !name.ends_with(".lsd"))
                continue;
            const TBytes bytes = ReadFileBytes(file.path().string());
            const TJson document = GameFileToJson(bytes);
            EXPECT_TRUE(document["data"].contains("system")) << file.path();
            EXPECT_EQ(GameFileFromJson(document), bytes) << file.path();
            ++found;
        }
    }
    EXPECT_GT(found, 0);
}

} // namespace
} // namespace tarnwell
