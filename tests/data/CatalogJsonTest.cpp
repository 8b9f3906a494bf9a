// The JSON form of records: every kind both ways, texts in any encoding,
// and clear errors for bad documents.

#include "data/CatalogJson.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

class TItem : public TCatalogItem {
public:
    std::string Name;
    int32_t Level = 0;

    // Clear pulls the defaults out of DefineField, so a new item has Level 1, not the 0 of its
    // initialiser. The call sits in this constructor because a base constructor could not reach
    // this override.
    TItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool) override
    {
        switch (id) {
        // The final true leaves an empty name out of the output, which is why the nested record in
        // the round-trip test shows no "name" key.
        case 0x01: field.DefineText("name", Name, true); break;
        case 0x02: field.DefineInteger("level", Level, 1); break;
        }
    }
};

class TItems : public TCatalogList<TItem> {
public:
    TItems() : TCatalogList("Event script referenced an item that does not exist.") {}
};

class TRecord : public TCatalogBaseItem {
public:
    int32_t Integer = 0;
    bool Flag = false;
    double Real = 0;
    std::string Text;
    uint8_t Byte = 0;
    std::array<int16_t, 2> Pair{};
    TCatalogArray Words;
    TItem Nested;
    TItems List;

    TRecord() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool) override
    {
        // The quoted names become the JSON keys, while the case labels are the chunk ids used in
        // the binary form. One table thus serves both forms, and an id without a case counts as
        // unknown.
        switch (id) {
        case 0x01: field.DefineInteger("integer", Integer, 0); break;
        case 0x02: field.DefineFlag("flag", Flag, false); break;
        case 0x03: field.DefineReal("real", Real, 0); break;
        case 0x04: field.DefineText("text", Text, false); break;
        case 0x05: field.DefineBlock("byte", Byte); break;
        case 0x06: field.DefineBlock("pair", Pair); break;
        case 0x07: field.DefineArray<uint16_t>("words", Words); break;
        case 0x08: field.DefineRecord("nested", Nested); break;
        case 0x09: field.DefineList("list", List); break;
        }
    }
};

TEST(CatalogJson, EveryKindGoesToJsonAndBack)
{
    TRecord record;
    record.Integer = -7;
    record.Flag = true;
    record.Real = 0.5;
    record.Text = "Hero";
    record.Byte = 200;
    record.Pair = {-1, 2};
    record.Words.Put<uint16_t>(0, 65535);
    record.Nested.Level = 3;
    record.List.Add(2).Name = "two";

    const TJson json = RecordToJson(record);
    // Nested.Name is empty and so has no key. The one-byte block becomes a plain number, but the
    // array stays an array even with a single element.
    EXPECT_EQ(json, TJson::parse(R"({"integer": -7, "flag": true, "real": 0.5, "text": "Hero",
        "byte": 200, "pair": [-1, 2], "words": [65535], "nested": {"level": 3},
        "list": [{"id": 2, "name": "two"}]})"));

    TRecord back;
    RecordFromJson(back, json);
    EXPECT_TRUE(back.SameAs(record));
}

TEST(CatalogJson, TextsInAnyEncodingComeBackAsTheSameBytes)
{
    const struct {
        std::string Bytes;
        TJson Json;
    } cases[] = {
        {"plain \\c[4]", "plain \\c[4]"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"}, // valid UTF-8 stays a string
        {"Gr\xFC\xDF"
         "e",
         TJson{{"bytes", "4772fcdf65"}}},                   // Windows-1252
        {"\x82\xA0\x82\xA2", TJson{{"bytes", "82a082a2"}}}, // Shift-JIS
        {"\xC0\xAF", TJson{{"bytes", "c0af"}}},             // overlong form
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // Bytes that are not valid UTF-8 cannot be a JSON string, so they travel as an object holding
    // hex. The overlong form C0 AF counts as invalid too, and an embedded zero byte does not end
    // the text.
    for (const auto& c : cases) {
        EXPECT_EQ(TextToJson(c.Bytes), c.Json);
        EXPECT_EQ(TextFromJson(TextToJson(c.Bytes)), c.Bytes);
        // The document must also survive being printed and parsed again.
        EXPECT_EQ(TextFromJson(TJson::parse(TextToJson(c.Bytes).dump())), c.Bytes);
    }
}

TEST(CatalogJson, MissingKeysMeanDefaultsAndItemsWithoutIdFollowThePreviousOne)
{
    TRecord record;
    // The second item takes id 4 + 1 = 5 and the empty third one takes 6.
    RecordFromJson(record, TJson::parse(R"({"list": [{"id": 4}, {"name": "five"}, {}]})"));
    EXPECT_EQ(record.Nested.Level, 1);
    EXPECT_EQ(record.List.Count(), 3u);
    EXPECT_EQ(record.List.Find(5)->Name, "five");
    EXPECT_NE(record.List.Find(6), nullptr);
}

TEST(CatalogJson, UnknownChunksTravelAsHex)
{
    TItem item;
    // Chunk 2 of size 1 holds level 5, chunk 3 of size 2 holds AB CD, and 0 closes the item. The
    // table has no id 3, so those two bytes must be carried along unread.
    const TBytes bytes{0x02, 0x01, 0x05, 0x03, 0x02, 0xAB, 0xCD, 0x00};
    TStreamReader stream(bytes);
    item.LoadFromStream(stream);
    const TJson json = RecordToJson(item);
    EXPECT_EQ(json["unknown"], TJson::parse(R"([{"bytes": "abcd", "id": 3}])"));
    TItem back;
    RecordFromJson(back, json);
    EXPECT_EQ(back.ToBytes(), bytes);
}

TEST(CatalogJson, ChunksAFileLacksStayAbsentThroughJson)
{
    // No text, blocks, array, record or list chunks: all of them "always written".
    const TBytes bytes{0x01, 0x01, 0x05, 0x00};
    TRecord record;
    TStreamReader stream(bytes);
    record.LoadFromStream(stream);
    const TJson json = RecordToJson(record);
    EXPECT_EQ(json, TJson::parse(R"({"integer": 5})"));
    TRecord back;
    RecordFromJson(back, json);
    // A key missing from the JSON has to be remembered as a missing chunk. Otherwise the text,
    // block, array, record and list fields would be written at their defaults and the bytes would
    // differ.
    EXPECT_EQ(back.ToBytes(), bytes);
}

TEST(CatalogJson, BadDocumentsNameThePlaceAndTheFault)
{
    // Places are built from the outside in: a dot enters a nested record and a zero-based index in
    // brackets picks an element. 4294967296 is 2 to the 32nd and would wrap to 0 if it were
    // narrowed before the range check.
    const struct {
        const char* Json;
        const char* Message;
    } cases[] = {
        {R"({"colour": 1})", "JSON colour: no such field"},
        {R"({"integer": "7"})", "JSON integer: expected an integer"},
        {R"({"integer": 4294967296})", "JSON integer: 4294967296 lies outside -2147483648..2147483647"},
        {R"({"flag": 1})", "JSON flag: expected true or false"},
        {R"({"byte": 256})", "JSON byte: 256 lies outside 0..255"},
        {R"({"pair": [1]})", "JSON pair: the block holds 2 elements of 2 bytes"},
        {R"({"pair": [1, 40000]})", "JSON pair[1]: 40000 lies outside -32768..32767"},
        {R"({"text": {"bytes": "4g"}})", "JSON text: \"g\" is not a hex digit"},
        {R"({"text": 5})", "JSON text: expected a string or {\"bytes\": hex}"},
        {R"({"list": [{"id": 1}, {"id": 1}]})", "JSON list[1]: item id 1 appears twice"},
        {R"({"nested": {"level": true}})", "JSON nested.level: expected an integer"},
        {R"({"unknown": [{"id": 1, "bytes": "00"}]})",
         "JSON unknown[0]: chunk id 1 belongs to a field; give it by name"},
        {R"([1])", "JSON document: expected an object"},
    };
    for (const auto& c : cases) {
        TRecord record;
        try {
            RecordFromJson(record, TJson::parse(c.Json));
            // Reached when the bad document is accepted. An exception of another type passes the
            // handler and fails the test as well.
            ADD_FAILURE() << c.Json;
        } catch (const EFileError& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

} // namespace
} // namespace tarnwell
