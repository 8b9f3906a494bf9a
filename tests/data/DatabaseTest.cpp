// The database file and its tables: defaults of a bare file, the fields the
// tables store in special ways, lookups, and damaged or missing files.

#include "data/DataBaseObj.h"
#include "data/LD_MapTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// The first byte is the length of the text after it: "LcfDataBase" has 11 letters, 0x0B.
const TBytes SignatureOnly{0x0B, 'L', 'c', 'f', 'D', 'a', 't', 'a', 'B', 'a', 's', 'e'};

// Appends the chunks in the order given, straight after the signature, with no end mark.
TBytes WithChunks(std::initializer_list<TBytes> chunks)
{
    TBytes bytes = SignatureOnly;
    for (const TBytes& chunk : chunks)
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

// A top-level chunk: id, size, body.
TBytes Chunk(uint8_t id, TBytes body)
{
    // The size is taken before the insertion, so it counts the body alone: id 0x1A with the body
    // 07 07 gives 1A 02 07 07. It is stored in a single byte, so this helper suits short bodies
    // only.
    body.insert(body.begin(), {id, static_cast<uint8_t>(body.size())});
    return body;
}

void Load(TLcfDataBase& database, const TBytes& bytes)
{
    TStreamReader stream(bytes);
    database.LoadFromStream(stream);
}

// Files go to the common temporary folder, so tests should use different names to keep out of each
// other's way.
std::string WriteTemp(const std::string& name, const TBytes& bytes)
{
    const std::string path = (fs::path(testing::TempDir()) / name).string();
    WriteFileBytes(path, bytes);
    return path;
}

// Answers a fixed text when nothing is thrown, so a comparison with the expected message fails
// readably instead of needing a check of its own. The type of the exception is lost here.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// Records made by the thousand start from their member initialisers, not
// from Clear: both must agree.
template <class... T>
void ExpectFreshEqualsCleared()
{
    (
        [] {
            // The fold over the comma operator runs this lambda once for each type in the pack;
            // inside it, T stands for one of them. The type's name in the failure text tells which
            // one disagreed.
            T fresh;
            T cleared;
            cleared.Clear();
            EXPECT_EQ(fresh.ToBytes(), cleared.ToBytes()) << typeid(T).name();
        }(),
        ...);
}

TEST(Database, RecordsMadeWithoutClearEqualClearedOnes)
{
    ExpectFreshEqualsCleared<TLcfMusic, TLcfSound, TLcfAnimationTimingItem, TLcfAnimationCellItem, TLcfEncountItem,
                             TLcfMapTreeItem>();
}

TEST(Database, ASignatureOnlyFileGivesOneDefaultItemPerList)
{
    TLcfDataBase database;
    Load(database, SignatureOnly);
    // Holding the lists by their common base lets one loop check them all; a new top-level list
    // has to be added here by hand.
    const std::vector<const TCatalog*> lists{&database.Players,    &database.Jobs,         &database.Skills,
                                             &database.Items,      &database.Monsters,     &database.MonGroups,
                                             &database.Grounds,    &database.Attribs,      &database.Statuses,
                                             &database.Animations, &database.ChipSets,     &database.Switches,
                                             &database.Variables,  &database.CommonEvents, &database.BattlerAnimations};
    for (const TCatalog* list : lists) {
        ASSERT_EQ(list->Count(), 1u);
        EXPECT_EQ(list->Items(0)->Id(), 1);
    }
    // Unlike the lists above, these two start empty, with no default item.
    EXPECT_EQ(database.System.TestParty.Count(), 0u);
    EXPECT_EQ(database.Battle.Commands.Count(), 0u);
    // The default items exist in memory only: they can be looked up, yet writing gives back the
    // bare signature.
    EXPECT_EQ(database.ToBytes(), SignatureOnly) << "tables the file lacks are not added";
}

TEST(Database, FieldsWithoutChunksHoldTheTablesDefaults)
{
    TLcfDataBase database;
    Load(database, SignatureOnly);
    const TLcfPlayerItem& hero = database.Players.Lookup(1);
    EXPECT_EQ(hero.MaxLevel, 99);
    EXPECT_TRUE(hero.CriticalHits);
    EXPECT_EQ(hero.BattleX, 220);
    // No curve is stored for this hero, and the accessor answers 0 instead of failing.
    EXPECT_EQ(hero.Curve(paMaxHp, 1), 0);
    EXPECT_EQ(hero.BattleCommand(0), 0);
    EXPECT_EQ(database.Items.Lookup(1).Type, itOrdinary);
    EXPECT_EQ(database.Items.Lookup(1).Value45, -1);
    EXPECT_EQ(database.Skills.Lookup(1).SpiritInfluence, 3);
    EXPECT_EQ(database.Skills.Lookup(1).Sound.Name, NoSoundName);
    const TLcfAttribItem& attribute = database.Attribs.Lookup(1);
    EXPECT_EQ(attribute.Rates, (std::array<int32_t, 5>{300, 200, 100, 50, 0}));
    const TLcfStatusItem& state = database.Statuses.Lookup(1);
    EXPECT_EQ(state.Chances, (std::array<int32_t, 5>{100, 80, 60, 30, 0}));
    EXPECT_EQ(state.BattlerPose, 6);
    EXPECT_EQ(database.Grounds.Lookup(1).BattleIncline, 16000);
    EXPECT_TRUE(database.Grounds.Lookup(1).AirshipLanding);
    EXPECT_EQ(database.Battle.DefeatCommonEvent, 1);
    EXPECT_EQ(database.Battle.DefeatMap, 1);
    EXPECT_TRUE(database.Battle.Flag09);
    EXPECT_EQ(database.CommonEvents.Lookup(1).Trigger, 5);
    // A script without data still holds one line.
    EXPECT_EQ(database.CommonEvents.Lookup(1).Script.Count(), 1u);
    EXPECT_EQ(database.System.EditorValue0A, 2000);
    EXPECT_EQ(database.System.Music[smBattle].Name, NoSoundName);
    EXPECT_EQ(database.System.Music[smBattle].Balance, 50);
    EXPECT_EQ(database.System.StartPartyMember(0), 1);
    EXPECT_EQ(database.Vocabulary.Term(0x7B), "");

    TLcfAnimationCellItem cell;
    EXPECT_TRUE(cell.Visible);
    // One sum covers five fields: 500 is what five values of 100 add up to. The timing below does
    // the same with four fields, where 124 is four times 31.
    EXPECT_EQ(cell.Zoom + cell.Red + cell.Green + cell.Blue + cell.Saturation, 500);
    TLcfAnimationTimingItem timing;
    EXPECT_EQ(timing.FlashRed + timing.FlashGreen + timing.FlashBlue + timing.FlashStrength, 124);
}

TEST(Database, UnknownTopLevelChunksAreSkippedAndKept)
{
    // 0x1A between the switch names (one switch "A") and the battle settings.
    const TBytes bytes = WithChunks({Chunk(0x17, {0x01, 0x01, 0x01, 0x01, 'A', 0x00}), Chunk(0x1A, {0x07, 0x07}),
                                     Chunk(0x1D, {0x07, 0x01, 0x02, 0x00})});
    TLcfDataBase database;
    Load(database, bytes);
    // The body of chunk 0x17 reads: one item, id 1, field 1 of size 1 holding 'A', and 0 to end
    // the item.
    EXPECT_EQ(database.Switches.Lookup(1).Name, "A");
    // The settings' body has no item count: field 7, size 1, value 2, then the 0 that ends the
    // record.
    EXPECT_EQ(database.Battle.Layout, 2);
    // Equal bytes also prove the place of the unknown chunk: it must come out between 0x17 and
    // 0x1D, where it was read.
    EXPECT_EQ(database.ToBytes(), bytes);
}

TEST(Database, TestPartyEquipmentChunksCarryTwoSlotsEach)
{
    TLcfTestPlayerItem member;
    member.SetEquipment(esWeapon, 3);
    member.SetEquipment(esShield, 5);
    // Chunk 0x0B holds 3 + 65536 x 5 = 327683, chunk 0x0C holds 5.
    const TBytes bytes{0x0B, 0x03, 0x94, 0x80, 0x03, 0x0C, 0x01, 0x05, 0x00};
    // Numbers are written in groups of seven bits, highest first, with the top bit set on all but
    // the last byte. 94 80 03 is therefore 20 x 16384 + 0 x 128 + 3 = 327683.
    EXPECT_EQ(member.ToBytes(), bytes);

    TLcfTestPlayerItem back;
    TStreamReader stream(bytes);
    back.LoadFromStream(stream);
    // The weapon is the low half of chunk 0x0B and the shield its high half: 327683 = 5 x 65536 +
    // 3. The shield is stored a second time as the low half of chunk 0x0C, whose high half is 0,
    // the empty armour slot.
    EXPECT_EQ(back.Equipment(esWeapon), 3);
    EXPECT_EQ(back.Equipment(esShield), 5);
    EXPECT_EQ(back.Equipment(esArmour), 0);
    // Slot numbers on either side of the valid ones answer 0, as an empty slot does.
    EXPECT_EQ(back.Equipment(-1), 0);
    EXPECT_EQ(back.Equipment(5), 0);
}

TEST(Database, ArrayAccessorsAnswerZeroOrTheFallbackOutsideTheStoredEntries)
{
    TLcfSystem system;
    // Two members are counted but only the second, index 1, is given a value; index 4 lies past
    // the count and -1 before the start.
    system.StartPartySize = 2;
    system.StartParty.Put<uint16_t>(1, 7);
    EXPECT_EQ(system.StartPartyMember(1), 7);
    EXPECT_EQ(system.StartPartyMember(4), 0);
    EXPECT_EQ(system.StartPartyMember(-1), 0);

    // Condition ranks for conditions 1 to 3 only.
    TLcfPlayerItem hero;
    // Condition ids start at 1, so id 2 reads the second byte, 4. Ids 4 and 0 have no byte and
    // answer the second argument, the fallback 2.
    hero.ConditionRankCount = 3;
    hero.ConditionRanks.Bytes = {0, 4, 1};
    EXPECT_EQ(hero.ConditionRank(2, 2), 4);
    EXPECT_EQ(hero.ConditionRank(4, 2), 2);
    EXPECT_EQ(hero.ConditionRank(0, 2), 2);

    // Sets: a count beyond the stored bytes, and an id past the count.
    TLcfItemItem item;
    // The count claims five entries but three bytes are there. Id 3 reads the third byte, 1; id 5
    // is within the count but has no byte, so it is not in the set.
    item.ConditionCount = 5;
    item.Conditions.Bytes = {1, 0, 1};
    EXPECT_TRUE(item.HasCondition(3));
    EXPECT_FALSE(item.HasCondition(2));
    EXPECT_FALSE(item.HasCondition(5));
    // The byte for id 3 is still stored, but a count of 2 shuts it out: an id needs both the count
    // and a byte.
    item.ConditionCount = 2;
    EXPECT_FALSE(item.HasCondition(3));

    // Nothing is stored for this monster, so these are the accessors' own fallbacks, and the two
    // differ.
    TLcfMonsterItem enemy;
    EXPECT_EQ(enemy.ConditionRank(1), 1);
    EXPECT_EQ(enemy.AttributeRank(1), 2);
}

TEST(Database, CurvesOfOlderFilesHoldFiftyLevels)
{
    // Each value tells its own place, parameter number x 1000 + level, so a wrong offset shows at
    // once. The curves lie one after the other, 50 entries each: parameter 2 at level 50 is entry
    // 149 and holds 2050.
    TLcfPlayerItem hero;
    for (int p = 0; p < ParameterCount; ++p)
        for (int level = 1; level <= 50; ++level)
            hero.Curves.Put<uint16_t>(static_cast<size_t>(p * 50 + level - 1), static_cast<uint16_t>(p * 1000 + level));
    TLcfPlayerItem back;
    const TBytes bytes = hero.ToBytes();
    TStreamReader reader(bytes);
    back.LoadFromStream(reader);
    // The test stores nothing but the curve entries, so the 50 has to follow from how many there
    // are.
    EXPECT_EQ(back.CurveLevelCount(), 50);
    EXPECT_EQ(back.Curve(paAttack, 50), 2050);
    EXPECT_EQ(back.Curve(paAgility, 1), 5001);
    // A level past the stored ones answers 0.
    EXPECT_EQ(back.Curve(paAgility, 51), 0);
}

TEST(Database, DefeatContinuesIsWrittenUnderBothChunksAndReadFromTheLaterOne)
{
    TLcfBattle battle;
    battle.DefeatContinues = 1;
    const TBytes bytes = battle.ToBytes();
    // Looks for the whole chunk, id, size and value, anywhere in the written record.
    for (const TBytes& chunk : {TBytes{0x04, 0x01, 0x01}, TBytes{0x0F, 0x01, 0x01}})
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), chunk.begin(), chunk.end()), bytes.end());

    TLcfBattle back;
    // The two chunks disagree on purpose: 0x04 says 1 and the later 0x0F says 0, so the result
    // shows which one wins. The last 0 ends the record.
    const TBytes both{0x04, 0x01, 0x01, 0x0F, 0x01, 0x00, 0x00};
    TStreamReader stream(both);
    back.LoadFromStream(stream);
    EXPECT_EQ(back.DefeatContinues, 0);
}

TEST(Database, TermsAreReadByIdAndByShopAndInnSet)
{
    int terms = 0;
    // Tries far more ids than there are terms, so an id wrongly accepted or left out changes the
    // total.
    for (uint32_t id = 0; id < 0x200; ++id)
        terms += TLcfVocabulary::IsTermId(id) ? 1 : 0;
    EXPECT_EQ(terms, 125);

    TLcfVocabulary vocabulary;
    // The first shop set starts at id 0x36 and the first inn set at 0x55. Text stored by plain id
    // must come back through the accessors that take a set number and an offset.
    vocabulary.SetTerm(0x36 + shBought, "Danke!");
    vocabulary.SetTerm(0x55 + 4, "Gute Nacht");
    // An id that is no term is dropped without an error and later reads as empty text.
    vocabulary.SetTerm(0x26, "not a term");
    EXPECT_EQ(vocabulary.ShopText(1, shBought), "Danke!");
    EXPECT_EQ(vocabulary.InnText(1, 4), "Gute Nacht");
    EXPECT_EQ(vocabulary.ShopText(3, shBuy), "");
    EXPECT_EQ(vocabulary.Term(0x26), "");

    // Every term is written, an empty one as id and size 0.
    const TBytes bytes = vocabulary.ToBytes();
    EXPECT_EQ(TBytes(bytes.begin(), bytes.begin() + 4), (TBytes{0x01, 0x00, 0x02, 0x00}));
}

TEST(Database, LookupsRaiseEachTablesMessage)
{
    TLcfDataBase database;
    // No file is loaded here. The top-level lists start with item 1, so id 2 is the first one
    // missing; the nested lists and the battle commands start empty, so there id 1 already fails.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { database.Players.Lookup(2); }, "Event script referenced a hero that does not exist."},
        {[&] { database.Jobs.Lookup(2); }, "Event script referenced a job class that does not exist."},
        {[&] { database.Skills.Lookup(2); }, "Event script referenced a skill that does not exist."},
        {[&] { database.Items.Lookup(2); }, "Event script referenced an item that does not exist."},
        {[&] { database.Monsters.Lookup(2); }, "Event script referenced a monster that does not exist."},
        {[&] { database.MonGroups.Lookup(2); }, "Event script referenced a monster group that does not exist."},
        {[&] { database.Grounds.Lookup(2); }, "Event script referenced terrain that does not exist."},
        {[&] { database.Attribs.Lookup(2); }, "Event script referenced an attribute that does not exist."},
        {[&] { database.Statuses.Lookup(2); }, "Event script referenced a condition that does not exist."},
        {[&] { database.Animations.Lookup(2); }, "Event script referenced a battle animation that does not exist."},
        {[&] { database.BattlerAnimations.Lookup(2); },
         "Event script referenced a battle animation that does not exist."},
        {[&] { database.BattlerAnimations.Lookup(1).Poses.Lookup(1); },
         "Event script referenced a battle pose that does not exist."},
        {[&] { database.BattlerAnimations.Lookup(1).Weapons.Lookup(1); },
         "Event script referenced a weapon animation that does not exist."},
        {[&] { database.Skills.Lookup(1).BattlerAnimationData.Lookup(1); },
         "Event script referenced a battle animation that does not exist."},
        {[&] { database.ChipSets.Lookup(2); }, "Event script referenced a tileset that does not exist."},
        {[&] { database.Switches.Lookup(2); }, "Event script referenced a switch that does not exist."},
        {[&] { database.Variables.Lookup(2); }, "Event script referenced a variable that does not exist."},
        {[&] { database.CommonEvents.Lookup(2); }, "Event script referenced a common event that does not exist."},
        {[&] { database.Battle.Commands.Lookup(1); }, "Event script referenced a battle command that does not exist."},
    };
    for (const auto& [lookup, message] : cases)
        EXPECT_EQ(ErrorOf(lookup), message);
}

TEST(DatabaseFile, AWrongSignatureRaisesTheProgramsMessage)
{
    // Three ways to be wrong: the right length with other text, an empty file, and a length byte
    // promising 32 letters with just one there.
    for (const TBytes& bytes :
         {TBytes{0x0B, 'L', 'c', 'f', 'M', 'a', 'p', 'T', 'r', 'e', 'e', 'X'}, TBytes{}, TBytes{0x20, 'L'}}) {
        const std::string path = WriteTemp("bad.ldb", bytes);
        TLcfDataBase database;
        const std::string error = ErrorOf([&] { database.LoadFromFile(path); });
        // Searches instead of comparing, because the error text also carries the path, which is
        // checked next.
        EXPECT_NE(error.find("Event script referenced a \"shigunichi\" that does not exist."), std::string::npos)
            << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST(DatabaseFile, AMissingFileNamesThePath)
{
    TLcfDataBase database;
    const std::string path = (fs::path(testing::TempDir()) / "no-such-folder" / "TARNWELL_RT.ldb").string();
    const std::string error = ErrorOf([&] { database.LoadFromFile(path); });
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // Loads once more because ErrorOf keeps only the text, while this checks the exception's type.
    EXPECT_THROW(database.LoadFromFile(path), EFileError);
}

TEST(DatabaseFile, ATruncatedFileKeepsTheTablesReadBeforeTheDamage)
{
    // Switch names complete, then the variable names cut off inside their chunk.
    TBytes bytes = WithChunks(
        {Chunk(0x17, {0x01, 0x01, 0x01, 0x01, 'A', 0x00}), Chunk(0x18, {0x01, 0x01, 0x01, 0x01, 'B', 0x00})});
    // Removes the name's size, the 'B' and the end mark. The second chunk still claims 6 bytes but
    // has only 3, so reading fails inside it, after the switch names were taken in.
    bytes.resize(bytes.size() - 3);
    const std::string path = WriteTemp("cut.ldb", bytes);
    TLcfDataBase database;
    const std::string error = ErrorOf([&] { database.LoadFromFile(path); });
    EXPECT_NE(error.find("Stream read error"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(database.Switches.Lookup(1).Name, "A");
    // LoadFromFile skips a file it already holds, so a failed load must not count as one, or a
    // second try would be skipped.
    EXPECT_EQ(database.FileSize(), 0u) << "a failed load is not remembered";
}

TEST(DatabaseFile, TheProjectsDatabaseIsFoundWhateverTheCaseOfItsName)
{
    // A folder of its own, so that no database from another test can be found instead. Creating it
    // again on a later run is not an error.
    const fs::path folder = fs::path(testing::TempDir()) / "lower-case-project";
    fs::create_directories(folder);
    WriteFileBytes((folder / "tarnwell_rt.LDB").string(),
                   WithChunks({Chunk(0x17, {0x01, 0x01, 0x01, 0x01, 'A', 0x00})}));
    TLcfDataBase database;
    database.LoadDataBase(folder.string());
    EXPECT_EQ(database.Switches.Lookup(1).Name, "A");
}

TEST(DatabaseFile, LoadingTheSameFileAgainKeepsTheTables)
{
    const std::string path = WriteTemp("same.ldb", WithChunks({Chunk(0x17, {0x01, 0x01, 0x01, 0x01, 'A', 0x00})}));
    TLcfDataBase database;
    database.LoadFromFile(path);
    EXPECT_EQ(database.FileSize(), fs::file_size(path));
    // Serves as a marker: reading the file again would bring back "A", so "changed" after the
    // second load proves that the file was not read.
    database.Switches.Lookup(1).Name = "changed";
    database.LoadFromFile(path);
    EXPECT_EQ(database.Switches.Lookup(1).Name, "changed");
    // Resetting also drops the memory of the loaded file, so the next load reads it again and the
    // marker is gone.
    database.ResetTables();
    database.LoadFromFile(path);
    EXPECT_EQ(database.Switches.Lookup(1).Name, "A");
}

} // namespace
} // namespace tarnwell
