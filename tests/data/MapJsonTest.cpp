// The JSON documents of tarnwell-dump and tarnwell-make.

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/ProjectJson.h"
#include "data/SaveFile.h"

#include "MapFixtures.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using namespace fixtures;

TJson Parse(const char* text)
{
    return TJson::parse(text);
}

TEST(ProjectJson, AMapIsWrittenByHandWithScriptsAsCommands)
{
    // The event and its page carry no ids, and several fields are left out. Both are then found
    // under number 1.
    const TBytes bytes = ProjectFileFromJson(Parse(R"({
        "kind": "map",
        "data": {
            "width": 2, "height": 1, "lowerLayer": [5000, 5001],
            "events": [{"name": "Sign", "x": 1, "pages": [{
                "trigger": 1,
                "route": {"commands": [{"code": 34, "text": "Hero", "integer": 2}, {"code": 12}]},
                "script": [{"code": 10110, "text": "Hi", "params": [-1]},
                           {"code": 10, "indent": 1},
                           {"code": 0}]
            }]}]
        }})"));
    TLcfMap map;
    map.LoadFromBytes(bytes);
    EXPECT_EQ(map.Lower.GetTile(1, 0), 5001);
    const TLcfEventPageItem& page = map.Events.Lookup(1).Pages.Lookup(1);
    EXPECT_EQ(page.Trigger, 1);
    ASSERT_EQ(page.Script.Count(), 3u);
    // The fields are code, indent, text and params; the indent missing from the JSON is read as 0.
    EXPECT_EQ(page.Script.Lines[0], (TLcfEventScriptLine{10110, 0, "Hi", {-1}}));
    EXPECT_EQ(page.Script.Lines[1].Indent, 1);
    ASSERT_EQ(page.Route.Commands.size(), 2u);
    EXPECT_EQ(page.Route.Commands[0], (TLcfMoveRouteItem{34, 2, "Hero", {}}));

    // And the dump of that file gives the commands back.
    const TJson dump = ProjectFileToJson(bytes);
    EXPECT_EQ(dump["kind"], "map");
    const TJson& dumped = dump["data"]["events"][0]["pages"][0];
    // The whole object is compared, so this also shows that the dump leaves out an indent of 0.
    // The route command below likewise comes without "integers".
    EXPECT_EQ(dumped["script"][0], Parse(R"({"code": 10110, "text": "Hi", "params": [-1]})"));
    EXPECT_EQ(dumped["route"]["commands"][0], Parse(R"({"code": 34, "text": "Hero", "integer": 2})"));
    EXPECT_FALSE(dumped.contains("scriptBytes"));
    EXPECT_EQ(ProjectFileFromJson(dump), bytes);
}

TEST(ProjectJson, TextsInAnyEncodingSurviveTheRoundTrip)
{
    TLcfMap map;
    TLcfEventPageItem& page = map.Events.Add(1).Pages.Lookup(1);
    // The bytes FC and DF do not form valid UTF-8, so this text cannot be a plain JSON string. The
    // literal is split because a hex escape takes in all hex digits that follow, and the letter e
    // would otherwise join DF.
    page.Script.Lines = {{10110,
                          0,
                          "Gr\xFC\xDF"
                          "e \x82\xA0",
                          {}}};
    page.Route.Commands = {{35, 0, "\x93\xFA", {100, 100, 50}}};
    const TBytes bytes = map.SaveToBytes();
    const TJson dump = ProjectFileToJson(bytes);
    // A text that is not valid UTF-8 is dumped as an object instead.
    EXPECT_TRUE(dump["data"]["events"][0]["pages"][0]["script"][0]["text"].is_object());
    // Going through FormatJson and the parser tests the printed document, not just the tree in
    // memory.
    EXPECT_EQ(ProjectFileFromJson(TJson::parse(FormatJson(dump))), bytes);
}

TEST(ProjectJson, PackedScriptsAreAcceptedToo)
{
    // The four script bytes are code 10, indent 0, a text of length 0 and no parameters, which
    // makes one line. The two route bytes are two commands, 12 and 13.
    const TBytes bytes = ProjectFileFromJson(Parse(R"({"kind": "map", "data": {"events": [{"pages": [
        {"scriptSize": 4, "scriptBytes": [10, 0, 0, 0], "route": {"commandBytes": [12, 13]}}]}]}})"));
    TLcfMap map;
    map.LoadFromBytes(bytes);
    const TLcfEventPageItem& page = map.Events.Lookup(1).Pages.Lookup(1);
    EXPECT_EQ(page.Script.Lines, (std::vector<TLcfEventScriptLine>{{10, 0, "", {}}}));
    EXPECT_EQ(page.Route.Commands.size(), 2u);
}

TEST(ProjectJson, BadDocumentsNameTheirPlace)
{
    struct Case {
        const char* Json;
        const char* Message;
    };
    // Places count from 0, and the path runs from the outer field inwards. 4294967296 is 2 to the
    // power 32, one more than 32 bits can hold. In the last case treeOrder[1] is 5, while the node
    // list holds only map 0.
    const Case cases[] = {
        {R"({"data": {}})", "kind"},
        {R"({"kind": "picture", "data": {}})", "\"picture\""},
        {R"({"kind": "map", "data": {}, "extra": 1})", "extra: no such field"},
        {R"({"kind": "map", "data": {"widht": 3}})", "widht: no such field"},
        {R"({"kind": "map", "data": {"width": "3"}})", "width: expected an integer"},
        {R"({"kind": "map", "data": {"width": 0}})", "out of range"},
        {R"({"kind": "map", "data": {"events": [{"pages": [{"script": [{"indent": 1}]}]}]}})",
         "events[0].pages[0].script[0]: a script line needs a \"code\""},
        {R"({"kind": "map", "data": {"events": [{"pages": [{"script": [{"code": 1, "param": [1]}]}]}]}})",
         "script[0].param: no such field"},
        {R"({"kind": "map", "data": {"events": [{"pages": [{"script": [{"code": 1, "params": [1.5]}]}]}]}})",
         "script[0].params[0]: expected an integer"},
        {R"({"kind": "map", "data": {"events": [{"pages": [{"script": [{"code": 4294967296}]}]}]}})",
         "does not fit in 32 bits"},
        {R"({"kind": "map", "data": {"events": [{"pages": [{"route": {"commands": [{"code": 35, "integers": [1]}]}}]}]}})",
         "route.commands[0].integers: expected three integers"},
        {R"({"kind": "mapTree", "data": {"nodes": [{"id": 0}], "treeOrder": [0, 5]}})",
         "treeOrder[1]: map 5 is not in the node list"},
    };
    for (const Case& c : cases) {
        try {
            ProjectFileFromJson(Parse(c.Json));
            // Reached only when the document was accepted, which is the failure here. An exception
            // of another type leaves the try block and fails the test as well.
            ADD_FAILURE() << c.Json;
        } catch (const EFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << c.Json << "\n" << error.what();
        }
    }
}

TEST(ProjectJson, EveryKindOfFileIsToldByItsSignature)
{
    TLcfMapTree tree;
    tree.Nodes.Add(0).Name = "Game";
    // Node 0 has to exist for this, because a tree order naming a map outside the node list is
    // refused when JSON is read.
    tree.TreeOrder = {0};
    TLcfSaveFile save;
    save.Header.LeaderName = "Alex";
    save.Header.TimeStamp = 45000.5;
    // This chunk must show up under "unknown" in the dump and come back unchanged in the bytes.
    save.AddUnknownChunk({0x65, Bytes({0x0B, 0x01, 0x05, 0x00})});
    TLcfDataBase database;
    database.CommonEvents.Lookup(1).Script.Lines = {{10110, 0, "Hi", {}}, {0, 0, "", {}}};
    TLcfMap map;

    struct Case {
        TBytes Bytes;
        TProjectFileKind Kind;
        const char* Name;
    };
    const Case cases[] = {
        {tree.SaveToBytes(), TProjectFileKind::MapTree, "mapTree"},
        {save.SaveToBytes(), TProjectFileKind::SaveData, "save"},
        {database.ToBytes(), TProjectFileKind::DataBase, "database"},
        {map.SaveToBytes(), TProjectFileKind::Map, "map"},
    };
    for (const Case& c : cases) {
        // Three steps per file: the bytes alone tell the kind, the dump names it, and the printed
        // dump gives the same bytes again.
        EXPECT_EQ(DetectProjectFileKind(c.Bytes), c.Kind) << c.Name;
        const TJson dump = ProjectFileToJson(c.Bytes);
        EXPECT_EQ(dump["kind"], c.Name);
        EXPECT_EQ(ProjectFileFromJson(TJson::parse(FormatJson(dump))), c.Bytes) << c.Name;
    }
    const TJson saveDump = ProjectFileToJson(save.SaveToBytes());
    EXPECT_EQ(saveDump["data"]["header"]["leaderName"], "Alex");
    EXPECT_EQ(saveDump["data"]["unknown"][0]["id"], 0x65);
    const TJson databaseDump = ProjectFileToJson(database.ToBytes());
    EXPECT_EQ(databaseDump["data"]["commonEvents"][0]["script"][0]["text"], "Hi");

    // One letter short of LcfMapTree, with a length that fits the shorter text: a near match must
    // not count.
    EXPECT_EQ(DetectProjectFileKind(Text("LcfMapTre")), std::nullopt);
    EXPECT_EQ(DetectProjectFileKind({}), std::nullopt);
    EXPECT_THROW(ProjectFileToJson(Bytes({1, 2, 3})), EFileError);
}

TEST(ProjectJson, FormattingKeepsPlainArraysAndSmallObjectsOnOneLine)
{
    // An array of plain values stays on one line, and so does a small object holding plain values
    // and such arrays. "c" opens up because its object holds an array of objects, while the
    // innermost {"y": 1} is plain again.
    const TJson json = Parse(R"({"a": [1, 2, 3], "b": {"code": 1, "params": [2]}, "c": [{"x": [{"y": 1}]}], "d": []})");
    EXPECT_EQ(FormatJson(json), "{\n"
                                "  \"a\": [1, 2, 3],\n"
                                "  \"b\": {\"code\": 1, \"params\": [2]},\n"
                                "  \"c\": [\n"
                                "    {\n"
                                "      \"x\": [\n"
                                "        {\"y\": 1}\n"
                                "      ]\n"
                                "    }\n"
                                "  ],\n"
                                "  \"d\": []\n"
                                "}\n");
    // Formatting may change only the white space.
    EXPECT_EQ(TJson::parse(FormatJson(json)), json);
}

} // namespace
} // namespace tarnwell
