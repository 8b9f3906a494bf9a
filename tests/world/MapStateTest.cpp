/*
 * Checks how the map state answers for scrolling, tiles, passage and characters once a map is
 * loaded. Typically a test builds a map with NewMap, edits its lower and upper layers, and gives
 * it to Enter; the questions then go to the fixture's shared Map object. Scroll positions count
 * 256 units to a tile, and the 5120 units of a screen's width are 20 tiles.
 */
#include "WorldFixture.h"

namespace tarnwell::testing {
namespace {

class MapStateTest : public TWorldFixture {};

TEST_F(MapStateTest, ViewClampsOnPlainMapsAndWrapsOnLoopingOnes)
{
    // The map is 30 * 256 = 7680 units wide and the screen covers 5120 of them, so a plain map
    // scrolls from 0 to 2560.
    Enter(1, NewMap(30, 20), 0, 0);
    Map.SetScrollX(-100);
    EXPECT_EQ(Map.ScrollX, 0);
    Map.SetScrollX(4000);
    EXPECT_EQ(Map.ScrollX, 2560);
    EXPECT_FALSE(Map.ScrollRight(16)) << "at the right edge nothing moves";
    EXPECT_TRUE(Map.ScrollLeft(16));
    EXPECT_EQ(Map.ScrollX, 2544);
    Map.SetScrollX(0);
    EXPECT_FALSE(Map.ScrollLeft(16));

    auto looping = NewMap(30, 20, stHorizontal);
    looping->Lower.SetTile(29, 3, ttWall);
    Enter(2, looping, 0, 0);
    // A looping axis wraps over the whole map width instead of clamping: -256 + 7680 = 7424.
    Map.SetScrollX(-256);
    EXPECT_EQ(Map.ScrollX, 7424);
    EXPECT_EQ(Map.LowerTileAt(-1, 3), ttWall);
    EXPECT_EQ(Map.LowerTileAt(3, -1), -1) << "the vertical axis does not loop";
    EXPECT_EQ(Map.WrapX(-1), 29);
    EXPECT_TRUE(Map.IsValidPosition(-5, 0));
    EXPECT_FALSE(Map.IsValidPosition(0, 20));
}

TEST_F(MapStateTest, SmallMapsAreCentredOnTheScreen)
{
    // The 10 tiles are narrower than the screen, so the scroll is negative: (2560 - 5120) / 2 =
    // -1280. The 15 rows fill the height exactly, which leaves ScrollY at 0.
    Enter(1, NewMap(10, 15), 5, 5);
    EXPECT_EQ(Map.ScrollX, (10 * 256 - 5120) / 2);
    EXPECT_EQ(Map.ScrollY, 0);
}

TEST_F(MapStateTest, SubstitutionsChainByValue)
{
    auto map = NewMap(20, 15);
    map->Lower.SetTile(1, 1, 5003);
    map->Lower.SetTile(2, 1, 5007);
    Enter(1, map, 0, 0);
    Map.SubstituteTile(0, 3, 7);
    // The second call matches what the table now yields, not the original chip number. Chip 3
    // already gives 7, so 5003 and 5007 both end at 5009.
    Map.SubstituteTile(0, 7, 9);
    EXPECT_EQ(Map.LowerTileAt(1, 1), 5009);
    EXPECT_EQ(Map.LowerTileAt(2, 1), 5009);
    Map.SubstituteTile(0, 9, 200); // no such chip: ignored
    EXPECT_EQ(Map.LowerTileAt(1, 1), 5009);
}

TEST_F(MapStateTest, StarTilesLeavePassageToTheTileBelow)
{
    auto map = NewMap(20, 15);
    map->Upper.SetTile(3, 3, ttStar);
    map->Lower.SetTile(4, 3, ttWall);
    map->Upper.SetTile(4, 3, ttStar);
    map->Upper.SetTile(5, 3, ttRock);
    Enter(1, map, 0, 0);
    // The answer is the same for all the sides: at (3, 3) the star lets the open lower tile
    // decide, at (4, 3) the wall below it, and at (5, 3) the rock blocks by itself.
    for (int side = sdLower; side <= sdStanding; ++side) {
        EXPECT_TRUE(Map.IsPassable(3, 3, 0, side)) << side;
        EXPECT_FALSE(Map.IsPassable(4, 3, 0, side)) << side;
        EXPECT_FALSE(Map.IsPassable(5, 3, 0, side)) << side;
    }
    // 9 is not one of the sides, and it counts as blocked even on a tile open from all of them.
    EXPECT_FALSE(Map.IsPassable(3, 3, 0, 9));
    EXPECT_FALSE(Map.IsPassable(-1, 3, 0, sdLower)) << "outside the map";
}

TEST_F(MapStateTest, WallEdgeAutotilesPassByTheirEdgePattern)
{
    DataBase.ChipSets.Find(1)->LowerPassage[6] = pbWallEdge; // autotile 0
    auto map = NewMap(20, 15);
    map->Lower.SetTile(1, 1, 4000 + 20); // a passable edge pattern
    map->Lower.SetTile(2, 1, 4000 + 0);
    Enter(1, map, 0, 0);
    EXPECT_TRUE(Map.IsPassable(1, 1, 0, sdLeft));
    EXPECT_FALSE(Map.IsPassable(2, 1, 0, sdLeft));
}

TEST_F(MapStateTest, BelowLayerTileEventsActAsTheirUpperChip)
{
    auto map = NewMap(20, 15);
    AddEvent(map, 1, 6, 6);
    Enter(1, map, 0, 0);
    TTestEvent& event = Event(0);
    event.Layer = clBelow;
    // SpriteIndex counts upper chips from 0, while tile numbers of the upper layer start at 10000.
    event.SpriteIndex = ttRock - 10000;
    EXPECT_EQ(Map.EventTileAt(6, 6, 0), ttRock);
    EXPECT_FALSE(Map.IsPassable(6, 6, 0, sdLeft));
    EXPECT_TRUE(Map.IsPassable(6, 6, event.Id(), sdLeft)) << "an event does not block itself";
    event.Through = true;
    EXPECT_TRUE(Map.IsPassable(6, 6, 0, sdLeft));
    EXPECT_EQ(Map.EventIdAt(6, 6), 1);
    EXPECT_EQ(Map.EventIdAt(7, 6), 0);
}

TEST_F(MapStateTest, CharactersAreEventsThenPartyThenVehiclesOnThisMap)
{
    auto map = NewMap(20, 15);
    AddEvent(map, 1, 1, 1);
    AddEvent(map, 2, 2, 1);
    Enter(1, map, 0, 0);
    // Only the boat shares map 1, so the count is two events, the party and the boat. The indices
    // follow that order, and one past the end gives null.
    Boat->SetPosition(1, 5, 5);
    ShipVessel->SetPosition(2, 5, 5);
    Airship->SetPosition(0, 0, 0);
    EXPECT_EQ(Map.CharacterCount(), 4);
    EXPECT_EQ(Map.CharacterAt(2), &Party);
    EXPECT_EQ(Map.CharacterAt(3), Boat.get());
    EXPECT_EQ(Map.CharacterAt(4), nullptr);
}

TEST_F(MapStateTest, BadMapDataRaisesThePartsErrors)
{
    Party.MapId = 0;
    EXPECT_THROW(Map.LoadMap(true), ELookupError);
    auto map = NewMap(20, 15);
    map->ChipSet = 99;
    SaveMap(1, map);
    Party.MapId = 1;
    EXPECT_THROW(Map.LoadMap(true), ELookupError);
    Enter(2, NewMap(20, 15), 0, 0);
    EXPECT_THROW(Map.SetChipSet(42), ELookupError);
}

TEST_F(MapStateTest, TilesOutsideEveryRangeHaveNoPassageAndNoTerrain)
{
    auto map = NewMap(20, 15);
    map->Lower.SetTile(1, 1, 3999);
    map->Lower.SetTile(2, 1, 65535);
    map->Upper.SetTile(3, 1, 19999);
    Enter(1, map, 0, 0);
    EXPECT_EQ(Map.LowerPassage(Map.LowerTileAt(1, 1)), 0);
    EXPECT_EQ(Map.TerrainOfTile(Map.LowerTileAt(2, 1)), 0);
    EXPECT_FALSE(Map.IsPassable(3, 1, 0, sdStanding));
}

TEST_F(MapStateTest, SaveAndLoadKeepTheOverrides)
{
    Enter(1, NewMap(40, 30), 10, 10);
    Map.SubstituteTile(1, 4, 5);
    Map.EncounterSteps = 12;
    Map.SetScrollX(1000);
    TStreamWriter writer;
    Map.SaveToStream(writer);
    Map.Clear();
    // Clear puts the table back to the identity, so the 5 read after loading can only come from
    // the stream.
    EXPECT_EQ(Map.UpperTileTable[4], 4);
    TStreamReader reader(writer.Bytes());
    Map.LoadFromStream(reader);
    EXPECT_EQ(Map.UpperTileTable[4], 5);
    EXPECT_EQ(Map.EncounterSteps, 12);
    EXPECT_EQ(Map.ScrollX, 1000);
    EXPECT_EQ(Map.ChipSet, DataBase.ChipSets.Find(1));
}

} // namespace
} // namespace tarnwell::testing
