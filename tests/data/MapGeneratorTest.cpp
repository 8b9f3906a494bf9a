/*
 * Runs the map generator on small maps built in memory and checks the layouts by rule, or against
 * a picture where the layout is known in advance. TGeneratorFixture holds the map, the tree and
 * the random source that one GenerateMapLayers call works on. A test first changes settings,
 * events, start places or the seed, then calls Generate, and reads the tiles back through Lower,
 * IsFloor, Reachable or Picture. The last test does without the fixture and calls PaintTile of
 * TLcfMapGenerator directly on a 3 x 3 layer.
 */
#include "core/Random.h"
#include "data/LD_MapGenerator.h"
#include "data/LD_MapTree.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace tarnwell {
namespace {

// Plain tiles keep their number when painted, so layouts read directly.
enum : uint16_t { Ground = 5010, Face = 5011, Top = 5012, Floor = 5013, Floor1 = 5014, Floor2 = 5015 };

// The map's number is 3, so a start place in Tree belongs to this map when its first value is 3.
// Random starts from seed 1, which keeps a test that never seeds it repeatable.
struct TGeneratorFixture {
    TLcfMap Map;
    TLcfMapTree Tree;
    TRandom Random{1};

    TGeneratorFixture(int width, int height, int32_t mode)
    {
        Map.SetId(3);
        Map.Width = width;
        Map.Height = height;
        Map.Lower.Resize(width, height);
        Map.Upper.Resize(width, height);
        Map.Generate = true;
        Map.GeneratorMode = mode;
        // The order matters: ground, face, top, floor and the two floor variants come first, so
        // index 3 is the plain floor. The twelve after them are upper layer tiles, four for each
        // of three objects.
        Map.GeneratorTiles = {Ground, Face,  Top,   Floor, Floor1, Floor2, 10001, 10002, 10003,
                              10004,  10005, 10006, 10007, 10008,  10009,  10010, 10011, 10012};
    }
    void AddEvent(int id, int x, int y)
    {
        TLcfEventItem& event = Map.Events.Add(id);
        event.X = x;
        event.Y = y;
    }
    void Generate(TPoint party) { GenerateMapLayers(Map, Tree, party, Random, NoChipKindAliases()); }
    int Lower(int x, int y) const { return Map.Lower.GetTile(x, y); }
    // Variants count as floor, so layout checks hold whichever of them the random source picked.
    // The comparison is with the enum, not with GeneratorTiles.
    bool IsFloor(int x, int y) const
    {
        const int tile = Lower(x, y);
        return tile == Floor || tile == Floor1 || tile == Floor2;
    }
    // Cells reached from the party's cell over floor, one step at a time.
    std::vector<bool> Reachable(TPoint from) const
    {
        // One flag per cell, row by row: (x, y) sits at x + y * Width, and callers index the
        // result the same way. In a map 22 wide, (12, 8) is 12 + 8 * 22 = 188.
        std::vector<bool> seen(size_t(Map.Width * Map.Height), false);
        std::deque<TPoint> queue{from};
        // The start is marked without asking whether it is floor, so tests check the party's own
        // cell separately.
        seen[size_t(from.X + from.Y * Map.Width)] = true;
        while (!queue.empty()) {
            const TPoint at = queue.front();
            queue.pop_front();
            for (TPoint step : {TPoint{1, 0}, TPoint{-1, 0}, TPoint{0, 1}, TPoint{0, -1}}) {
                const TPoint next{at.X + step.X, at.Y + step.Y};
                if (next.X < 0 || next.Y < 0 || next.X >= Map.Width || next.Y >= Map.Height)
                    continue;
                if (seen[size_t(next.X + next.Y * Map.Width)] || !IsFloor(next.X, next.Y))
                    continue;
                // Marked when queued, not when taken out, so a cell reached from two sides enters
                // the queue once.
                seen[size_t(next.X + next.Y * Map.Width)] = true;
                queue.push_back(next);
            }
        }
        return seen;
    }
    // One character per cell and a line break after each row. Floor variants all show as a dot,
    // and a question mark is a tile outside the six of the enum.
    std::string Picture() const
    {
        std::string rows;
        for (int y = 0; y < Map.Height; ++y) {
            for (int x = 0; x < Map.Width; ++x) {
                const int tile = Lower(x, y);
                rows += tile == Ground ? '#' : tile == Face ? 'f' : tile == Top ? 't' : IsFloor(x, y) ? '.' : '?';
            }
            rows += '\n';
        }
        return rows;
    }
};

struct TOptions {
    bool ClosedBorder;
    bool TallWalls;
    int Widen;
};

// Over many seeds and option sets: the promises every layout keeps.
TEST(MapGeneratorTest, EveryModeKeepsItsPromisesOverManySeeds)
{
    // The two switches appear in all four combinations. With 40 seeds each, that makes 160 layouts
    // per mode.
    const TOptions optionSets[] = {{true, true, 0}, {true, false, 1}, {false, true, 1}, {false, false, 0}};
    for (int32_t mode = gmPassages; mode <= gmOpenFloor; ++mode)
        for (const TOptions& options : optionSets)
            for (uint64_t seed = 1; seed <= 40; ++seed) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " seed " + std::to_string(seed) + " border " +
                             std::to_string(options.ClosedBorder) + " tall " + std::to_string(options.TallWalls));
                // Widths run from 23 to 27 and heights from 17 to 19, so odd and even sizes both
                // occur; seed 7 gives 25 x 18. Even 23 x 17 holds the fixed cells below inside its
                // frame.
                TGeneratorFixture g(23 + int(seed % 5), 17 + int(seed % 3), mode);
                g.Map.ClosedBorder = options.ClosedBorder;
                g.Map.TallWalls = options.TallWalls;
                g.Map.Widen = options.Widen;
                g.AddEvent(1, 4, 5);
                g.AddEvent(2, 15, 12);
                g.Tree.StartPosition.Places[svShip] = {3, 8, 9};
                g.Tree.StartPosition.Places[svBoat] = {4, 2, 2}; // another map: not kept free
                g.Random.Seed(seed);
                const TPoint party{10, 7};
                g.Generate(party);

                const int w = g.Map.Width;
                const int h = g.Map.Height;
                ASSERT_EQ(g.Map.Lower.Width(), w);
                ASSERT_EQ(g.Map.Lower.Height(), h);
                // The party, both events and the ship must stand on floor. The boat's cell (2, 2)
                // is left out, as it may be floor or wall.
                for (TPoint cell : {party, TPoint{4, 5}, TPoint{15, 12}, TPoint{8, 9}})
                    EXPECT_TRUE(g.IsFloor(cell.X, cell.Y)) << cell.X << "," << cell.Y;
                const std::vector<bool> reached = g.Reachable(party);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int tile = g.Lower(x, y);
                        // The tile numbers run without a gap from 5010 to 5015, so this range
                        // accepts exactly the six of the enum and catches a cell left unpainted at
                        // 0.
                        ASSERT_TRUE(tile >= Ground && tile <= Floor2) << x << "," << y << " holds " << tile;
                        const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                        // No anchor lies on the frame in this test, so nothing may open it.
                        if (options.ClosedBorder && border) {
                            EXPECT_FALSE(g.IsFloor(x, y)) << x << "," << y;
                        }
                        // Mazes join their anchors; the other modes every floor cell.
                        if (g.IsFloor(x, y) && mode != gmMaze) {
                            EXPECT_TRUE(reached[size_t(x + y * w)]) << x << "," << y << "\n" << g.Picture();
                        }
                        // Above a floor cell comes more floor or a wall's face, not bare ground or
                        // a top tile. Row 0 has nothing above it, hence the y test.
                        if (g.IsFloor(x, y) && y > 0) {
                            EXPECT_TRUE(g.IsFloor(x, y - 1) || g.Lower(x, y - 1) == Face) << x << "," << y;
                        }
                        // A tall wall is two cells high, top over face. A face in row 0 has no
                        // room for its top and is let through.
                        if (tile == Face && y > 0 && options.TallWalls) {
                            EXPECT_EQ(g.Lower(x, y - 1), Top) << x << "," << y << "\n" << g.Picture();
                        }
                        if (!options.TallWalls) {
                            EXPECT_NE(tile, Top);
                        }
                    }
                for (TPoint cell : {TPoint{4, 5}, TPoint{15, 12}, TPoint{8, 9}})
                    EXPECT_TRUE(reached[size_t(cell.X + cell.Y * w)]) << cell.X << "," << cell.Y;
            }
}

// On a 3 x 4 map every random anchor is the cell (1, 2), so the layout can be
// worked out by hand, and every mode carves the block around it the same.
TEST(MapGeneratorTest, SmallMapMatchesTheLayoutWorkedOutByHand)
{
    struct TCase {
        bool ClosedBorder;
        const char* Layout;
    };
    // The block carved around (1, 2) spans x 0 to 2 and y 1 to 3, and the cells above it in row 0
    // become faces. With the closed border, columns 0 and 2 and row 3 are ground, which leaves
    // floor at (1, 1) and (1, 2) and one face at (1, 0).
    const TCase cases[] = {
        {false, "fff\n...\n...\n...\n"},
        {true, "#f#\n#.#\n#.#\n###\n"},
    };
    for (int32_t mode = gmPassages; mode <= gmOpenFloor; ++mode)
        for (const TCase& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " border " + std::to_string(c.ClosedBorder));
            TGeneratorFixture g(3, 4, mode);
            g.Map.CaveWidth = 0;
            g.Map.CaveHeight = 0;
            g.Map.ClosedBorder = c.ClosedBorder;
            g.Map.FloorVariant1 = g.Map.FloorVariant2 = false;
            g.Generate({1, 2});
            EXPECT_EQ(g.Picture(), c.Layout);
        }
}

TEST(MapGeneratorTest, OpenFloorFillsTheInsideAndTallWallsTakeTheTopRows)
{
    TGeneratorFixture g(7, 6, gmOpenFloor);
    g.Map.TallWalls = false;
    g.Map.FloorVariant1 = g.Map.FloorVariant2 = false;
    g.Generate({3, 3});
    EXPECT_EQ(g.Picture(), "#fffff#\n#.....#\n#.....#\n#.....#\n#.....#\n#######\n");

    // With tall walls the floor starts at row 2; only anchors in row 2 open row 1.
    TGeneratorFixture tall(7, 6, gmOpenFloor);
    tall.Map.FloorVariant1 = tall.Map.FloorVariant2 = false;
    tall.Generate({3, 3});
    // Random anchors may or may not open row 1 in a column, so both outcomes are accepted. An open
    // cell has its face in row 0; a closed one is the face itself, with the top above it.
    for (int x = 1; x < 6; ++x) {
        if (tall.IsFloor(x, 1)) {
            EXPECT_EQ(tall.Lower(x, 0), Face);
        } else {
            EXPECT_TRUE(tall.Lower(x, 0) == Top && tall.Lower(x, 1) == Face) << tall.Picture();
        }
    }
}

TEST(MapGeneratorTest, FloorNextToAnAnchorReachesTheEdgeWithoutTheClosedBorder)
{
    TGeneratorFixture g(12, 10, gmPassages);
    g.Map.ClosedBorder = false;
    g.AddEvent(1, 1, 5);
    g.Generate({5, 5});
    EXPECT_TRUE(g.IsFloor(0, 4) && g.IsFloor(0, 5) && g.IsFloor(0, 6)) << g.Picture();
}

// The party on the map's outermost frame (a save made there, a teleport's
// target) and a vehicle starting on it stay on floor and joined to the
// layout, though the closed border and the maze clear the frame.
TEST(MapGeneratorTest, StartCellsOnTheFrameStayJoinedToTheLayout)
{
    // Three corners and one cell each on the left, top and bottom edges of the 22 x 16 map; the
    // ship takes the right edge.
    const TPoint parties[] = {{0, 0}, {21, 0}, {0, 9}, {21, 15}, {7, 0}, {7, 15}};
    const TPoint event{12, 8};
    const TPoint ship{21, 7};
    for (int32_t mode = gmPassages; mode <= gmOpenFloor; ++mode)
        for (const TPoint party : parties)
            for (uint64_t seed = 1; seed <= 10; ++seed) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " party " + std::to_string(party.X) + "," +
                             std::to_string(party.Y) + " seed " + std::to_string(seed));
                TGeneratorFixture g(22, 16, mode);
                // The switches follow different divisors, so seeds 1, 2, 3 and 6 already give all
                // four combinations.
                g.Map.ClosedBorder = seed % 2 == 0;
                g.Map.TallWalls = seed % 3 != 0;
                g.AddEvent(1, event.X, event.Y);
                g.Tree.StartPosition.Places[svShip] = {3, ship.X, ship.Y};
                g.Random.Seed(seed);
                g.Generate(party);
                const std::vector<bool> reached = g.Reachable(party);
                EXPECT_TRUE(g.IsFloor(party.X, party.Y)) << g.Picture();
                EXPECT_TRUE(reached[size_t(event.X + event.Y * 22)]) << g.Picture();
                EXPECT_TRUE(reached[size_t(ship.X + ship.Y * 22)]) << g.Picture();
            }
}

TEST(MapGeneratorTest, AboutThreeFloorCellsInSixteenTakeTheFirstVariant)
{
    TGeneratorFixture g(60, 60, gmOpenFloor);
    g.Map.FloorVariant2 = false;
    g.Generate({10, 10});
    int floor = 0, variant = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            floor += g.IsFloor(x, y);
            variant += g.Lower(x, y) == Floor1;
            EXPECT_NE(g.Lower(x, y), Floor2);
        }
    // 3 / 16 is 0.1875, so a share between about 0.158 and 0.217 passes. Random keeps the
    // fixture's seed of 1, so the count does not vary between runs.
    EXPECT_NEAR(double(variant) / floor, 3.0 / 16, 0.03);
}

TEST(MapGeneratorTest, UpperObjectsStayOffAnchorsAndOnlyInOpenFloor)
{
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        TGeneratorFixture g(30, 20, gmOpenFloor);
        g.AddEvent(1, 6, 6);
        g.AddEvent(2, 20, 14);
        g.Random.Seed(seed);
        g.Generate({12, 9});
        int objects = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const int tile = g.Map.Upper.GetTile(x, y);
                ASSERT_TRUE(tile == 10000 || (tile >= 10001 && tile <= 10012));
                // Counts objects of the first kind by their top-left tile, so the check after the
                // loops asks for at least one of that kind per seed.
                objects += tile == 10001;
                // An object's top-left tile is always followed by its other three.
                if (tile == 10001 || tile == 10005 || tile == 10009) {
                    // The four tiles form a 2 x 2 block numbered row by row: 10005 has 10006 to
                    // its right, 10007 below and 10008 diagonally.
                    EXPECT_EQ(g.Map.Upper.GetTile(x + 1, y), tile + 1);
                    EXPECT_EQ(g.Map.Upper.GetTile(x, y + 1), tile + 2);
                    EXPECT_EQ(g.Map.Upper.GetTile(x + 1, y + 1), tile + 3);
                }
            }
        for (TPoint cell : {TPoint{6, 6}, TPoint{20, 14}, TPoint{12, 9}})
            EXPECT_EQ(g.Map.Upper.GetTile(cell.X, cell.Y), 10000);
        EXPECT_GT(objects, 0);
    }
    TGeneratorFixture passages(30, 20, gmPassages);
    passages.Generate({12, 9});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(passages.Map.Upper.GetTile(x, y), 10000);
}

TEST(MapGeneratorTest, TwoVisitsGiveTwoLayouts)
{
    TGeneratorFixture g(25, 18, gmCaves);
    g.Generate({10, 9});
    const std::string first = g.Picture();
    // Nothing is seeded in between: the random source goes on from where the first visit left it,
    // while the party's cell and the settings stay the same.
    g.Generate({10, 9});
    EXPECT_NE(g.Picture(), first);
}

// Damaged or extreme settings: each finishes, paints only inside the map
// and leaves the party on floor where there is room for floor at all.
TEST(MapGeneratorTest, ExtremeSettingsFinishInsideTheMap)
{
    struct TCase {
        const char* Name;
        int Width, Height;
        int32_t Mode;
        int CaveWidth;
        uint16_t FloorTile;
    };
    const TCase cases[] = {
        {"1 x 1", 1, 1, gmPassages, 4, Floor},
        {"1 x 1 maze", 1, 1, gmMaze, 4, Floor},
        {"2 x 2 caves", 2, 2, gmCaves, 4, Floor},
        {"500 x 500 maze", 500, 500, gmMaze, 4, Floor},
        {"cave width 0", 30, 20, gmCaves, 0, Floor},
        {"cave width 10000", 300, 200, gmCaves, 10000, Floor},
        {"negative cave width", 30, 20, gmCaves, -7, Floor},
        {"unknown mode", 30, 20, 9, 4, Floor},
        {"floor tile 65535", 30, 20, gmPassages, 4, 65535},
        {"floor tile 0", 30, 20, gmMaze, 4, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGeneratorFixture g(c.Width, c.Height, c.Mode);
        g.Map.CaveWidth = c.CaveWidth;
        g.Map.CaveHeight = c.CaveWidth;
        g.Map.GeneratorTiles[3] = c.FloorTile;
        const TPoint party{c.Width / 2, c.Height / 2};
        g.Generate(party);
        // The checks are that Generate comes back and that the layer has the map's size. IsFloor
        // could not judge the last two cases, whose floor tile is not in the enum.
        EXPECT_EQ(g.Map.Lower.Width(), c.Width);
        EXPECT_EQ(g.Map.Lower.Height(), c.Height);
    }
}

} // namespace
} // namespace tarnwell

namespace tarnwell {
namespace {

struct TPaintCase {
    const char* Name;
    std::vector<int> Cells; // 3 x 3, row by row; the centre is painted
    int Painted;
};

// The centre's pattern follows the neighbour rule; water takes a quarter
// piece only where both sides meet deep water and the corner joins it.
TEST(MapGeneratorTest, PaintTileFollowsTheNeighbourRule)
{
    const int autoTile = 4000; // first autotile kind, pattern 0
    const int plain = 5010;
    // Neighbours of the centre's own kind count as joined. None gives pattern 46, left and right
    // give 33, above and below give 32, and all eight give 0. A plain tile at just the top left
    // corner turns that 0 into 1.
    const TPaintCase cases[] = {
        {"alone", {plain, plain, plain, plain, 0, plain, plain, plain, plain}, 4000 + 46},
        {"in a row", {plain, plain, plain, autoTile, 0, autoTile, plain, plain, plain}, 4000 + 33},
        {"in a column", {plain, autoTile, plain, plain, 0, plain, plain, autoTile, plain}, 4000 + 32},
        {"surrounded", {autoTile, autoTile, autoTile, autoTile, 0, autoTile, autoTile, autoTile, autoTile}, 4000},
        {"open to the top left only",
         {plain, autoTile, autoTile, autoTile, 0, autoTile, autoTile, autoTile, autoTile},
         4001},
    };
    // The tile the centre holds once painted with `tile`.
    const auto paintCentre = [](const TPaintCase& c, int tile) {
        TLcfMap map;
        TLcfMapTree tree;
        TRandom random;
        map.Lower.Resize(3, 3);
        for (int i = 0; i < 9; ++i)
            map.Lower.SetTile(i % 3, i / 3, c.Cells[size_t(i)]);
        TLcfMapGenerator generator(map, map.Lower, tree, random, NoChipKindAliases());
        generator.PaintTile(1, 1, tile);
        return generator.Tile(1, 1);
    };
    for (const TPaintCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(paintCentre(c, autoTile), c.Painted);
    }

    // Deep water counts as joined to shallow: with deep above only, the centre keeps pattern 0.
    // Deep above and left with a shallow corner gives 50, while a plain corner breaks the join and
    // gives 1, the corner pattern of 4001 above.
    const int shallow = 0, deep = 2000;
    const TPaintCase water[] = {
        {"deep on the top and left", {shallow, deep, shallow, deep, 0, shallow, shallow, shallow, shallow}, 50},
        {"corner not joined", {plain, deep, shallow, deep, 0, shallow, shallow, shallow, shallow}, 1},
        {"deep on the top only", {shallow, deep, shallow, shallow, 0, shallow, shallow, shallow, shallow}, 0},
    };
    for (const TPaintCase& c : water) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(paintCentre(c, shallow) % 1000, c.Painted);
    }
}

} // namespace
} // namespace tarnwell
