/*
 * Checks how TLcfgSaveData turns the running game into slot files and back. ClearGameState sets up
 * a fresh game, SaveSlot writes it, LoadSlot replaces the whole state and LoadSlotHeader reads
 * just the header for a list of saves. Several tests build files by hand from a signature and
 * chunks, where 0x64 is the header, 0x65 the system and 0x68 the party. The rest concern where a
 * slot's file lies and what remains on disk when writing fails.
 */
#include "game/SaveData.h"

#include "data/LcfFile.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// The test's own folder with a project folder "Quest" in it; a base of the
// fixture, so that it exists before the game data point into it.
struct TSaveFolder {
    TSaveFolder() { fs::create_directories(Folder / "Quest"); }

    // The order of these three matters: Folder is made from Temp, and Project from Folder.
    testing::TTempFolder Temp;
    const fs::path Folder = Temp.Root();
    const std::string Project = (Folder / "Quest").string() + "/";
};

// A project with one empty map, and the world objects a save needs to be
// read back into.
class SaveDataTest : public ::testing::Test, protected TSaveFolder, protected testing::TTestGameData {
protected:
    // Map 5 is the one the tests place the party on.
    SaveDataTest() : TTestGameData(Project, 1) { WriteFileBytes(Project + MapFileName(5), TLcfMap().SaveToBytes()); }

    // Save data belonging to the test's world.
    std::unique_ptr<TLcfgSaveData> MakeSaveData(bool readOnly = false)
    {
        // Each object made here is attached to the same Context and database of the fixture, so it
        // must not outlive the test.
        auto save = std::make_unique<TLcfgSaveData>(Project, "Quest", readOnly);
        save->Attach(Context);
        save->System.SetDataBaseSystem(&DataBase.System);
        return save;
    }
};

TEST_F(SaveDataTest, SlotsAreNumberedWithAtLeastTwoDigits)
{
    TLcfgSaveData save(Project, "Quest", false);
    // Two digits are a minimum: 3 is padded to 03, while 100 keeps its three digits.
    EXPECT_EQ(save.SavePath(3), Project + "Save03.lsd");
    EXPECT_EQ(save.SavePath(100), Project + "Save100.lsd");
}

TEST_F(SaveDataTest, SaveThenLoadRestoresTheStateObjects)
{
    auto saved = MakeSaveData();
    TLcfgSaveData& save = *saved;
    save.ClearGameState();
    save.System.SetSwitch(7, 1);
    save.System.SetVariable(12, -42);
    save.System.MessagePosition = mpTop;
    save.System.SaveCount = 3;
    save.Party.MapId = 5;
    save.Party.PosX = 9;
    save.Party.PosY = 4;
    save.SaveSlot(2);

    // Loading goes into a second object, so the values checked below can only have come from the
    // file.
    auto reloaded = MakeSaveData();
    TLcfgSaveData& loaded = *reloaded;
    ASSERT_TRUE(loaded.LoadSlot(2));
    EXPECT_GT(loaded.Header.TimeStamp, 0);
    EXPECT_EQ(loaded.System.Switch(7), 1);
    EXPECT_EQ(loaded.System.Variable(12), -42);
    EXPECT_EQ(loaded.System.MessagePosition, mpTop);
    // Still the 3 set above: a save and a load through this class leave the count as it was.
    EXPECT_EQ(loaded.System.SaveCount, 3);
    EXPECT_EQ(loaded.Party.MapId, 5);
    EXPECT_EQ(loaded.Party.PosX, 9);
    EXPECT_EQ(loaded.Party.PosY, 4);
    // Compares the system state as a whole, beyond the few fields checked one by one.
    EXPECT_TRUE(loaded.System.SameAs(save.System));
}

TEST_F(SaveDataTest, MissingAndDamagedSlotsReadAsEmptyHeaders)
{
    TLcfgSaveData save(Project, "Quest", false);
    EXPECT_FALSE(save.LoadSlot(1));
    EXPECT_FALSE(save.LoadSlotHeader(1));

    // Three kinds of damage: a signature with a wrong last letter, one that stops after 7 of the
    // 11 letters its length byte promises, and a header chunk that claims 0x7f (127) bytes where
    // only one follows. The explicit lengths give the exact number of bytes in each file.
    for (const std::string& bytes : {std::string("\x0bLcfSaveDatb", 12), std::string("\x0bLcfSave", 8),
                                     std::string("\x0bLcfSaveData\x64\x7f\x01", 15)}) {
        WriteFileBytes(save.SavePath(4), TBytes(bytes.begin(), bytes.end()));
        save.System.SetSwitch(1, 1);
        EXPECT_FALSE(save.LoadSlotHeader(4)) << bytes.size();
        EXPECT_EQ(save.System.Switch(1), 1) << "a header read leaves the game alone";
    }
    // The slot still holds the last damaged file. A full load throws on it, whereas for the
    // missing slot 1 it just returned false.
    EXPECT_THROW(save.LoadSlot(4), EGameError);
}

// A save's top-level chunks as the file holds them, in any order.
TBytes SaveFileOf(const std::vector<std::pair<uint32_t, TBytes>>& chunks)
{
    // Each chunk is its id, its size and its bytes, with id and size in BER form. Nothing marks
    // the end after the last chunk; the file simply stops.
    TStreamWriter stream;
    WriteSignature(stream, "LcfSaveData");
    for (const auto& [id, body] : chunks) {
        WriteBer(stream, id);
        WriteBer(stream, static_cast<uint32_t>(body.size()));
        stream.Write(body.data(), body.size());
    }
    return stream.Take();
}

TEST_F(SaveDataTest, ReadingAHeaderTakesNothingElseWhateverTheChunkOrder)
{
    auto saved = MakeSaveData();
    saved->ClearGameState();
    saved->System.SetSwitch(9, 1);
    saved->Party.MapId = 5;
    TLcfgSaveHeader header;
    header.TimeStamp = 45000.5;
    header.LeaderName = "Mira";
    // The system and party chunks come before the header.
    WriteFileBytes(
        saved->SavePath(6),
        SaveFileOf({{0x65, saved->System.ToBytes()}, {0x68, saved->Party.ToBytes()}, {0x64, header.ToBytes()}}));

    // A game in progress with a state of its own, which reading the header must leave alone
    // although the file holds other values.
    auto running = MakeSaveData();
    running->ClearGameState();
    running->System.SetVariable(2, 77);
    ASSERT_TRUE(running->LoadSlotHeader(6));
    EXPECT_EQ(running->Header.LeaderName, "Mira");
    EXPECT_EQ(running->System.Switch(9), 0);
    EXPECT_EQ(running->System.Variable(2), 77);
    EXPECT_EQ(running->Party.MapId, 0);

    // A full load of the same file does take the system and the party, which shows that the header
    // read passed over readable chunks.
    ASSERT_TRUE(running->LoadSlot(6));
    EXPECT_EQ(running->System.Switch(9), 1);
    EXPECT_EQ(running->Party.MapId, 5);
}

TEST_F(SaveDataTest, TheHeaderNamesTheLeaderAndTheFacesOfThePartyOnly)
{
    TLcfPlayerItem& ada = DataBase.Players.Add(1);
    ada.Name = "Ada";
    ada.InitialLevel = 2;
    ada.FaceSet = "Heroes";
    ada.FaceIndex = 5;
    ada.Curves.Put<uint16_t>(1, 48); // HP at level 2 of a two-level curve set
    ada.Curves.Put<uint16_t>(11, 0);
    TLcfPlayerItem& bo = DataBase.Players.Add(2);
    bo.Name = "Bo";
    bo.FaceSet = "Crew";
    // Two members are in the party, in the order Ada, Bo. That makes Ada the leader and leaves the
    // last two of the four faces empty.
    DataBase.System.StartPartySize = 2;
    DataBase.System.StartParty.Put<uint16_t>(0, 1);
    DataBase.System.StartParty.Put<uint16_t>(1, 2);

    auto save = MakeSaveData();
    // Comes after the database is filled, because the fresh game takes its party from there.
    save->ClearGameState();
    save->SaveSlot(1);
    ASSERT_TRUE(save->LoadSlotHeader(1));
    const TLcfgSaveHeader& header = save->Header;
    EXPECT_EQ(header.LeaderName, "Ada");
    EXPECT_EQ(header.LeaderLevel, 2);
    EXPECT_EQ(header.LeaderHp, 48);
    EXPECT_EQ(header.Faces[0].Name, "Heroes");
    EXPECT_EQ(header.Faces[0].Index, 5);
    EXPECT_EQ(header.Faces[1].Name, "Crew");
    EXPECT_EQ(header.Faces[2].Name, "");
    EXPECT_EQ(header.Faces[3].Name, "");
}

TEST_F(SaveDataTest, AFileWithOnlyAHeaderLoadsAsAFreshGame)
{
    TLcfgSaveHeader header;
    header.TimeStamp = 45000.5;
    header.LeaderName = "Alex";
    TStreamWriter stream;
    WriteSignature(stream, "LcfSaveData");
    WriteBer(stream, 0x64);
    const TBytes body = header.ToBytes();
    WriteBer(stream, static_cast<uint32_t>(body.size()));
    stream.Write(body.data(), body.size());

    TLcfgSaveData save(Project, "Quest", false);
    WriteFileBytes(save.SavePath(5), stream.Bytes());
    // Set before the load: reading 0 afterwards shows that LoadSlot resets the state even when the
    // file has no system chunk.
    save.System.SetVariable(3, 9);
    ASSERT_TRUE(save.LoadSlot(5));
    EXPECT_EQ(save.Header.TimeStamp, 45000.5);
    EXPECT_EQ(save.Header.LeaderName, "Alex");
    EXPECT_EQ(save.System.Variable(3), 0);
}

TEST_F(SaveDataTest, AFailedSaveLeavesTheOldFileIntact)
{
    TLcfgSaveData save(Project, "Quest", false);
    save.ClearGameState();
    save.SaveSlot(1);
    const TBytes before = ReadFileBytes(save.SavePath(1));

    // A file-size limit makes the bigger new save fail part-way, as a full
    // disk would (and it binds root too, unlike permissions).
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error, which
    // SaveSlot reports as EFileError.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again below. A file as big as the old
    // save still fits; anything larger does not.
    small.rlim_cur = before.size();
    setrlimit(RLIMIT_FSIZE, &small);
    // Setting a switch this far up makes the system chunk, and so the new file, larger than the
    // old one.
    save.System.SetSwitch(5000, 1);
    EXPECT_THROW(save.SaveSlot(1), EFileError);
    // Put back before anything else is written, since limit and signal handler apply to the whole
    // process and so to later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(ReadFileBytes(save.SavePath(1)), before);
    for (const auto& entry : fs::directory_iterator(Project))
        EXPECT_FALSE(entry.path().filename().string().starts_with("Save01.lsd.")) << "temporary file left";
}

TEST_F(SaveDataTest, AReadOnlyProjectSavesUnderTheUsersDataFolder)
{
    // Moves the user's data folder into the test's own folder, so the real one is not touched. It
    // is unset at the end so that later tests do not inherit it.
    setenv("XDG_DATA_HOME", (Folder / "data").c_str(), 1);
    TLcfgSaveData save(Project, "Quest", true);
    const std::string path = save.SavePath(1);
    EXPECT_EQ(fs::path(path).parent_path().filename(), "Quest");
    EXPECT_TRUE(path.starts_with((Folder / "data").string()));
    // Nothing has been saved yet, so asking for the path must itself create the folder.
    EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
    unsetenv("XDG_DATA_HOME");
}

TEST_F(SaveDataTest, AReadOnlyProjectStillFindsTheSavesItShips)
{
    setenv("XDG_DATA_HOME", (Folder / "data").c_str(), 1);
    // Opened as writable, this one puts Save02.lsd into the project folder, like a save delivered
    // with the game.
    TLcfgSaveData shipped(Project, "Quest", false);
    shipped.ClearGameState();
    shipped.SaveSlot(2);
    TLcfgSaveData installed(Project, "Quest", true);
    // The user's folder has no slot 2 yet, so reading falls back to the project's file.
    EXPECT_EQ(installed.ReadPath(2), Project + "Save02.lsd");
    EXPECT_TRUE(installed.LoadSlotHeader(2));
    // Once the player has saved into that slot, its own file wins.
    installed.SaveSlot(2);
    EXPECT_EQ(installed.ReadPath(2), installed.SavePath(2));
    EXPECT_NE(installed.ReadPath(2), Project + "Save02.lsd");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(SaveDataTest, CorpusSavesLoad)
{
    const fs::path corpus = TARNWELL_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus";
    int found = 0;
    for (const auto& game : fs::directory_iterator(corpus)) {
        if (!game.is_directory())
            continue;
        for (const auto& file : fs::directory_iterator(game.path())) {
            const std::string name = file.path().filename().string();
            if (!name.starts_with("Save") || !name.ends_with(".lsd"))
                continue;
            // "Save" and ".lsd" take 4 characters each, so the rest is the number: "Save03.lsd"
            // has 10 characters, which leaves "03" and gives slot 3.
            const int slot = std::stoi(name.substr(4, name.size() - 8));
            const std::string project = game.path().string() + "/";
            // Points the fixture at this game and loads its data before the save is attached to
            // it.
            Assets = TAssetLookup(project, "");
            LoadProject();
            TLcfgSaveData save(project, game.path().filename().string(), false);
            save.Attach(Context);
            EXPECT_TRUE(save.LoadSlotHeader(slot)) << file.path();
            EXPECT_GT(save.Header.TimeStamp, 0) << file.path();
            EXPECT_NO_THROW(save.LoadSlot(slot)) << file.path();
            ++found;
        }
    }
    // A corpus folder without a single save fails here instead of passing with nothing checked.
    EXPECT_GT(found, 0);
}

} // namespace
} // namespace tarnwell
