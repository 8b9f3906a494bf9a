/*
 * Builds one small map tree in memory and checks how it is saved, loaded and queried. SmallTree
 * makes the same four nodes for each test that needs them, so the expected bytes, ids and
 * positions follow from its literals. Saving is compared with a stream put together by hand, and
 * loading is fed good streams, damaged ones and a project file. The later tests ask the tree about
 * settings, music and encounters, changing single nodes in place.
 */
#include "data/LD_MapTree.h"

#include "MapFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using namespace fixtures;

// A root (0), map 1 under it, map 2 under map 1 and area 3 on map 1.
std::unique_ptr<TLcfMapTree> SmallTree()
{
    auto made = std::make_unique<TLcfMapTree>();
    TLcfMapTree& tree = *made;
    TLcfMapTreeItem& root = tree.Nodes.Add(0);
    root.Name = "Game";
    TLcfMapTreeItem& town = tree.Nodes.Add(1);
    town.Name = "Town";
    town.NodeType = ntMap;
    town.Encounters.Add(1).Troop = 4;
    TLcfMapTreeItem& house = tree.Nodes.Add(2);
    house.NodeType = ntMap;
    house.Parent = 1;
    TLcfMapTreeItem& field = tree.Nodes.Add(3);
    field.NodeType = ntArea;
    field.Parent = 1;
    // Left, top, right, bottom, with right and bottom already outside: the area covers columns 2
    // to 4 and rows 3 to 5.
    field.AreaRect = {2, 3, 5, 6};
    field.Encounters.Add(1).Troop = 7;
    tree.TreeOrder = {0, 1, 3, 2};
    tree.SelectedNode = 2;
    tree.StartPosition.Places[svParty] = {1, 4, 5};
    tree.StartPosition.Places[svAirship] = {2, 7, 8};
    return made;
}

TEST(MapTree, FileLayoutIsSignatureNodesOrderSelectionAndStart)
{
    const auto made = SmallTree();
    const TLcfMapTree& tree = *made;
    const TBytes bytes = tree.SaveToBytes();

    TStreamWriter nodes;
    tree.Nodes.SaveToStream(nodes);
    // The order is its count 4 and then the ids; the selected node is a bare id. Each start value
    // is a chunk of its own: the party's map, x and y under 0x01 to 0x03, the airship's under 0x1F
    // to 0x21. The boat was not placed and gets no chunk, and a 0 ends the section.
    const TBytes expected = Join({Text("LcfMapTree"), nodes.Bytes(), Bytes({4, 0, 1, 3, 2}), Bytes({2}),
                                  IntegerChunk(0x01, 1), IntegerChunk(0x02, 4), IntegerChunk(0x03, 5),
                                  IntegerChunk(0x1F, 2), IntegerChunk(0x20, 7), IntegerChunk(0x21, 8), Bytes({0})});
    EXPECT_EQ(bytes, expected);

    TLcfMapTree read;
    read.LoadFromBytes(bytes);
    EXPECT_EQ(read, tree);
    EXPECT_EQ(read.TreeOrder, (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(read.Lookup(1).Name, "Town");
    EXPECT_EQ(read.Lookup(3).AreaRect, (std::array<int32_t, 4>{2, 3, 5, 6}));
    EXPECT_EQ(read.StartPosition.MapId(svParty), 1);
    EXPECT_EQ(read.StartPosition.Y(svAirship), 8);
    EXPECT_EQ(read.StartPosition.X(svBoat), 0);
    EXPECT_EQ(read.StartPosition.MapId(4), 0);
    EXPECT_EQ(read.StartPosition.MapId(-1), 0);
}

TEST(MapTree, NodesTakeTheirDefaults)
{
    TLcfMapTreeItem node;
    EXPECT_EQ(node.EncounterSteps, 25);
    EXPECT_TRUE(node.Music.IsOff());
    // An encounter entry read without its troop chunk holds troop 1.
    TLcfEncount encounters;
    // One entry, its id 1, and the 0 that ends its chunks at once.
    const TBytes bytes = Join({Ber(1), Ber(1), Bytes({0})});
    TStreamReader stream(bytes);
    encounters.LoadFromStream(stream);
    EXPECT_EQ(encounters.Lookup(1).Troop, 1);
}

TEST(MapTree, DamagedFilesRaiseThePartsErrors)
{
    const TBytes good = SmallTree()->SaveToBytes();
    const auto missing = SmallTree();
    missing->TreeOrder = {0, 1, 9};
    struct Case {
        const char* What;
        TBytes Bytes;
        const char* Message;
    };
    // The billion counts have only a byte or two behind them, so reading has to stop with the
    // stream error where the data ends. The last case cuts 20 bytes: the start section takes 19
    // (six chunks of three bytes and the closing 0), so the selected id is gone as well.
    const Case cases[] = {
        {"other signature", Join({Text("LcfMapUnit"), Bytes({0})}), "shigunichi"},
        {"empty", {}, "shigunichi"},
        {"order names a missing map", missing->SaveToBytes(), "Event script referenced a map that does not exist."},
        {"billion nodes", Join({Text("LcfMapTree"), Ber(1000000000), Bytes({0, 0})}), "Stream read error"},
        {"billion order ids", Join({Text("LcfMapTree"), Ber(0), Ber(1000000000), Bytes({0})}), "Stream read error"},
        {"cut before the start", TBytes(good.begin(), good.end() - 20), "Stream read error"},
    };
    for (const Case& c : cases) {
        auto tree = SmallTree();
        try {
            tree->LoadFromBytes(c.Bytes);
            ADD_FAILURE() << c.What << " loaded";
        } catch (const EGameError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << c.What << ": " << error.what();
            // The tree held SmallTree's four nodes before the load, so a count of 0 shows that a
            // failed load leaves neither the old nodes nor some of the new ones.
            EXPECT_EQ(tree->Nodes.Count(), 0u) << c.What;
        }
    }
}

TEST(MapTree, LoadsTheProjectsFileAndNamesItInErrors)
{
    testing::TTempFolder project;
    TLcfMapTree tree;
    EXPECT_THROW(tree.LoadMapTree(project.Path()), EFileError);

    const TBytes bytes = SmallTree()->SaveToBytes();
    project.Write("tarnwell_rt.LMT", std::string(bytes.begin(), bytes.end()));
    tree.LoadMapTree(project.Path());
    EXPECT_EQ(tree, *SmallTree());

    // 0x0A is the length of the ten-letter signature behind it, so the text is read whole and then
    // refused as the wrong one.
    project.Write("tarnwell_rt.LMT", "\x0ALcfMapUnit");
    try {
        tree.LoadMapTree(project.Path());
        ADD_FAILURE();
    } catch (const EFileError& error) {
        EXPECT_NE(std::string(error.what()).find("tarnwell_rt.LMT"), std::string::npos) << error.what();
    }
}

TEST(MapTree, LookupsPastTheListRaiseTheMapError)
{
    const auto made = SmallTree();
    const TLcfMapTree& tree = *made;
    // NodeAt counts positions in Nodes, not in TreeOrder, whose entry 3 is map 2. With four nodes,
    // position 4 is the first past the end; Lookup goes by id, and no node has id 8.
    EXPECT_EQ(tree.NodeAt(3).Id(), 3);
    for (auto lookup : {+[](const TLcfMapTree& t) { t.NodeAt(4); }, +[](const TLcfMapTree& t) { t.Lookup(8); }}) {
        try {
            lookup(tree);
            ADD_FAILURE();
        } catch (const ELookupError& error) {
            EXPECT_STREQ(error.what(), "Event script referenced a map that does not exist.");
        }
    }
}

TEST(MapTree, SettingsAreInheritedFromTheFirstNodeThatDecides)
{
    const auto made = SmallTree();
    TLcfMapTree& tree = *made;
    tree.Nodes.Lookup(1).Teleport = inForbidden;
    EXPECT_EQ(tree.InheritedSetting(2, TLcfTreeSetting::Teleport), inForbidden);
    tree.Nodes.Lookup(2).Teleport = inAllowed;
    EXPECT_EQ(tree.InheritedSetting(2, TLcfTreeSetting::Teleport), inAllowed);

    // Nobody below the root decides: the root's own value does not count.
    tree.Nodes.Lookup(0).Save = inForbidden;
    EXPECT_EQ(tree.InheritedSetting(2, TLcfTreeSetting::Save), inParent);
    tree.Nodes.Lookup(1).BackdropMode = bmPicture;
    EXPECT_EQ(tree.InheritedSetting(3, TLcfTreeSetting::Backdrop), bmPicture);
    EXPECT_EQ(tree.InheritedSetting(42, TLcfTreeSetting::Escape), inParent);

    // The music walk does look at the root.
    EXPECT_EQ(tree.MusicNode(2), nullptr);
    tree.Nodes.Lookup(0).MusicMode = mmPlay;
    ASSERT_NE(tree.MusicNode(2), nullptr);
    EXPECT_EQ(tree.MusicNode(2)->Id(), 0);
    // mmKeep counts as a decision too, so the walk now stops at map 2 itself and no longer reaches
    // the root.
    tree.Nodes.Lookup(2).MusicMode = mmKeep;
    EXPECT_EQ(tree.MusicNode(2)->Id(), 2);

    // A damaged tree whose parents form a loop ends the walk.
    tree.Nodes.Lookup(1).Parent = 2;
    tree.Nodes.Lookup(1).Escape = inParent;
    EXPECT_EQ(tree.InheritedSetting(2, TLcfTreeSetting::Escape), inParent);
}

TEST(MapTree, EncountersComeFromTheMapAndTheAreasAroundTheCell)
{
    const auto made = SmallTree();
    const TLcfMapTree& tree = *made;
    EXPECT_TRUE(tree.Lookup(3).AreaContains(4, 5));
    EXPECT_FALSE(tree.Lookup(3).AreaContains(5, 5));
    EXPECT_FALSE(tree.Lookup(3).AreaContains(4, 6));
    EXPECT_TRUE(tree.Lookup(3).AreaContains(2, 3));
    // The map's own troops come first, then those of its areas around the cell: 4 from map 1, 7
    // from area 3. Map 2 has no entries and takes none from its parent, so its list stays empty.
    EXPECT_EQ(tree.EncounterTroops(1, 4, 5), (std::vector<int32_t>{4, 7}));
    EXPECT_EQ(tree.EncounterTroops(1, 5, 5), (std::vector<int32_t>{4}));
    EXPECT_EQ(tree.EncounterTroops(2, 4, 5), (std::vector<int32_t>{}));
}

} // namespace
} // namespace tarnwell
