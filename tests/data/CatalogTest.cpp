// The chunk framework: BER values, each field kind, defaults, kept chunks,
// lists, and damaged input.

#include "data/Catalog.h"

#include <gtest/gtest.h>

#include <climits>

namespace tarnwell {
namespace {

TBytes Write(const TCatalogBaseItem& record)
{
    return record.ToBytes();
}

// Serves records and lists alike, as both offer LoadFromStream. Bytes left over after the target
// are not checked.
template <class T>
void Read(T& target, const TBytes& bytes)
{
    TStreamReader stream(bytes);
    target.LoadFromStream(stream);
}

// A nested record with one plain field.
class TSample : public TCatalogBaseItem {
public:
    int32_t Value = 0;

    // Replaces the initial 0 with the table's default of 7.
    TSample() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool) override
    {
        if (id == 0x01)
            field.DefineInteger("value", Value, 7);
    }
};

class TSampleItem : public TCatalogItem {
public:
    std::string Name;

    void DefineField(uint32_t id, TCatalogVarData& field, bool) override
    {
        if (id == 0x01)
            field.DefineText("name", Name, true);
    }
};

class TSampleList : public TCatalogList<TSampleItem> {
public:
    // The text is what Lookup throws when an id is absent.
    TSampleList() : TCatalogList("Event script referenced a switch that does not exist.") {}
};

// One field of every kind.
class TAllKinds : public TCatalogBaseItem {
public:
    int32_t Integer = 0;
    bool Flag = false;
    double Real = 0;
    std::string Omitted;
    std::string Kept;
    uint8_t Byte = 0;
    std::array<uint16_t, 3> Words{};
    int32_t Count = 0;
    TCatalogArray Counted;
    TCatalogArray Whole;
    TSample Record;
    TSampleList List;

    // Runs after the members are built, so it overrides their initialisers: Integer goes from 0 to
    // 5 and Byte from 0 to 2.
    TAllKinds() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool) override
    {
        switch (id) {
        case 0x01: field.DefineInteger("integer", Integer, 5); break;
        case 0x02: field.DefineFlag("flag", Flag, true); break;
        case 0x03: field.DefineReal("real", Real, 1.5); break;
        case 0x04: field.DefineText("omitted", Omitted, true); break;
        // With false the text is written even when empty. An empty value must be stored here,
        // because a reader that found no chunk would fall back to "(OFF)".
        case 0x05: field.DefineText("kept", Kept, false, "(OFF)"); break;
        case 0x06: field.DefineBlock<uint8_t>("byte", Byte, 2); break;
        case 0x07: field.DefineBlock("words", Words); break;
        case 0x08: field.DefineInteger("count", Count, 0); break;
        // The number of elements comes from the field before it, so Count must keep the lower id
        // and be set along with the array.
        case 0x09: field.DefineArray<int16_t>("counted", Counted, Count); break;
        // Has no count field: the array is as long as its chunk, and the true leaves the chunk out
        // when it is empty.
        case 0x0A: field.DefineArray<uint8_t>("whole", Whole, true); break;
        case 0x0B: field.DefineRecord("record", Record); break;
        case 0x0C: field.DefineList("list", List); break;
        }
    }
};

// Only fields that are left out at their defaults.
class TOptional : public TCatalogBaseItem {
public:
    int32_t Integer = 0;
    bool Flag = false;
    std::string Text;

    TOptional() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool) override
    {
        // Ids 3 and 4 are left free, which lets the test for unknown chunks put one between known
        // fields.
        switch (id) {
        case 0x01: field.DefineInteger("integer", Integer, 0); break;
        case 0x02: field.DefineFlag("flag", Flag, false); break;
        case 0x05: field.DefineText("text", Text, true); break;
        }
    }
};

TEST(Ber, WritesTheFewestGroupsAndReadsThemBack)
{
    // Each byte carries seven bits, highest group first, with the top bit set on all but the last.
    // 300 is 2 * 128 + 44, giving 82 2C. A full 32-bit value needs five groups, the first holding
    // just four bits: 8F.
    const struct {
        uint32_t Value;
        TBytes Bytes;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {300, {0x82, 0x2C}},
        {16384, {0x81, 0x80, 0x00}},
        {0x7FFFFFFF, {0x87, 0xFF, 0xFF, 0xFF, 0x7F}},
        {static_cast<uint32_t>(-1), {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        TStreamWriter writer;
        WriteBer(writer, c.Value);
        EXPECT_EQ(writer.Bytes(), c.Bytes) << c.Value;
        TStreamReader reader(c.Bytes);
        EXPECT_EQ(ReadBer(reader), c.Value);
        // The reader must stop right after the last group, or the next value would be read from
        // the wrong place.
        EXPECT_TRUE(reader.AtLimit());
    }
}

TEST(Ber, LengthOptionPutsTheByteCountFirst)
{
    TStreamWriter writer;
    WriteBer(writer, 300, true);
    EXPECT_EQ(writer.Bytes(), (TBytes{0x02, 0x82, 0x2C}));
}

TEST(Ber, ReadingHasNoLengthLimitAndWrapsAt32Bits)
{
    // Six groups: the top group falls off the 32-bit value.
    const TBytes bytes{0xFF, 0x80, 0x80, 0x80, 0x80, 0x05};
    // The first group sits at bit 35 and is lost, the four middle groups are zero, and the last
    // leaves 5.
    TStreamReader reader(bytes);
    EXPECT_EQ(ReadBer(reader), 5u);
}

TEST(Ber, AValueCutOffRaisesTheReadError)
{
    // Both bytes announce another group, and the input ends before one comes.
    const TBytes bytes{0x81, 0x80};
    TStreamReader reader(bytes);
    EXPECT_THROW(ReadBer(reader), EStreamReadError);
}

TEST(Catalog, AFreshRecordHoldsTheDefaults)
{
    TAllKinds record;
    EXPECT_EQ(record.Integer, 5);
    EXPECT_TRUE(record.Flag);
    EXPECT_EQ(record.Real, 1.5);
    EXPECT_EQ(record.Kept, "(OFF)");
    EXPECT_EQ(record.Byte, 2);
    EXPECT_EQ(record.Record.Value, 7);
    EXPECT_EQ(record.List.Count(), 0u);
}

TEST(Catalog, DefaultsOfOptionalFieldsWriteNothing)
{
    TOptional record;
    // Even a record with nothing to say writes its closing zero.
    EXPECT_EQ(Write(record), TBytes{0x00});
}

TEST(Catalog, IntegerChunksCarryTheirBerLengthAsSize)
{
    // The size is that of the encoded value, not a fixed four bytes: 128 takes two bytes and -1
    // takes five.
    const struct {
        int32_t Value;
        TBytes Chunk;
    } cases[] = {
        {127, {0x01, 0x01, 0x7F, 0x00}},
        {128, {0x01, 0x02, 0x81, 0x00, 0x00}},
        {-1, {0x01, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}},
    };
    for (const auto& c : cases) {
        TOptional record;
        record.Integer = c.Value;
        EXPECT_EQ(Write(record), c.Chunk) << c.Value;
        TOptional back;
        Read(back, c.Chunk);
        EXPECT_EQ(back.Integer, c.Value);
    }
}

TEST(Catalog, AnEmptyTextIsOmittedOnlyWhereTheTableSaysSo)
{
    TAllKinds record;
    record.Kept.clear();
    const TBytes bytes = Write(record);
    // 0x04 (omitted when empty) is absent, 0x05 is id, size 0.
    TStreamReader reader(bytes);
    std::vector<uint32_t> ids;
    // Walks the chunks as id, size and body until the closing id 0.
    for (uint32_t id; (id = ReadBer(reader)) != 0;) {
        const uint32_t size = ReadBer(reader);
        if (id == 0x05) {
            EXPECT_EQ(size, 0u);
        }
        reader.Skip(size);
        ids.push_back(id);
    }
    // The integer, flag, real and count fields sit at their defaults and are left out, as are the
    // empty texts and arrays marked true. The rest appear although they were never touched.
    EXPECT_EQ(ids, (std::vector<uint32_t>{0x05, 0x06, 0x07, 0x09, 0x0B, 0x0C}));
}

TEST(Catalog, EveryKindSurvivesARoundTrip)
{
    TAllKinds record;
    record.Integer = -300;
    record.Flag = false;
    record.Real = -2.25;
    record.Omitted = "abc";
    // The explicit length keeps the zero byte inside the text; without it the string would end
    // after two bytes.
    record.Kept = std::string("\x82\xA0\x00z", 4);
    record.Byte = 0xFE;
    record.Words = {1, 0xFFFF, 300};
    // Must match the two elements put below, since elements beyond the count are not written.
    record.Count = 2;
    record.Counted.Put<int16_t>(0, -5);
    record.Counted.Put<int16_t>(1, 9);
    record.Whole.Bytes = {1, 2, 3};
    record.Record.Value = 99;
    record.List.Add(4).Name = "four";

    TAllKinds back;
    back.Integer = 1; // reading starts from the defaults
    Read(back, Write(record));
    EXPECT_EQ(back.Integer, -300);
    EXPECT_FALSE(back.Flag);
    EXPECT_EQ(back.Real, -2.25);
    EXPECT_EQ(back.Omitted, "abc");
    EXPECT_EQ(back.Kept, record.Kept);
    EXPECT_EQ(back.Byte, 0xFE);
    EXPECT_EQ(back.Words, record.Words);
    EXPECT_EQ(back.Counted.At<int16_t>(0), -5);
    EXPECT_EQ(back.Counted.At<int16_t>(1), 9);
    EXPECT_EQ(back.Whole.Bytes, record.Whole.Bytes);
    EXPECT_EQ(back.Record.Value, 99);
    ASSERT_NE(back.List.Find(4), nullptr);
    EXPECT_EQ(back.List.Find(4)->Name, "four");
    EXPECT_TRUE(back.SameAs(record));
}

TEST(Catalog, ACountedArrayWritesItsCountOfElementsAndNeverMoreThanItHolds)
{
    const struct {
        int32_t Count;
        size_t Stored;
        size_t Written;
    } cases[] = {{1, 3, 1}, {3, 3, 3}, {2000000000, 3, 3}, {-4, 3, 0}};
    // The smaller of count and stored elements wins, and a negative count acts as 0. Two billion
    // against three stored elements writes three, so a wild count cannot make the writer run past
    // the data.
    for (const auto& c : cases) {
        TAllKinds record;
        record.Count = c.Count;
        for (size_t i = 0; i < c.Stored; ++i)
            record.Counted.Put<int16_t>(i, static_cast<int16_t>(i + 1));
        TAllKinds back;
        Read(back, Write(record));
        EXPECT_EQ(back.Counted.Length<int16_t>(), c.Written) << c.Count;
        // Reading element 0 of an empty array gives 0 rather than failing.
        EXPECT_EQ(back.Counted.At<int16_t>(0), c.Written > 0 ? 1 : 0);
    }
}

TEST(Catalog, UnknownChunksAreSkippedAndWrittenBackInPlace)
{
    // 0x02 flag, unknown 0x03 (3 bytes), 0x05 text "A", unknown 0x2A0 (2 bytes).
    const TBytes bytes{0x02, 0x01, 0x01, 0x03, 0x03, 0xAA, 0xBB, 0xCC, 0x05,
                       0x01, 'A',  0x85, 0x20, 0x02, 0x01, 0x02, 0x00};
    // The id bytes 85 20 decode as 5 * 128 + 32 = 672, or 0x2A0.
    TOptional record;
    Read(record, bytes);
    EXPECT_TRUE(record.Flag);
    EXPECT_EQ(record.Text, "A");
    ASSERT_EQ(record.UnknownChunks().size(), 2u);
    EXPECT_EQ(record.UnknownChunks()[0].Id, 0x03u);
    // Byte equality also proves the order: the unknown chunk 3 goes back between the flag and the
    // text, not to the end.
    EXPECT_EQ(Write(record), bytes);
}

TEST(Catalog, ChunksOfTheWrongSizeLeaveFixedFieldsAtTheirDefaults)
{
    // A flag of size 2, a one-byte block of size 2, a three-word block of 4 bytes.
    const TBytes bytes{0x02, 0x02, 0x00, 0x00, 0x06, 0x02, 0x09, 0x09, 0x07, 0x04, 1, 2, 3, 4, 0x00};
    TAllKinds record;
    Read(record, bytes);
    // The two zero bytes would have read as false, so true shows that the chunk was passed over
    // and the default kept.
    EXPECT_TRUE(record.Flag);
    EXPECT_EQ(record.Byte, 2);
    EXPECT_EQ(record.Words, (std::array<uint16_t, 3>{}));
}

TEST(Catalog, ANestedRecordThatReadsTooLittleDoesNotShiftTheNextChunk)
{
    // Record 0x0B holds its value chunk, its 0 and two stray bytes; then 0x01.
    const TBytes bytes{0x0B, 0x05, 0x01, 0x01, 0x03, 0x00, 0xEE, 0x01, 0x01, 0x09, 0x00};
    // The declared size of 5 covers 01 01 03 00 EE. The parent goes on after all of it, so EE is
    // not mistaken for the next id.
    TAllKinds record;
    Read(record, bytes);
    EXPECT_EQ(record.Record.Value, 3);
    EXPECT_EQ(record.Integer, 9);
}

TEST(Catalog, AlwaysWrittenFieldsAFileLacksStayOutUntilChanged)
{
    // Only the integer: no text 0x05, blocks, array, record or list chunks.
    const TBytes bytes{0x01, 0x01, 0x09, 0x00};
    TAllKinds record;
    Read(record, bytes);
    EXPECT_EQ(record.Kept, "(OFF)");
    // The record remembers which chunks were absent when it was read, so loading and saving an old
    // file leaves its bytes unchanged.
    EXPECT_EQ(Write(record), bytes);

    // Once such a field differs from its default, it must be written despite having been absent.
    record.Words[1] = 4;
    record.List.Append();
    TAllKinds back;
    Read(back, Write(record));
    EXPECT_EQ(back.Words[1], 4);
    EXPECT_EQ(back.List.Count(), 1u);
}

TEST(Catalog, ReadingEndsAtTheEndOfTheEnclosingChunkWithoutAClosingZero)
{
    // The nested record's chunk body lacks its 0.
    const TBytes bytes{0x0B, 0x03, 0x01, 0x01, 0x04, 0x01, 0x01, 0x02, 0x00};
    // The size of 3 ends the inner record after its integer. The next 01 therefore belongs to the
    // parent and sets its own integer to 2.
    TAllKinds record;
    Read(record, bytes);
    EXPECT_EQ(record.Record.Value, 4);
    EXPECT_EQ(record.Integer, 2);
}

TEST(Catalog, AssignMakesAnEqualCopy)
{
    TAllKinds source;
    source.Integer = 42;
    source.List.Add(2).Name = "two";
    TAllKinds copy;
    copy.Assign(source);
    EXPECT_TRUE(copy.SameAs(source));
    EXPECT_EQ(copy.List.Find(2)->Name, "two");
}

TEST(CatalogDamage, EveryBadInputRaisesTheReadError)
{
    // Sizes are held against the enclosing chunk, not just the end of the input. In the third case
    // the inner integer claims 5 bytes that do follow in the stream, but lie outside its parent's
    // two. In the fifth, the count 83 DC EB 94 00 is 1000000000 while a single byte is left in the
    // chunk.
    const struct {
        const char* What;
        TBytes Bytes;
    } cases[] = {
        {"ends inside a chunk", {0x05, 0x04, 'a', 'b'}},
        {"ends after an id", {0x05}},
        {"chunk runs past its parent", {0x0B, 0x02, 0x01, 0x05, 0x09, 0x00, 0x00, 0x00, 0x00}},
        {"size of 0xFFFFFFFF", {0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}},
        {"list of a billion items", {0x0C, 0x06, 0x83, 0xDC, 0xEB, 0x94, 0x00, 0x01, 0x00}},
        {"list item cut off", {0x0C, 0x03, 0x02, 0x01, 0x00, 0x00}},
        {"integer without its last group", {0x01, 0x01, 0x81, 0x00}},
    };
    for (const auto& c : cases) {
        TAllKinds record;
        EXPECT_THROW(Read(record, c.Bytes), EStreamReadError) << c.What;
    }
}

TEST(CatalogDamage, TheReadErrorKeepsTheProgramsMessage)
{
    TOptional record;
    try {
        Read(record, TBytes{0x05, 0x09, 'a'});
        FAIL();
    } catch (const EStreamReadError& error) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the message is free.
        EXPECT_EQ(std::string(error.what()).rfind("Stream read error", 0), 0u);
    }
}

TEST(CatalogDamage, AListThatFailsIsLeftEmpty)
{
    TSampleList list;
    // Present before the load, so the final count also shows that old items do not survive a
    // failed read.
    list.Add(1);
    // Item 1 is complete; item 2 breaks off after a chunk id. The good first item must be dropped
    // too.
    const TBytes bytes{0x02, 0x01, 0x00, 0x02, 0x05};
    EXPECT_THROW(Read(list, bytes), EStreamReadError);
    EXPECT_EQ(list.Count(), 0u);
}

// Items whose constructor leaves a field off its default (7, given by the
// table) and items whose constructor matches the table.
class TOffDefaultItem : public TCatalogItem {
public:
    // Differs from the table's 7 on purpose, and no constructor calls Clear. Loading has to bring
    // in the default itself.
    int32_t Value = 3;
    void DefineField(uint32_t id, TCatalogVarData& field, bool) override
    {
        if (id == 0x01)
            field.DefineInteger("value", Value, 7);
    }
};
// Starts out equal to the table, so both kinds of item must give the same results from the same
// bytes.
class TAtDefaultItem : public TOffDefaultItem {
public:
    TAtDefaultItem() { Value = 7; }
};

TEST(CatalogList, LoadedItemsHoldTheTableDefaultsWhateverTheirConstructorDid)
{
    // Item 1 lacks the chunk, item 2 has it: both must read as in the file.
    const TBytes bytes{0x02, 0x01, 0x00, 0x02, 0x01, 0x01, 0x05, 0x00};
    TCatalogList<TOffDefaultItem> off("");
    Read(off, bytes);
    EXPECT_EQ(off.Items(0)->Value, 7);
    EXPECT_EQ(off.Items(1)->Value, 5);
    TCatalogList<TAtDefaultItem> at("");
    Read(at, bytes);
    EXPECT_EQ(at.Items(0)->Value, 7);
    EXPECT_EQ(at.Items(1)->Value, 5);
    // A second load over the first clears again.
    Read(at, TBytes{0x01, 0x01, 0x00});
    // The item had 7 before as well; what matters is that a repeated load starts afresh and does
    // not build on the first.
    EXPECT_EQ(at.Items(0)->Value, 7);
}

TEST(CatalogList, ItemsAreHeldInIdOrder)
{
    // Stored as 3, 1.
    TSampleList list;
    Read(list, TBytes{0x02, 0x03, 0x00, 0x01, 0x00});
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Items(0)->Id(), 1);
    EXPECT_EQ(list.Items(1)->Id(), 3);
    // An index past the end gives null instead of throwing.
    EXPECT_EQ(list.Items(2), nullptr);

    TStreamWriter writer;
    list.SaveToStream(writer);
    // Saving follows the sorted order, so a file stored out of order does not come back byte for
    // byte.
    EXPECT_EQ(writer.Bytes(), (TBytes{0x02, 0x01, 0x00, 0x03, 0x00}));
}

TEST(CatalogList, AddFindAppendDeleteAndSetCount)
{
    TSampleList list;
    // Creates ids 1 to 3, and Append then takes the next one, 4.
    list.SetCount(3);
    EXPECT_EQ(list.Append().Id(), 4);
    EXPECT_EQ(list.Find(5), nullptr);
    // Adding an id that exists returns the item already there, so no second 2 turns up in the list
    // below.
    EXPECT_EQ(&list.Add(2), list.Find(2));
    list.Add(9).Name = "nine";
    // Added after 9 but placed before it, as the list is kept sorted by id.
    list.Add(7);
    std::vector<int32_t> ids;
    for (const TSampleItem& item : list)
        ids.push_back(item.Id());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 7, 9}));
    EXPECT_EQ(list.Find(9)->Name, "nine");
    EXPECT_EQ(list.Find(0), nullptr);
    EXPECT_EQ(list.Find(-3), nullptr);

    list.Delete(2); // the ones after move down so ids stay dense
    ids.clear();
    for (const TSampleItem& item : list)
        ids.push_back(item.Id());
    // Ids above the deleted 2 drop by one: 3, 4, 7 and 9 become 3 - 1 = 2, 3, 6 and 8. Gaps
    // between them stay, and each item keeps its content, so "nine" is now found under 8.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 6, 8}));
    EXPECT_EQ(list.Find(8)->Name, "nine");
}

TEST(CatalogList, InsertingBeforeTheEndWhileTheListGrowsKeepsEveryItemAndRemoveKeepsIds)
{
    // Each insertion lands in front of the last item, and the list's
    // storage has to grow for many of them.
    TSampleList list;
    // Goes in first so that ids 1 to 64 all have to be inserted ahead of it.
    list.Add(1000);
    for (int32_t id = 1; id <= 64; ++id)
        list.Add(id).Name = std::to_string(id);
    ASSERT_EQ(list.Count(), 65u);
    for (int32_t id = 1; id <= 64; ++id)
        EXPECT_EQ(list.Find(id)->Name, std::to_string(id));

    // Unlike Delete, this leaves a gap at 5 and renumbers nothing.
    list.Remove(5);
    list.Remove(77); // absent: nothing happens
    EXPECT_EQ(list.Count(), 64u);
    EXPECT_EQ(list.Find(5), nullptr);
    EXPECT_EQ(list.Find(6)->Name, "6") << "the others keep their ids";
    EXPECT_NE(list.Find(1000), nullptr);
}

TEST(CatalogList, LookupOfAMissingIdRaisesTheTablesMessage)
{
    TSampleList list;
    list.SetCount(2);
    EXPECT_EQ(list.Lookup(2).Id(), 2);
    try {
        // Find answers null for an absent id, whereas Lookup throws with the text given to the
        // list's constructor.
        list.Lookup(3);
        FAIL();
    } catch (const ELookupError& error) {
        EXPECT_STREQ(error.what(), "Event script referenced a switch that does not exist.");
    }
}

TEST(CatalogList, AssignCopiesEveryItem)
{
    TSampleList source;
    source.Add(2).Name = "b";
    source.Add(5).Name = "e";
    TSampleList copy;
    // An item the source lacks, there to show that Assign replaces the contents and does not
    // merge.
    copy.Add(1);
    copy.Assign(source);
    EXPECT_TRUE(copy.SameAs(source));
    EXPECT_EQ(copy.Find(1), nullptr);
}

} // namespace
} // namespace tarnwell
