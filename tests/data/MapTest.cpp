/*
 * Checks how maps are read, written, found on disk and deleted, and how their tile layers behave.
 * MapFile and Layer build input byte by byte, so the reader meets exact and also damaged files,
 * while the writing tests save a map and load the result again. A map built by hand needs Width
 * and Height first and then AfterLoad, before its tiles are set.
 */
#include "data/LD_Map.h"

#include "MapFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarnwell {
namespace {

using namespace fixtures;
using testing::TScopedVariable;
using testing::TTempFolder;

// The signature with its length, then the chunks in the order given, then a zero byte that ends
// the list.
TBytes MapFile(std::initializer_list<TBytes> chunks)
{
    TBytes bytes = Text(TLcfMap::Signature);
    for (const TBytes& chunk : chunks)
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.push_back(0);
    return bytes;
}

// Two bytes per cell, low byte first: tile 5000 is 0x1388 and is stored as 88 13.
TBytes Layer(size_t cells, uint16_t tile)
{
    TBytes bytes;
    for (size_t i = 0; i < cells; ++i)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(tile), static_cast<uint8_t>(tile >> 8)});
    return bytes;
}

TEST(Map, FileNamesHaveAtLeastFourDigits)
{
    EXPECT_EQ(MapFileName(7), "Map0007.lmu");
    EXPECT_EQ(MapFileName(12345), "Map12345.lmu");
}

TEST(Map, AMapOfOnlyItsSizeTakesEveryDefault)
{
    TLcfMap map;
    // Chunks 0x02 and 0x03 are width and height. Without layer chunks the layers still get 3 x 2
    // cells, the lower filled with 0 and the upper with 10000.
    map.LoadFromBytes(MapFile({IntegerChunk(0x02, 3), IntegerChunk(0x03, 2)}));
    EXPECT_EQ(map.ChipSet, 1);
    EXPECT_EQ(map.CaveWidth, 4);
    EXPECT_EQ(map.CaveHeight, 2);
    EXPECT_TRUE(map.ClosedBorder);
    EXPECT_EQ(map.Lower.Width(), 3);
    EXPECT_EQ(map.Upper.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(map.Lower.GetTile(x, y), 0);
            EXPECT_EQ(map.Upper.GetTile(x, y), 10000);
        }
}

TEST(Map, CaveHeightOneIsNotWrittenAndNoChunkMeansTwo)
{
    const TBytes caveHeight2 = IntegerChunk(0x32, 2);
    const auto holds = [](const TBytes& bytes, const TBytes& chunk) {
        return std::search(bytes.begin(), bytes.end(), chunk.begin(), chunk.end()) != bytes.end();
    };
    TLcfMap map;
    EXPECT_EQ(map.CaveHeight, 2);
    // A new map writes its 2, although a missing chunk would be read as 2 as well.
    EXPECT_TRUE(holds(map.SaveToBytes(), caveHeight2));
    map.CaveHeight = 1;
    TLcfMap read;
    read.LoadFromBytes(map.SaveToBytes());
    EXPECT_EQ(read.CaveHeight, 2);

    // A file of the older format has no such chunk; it is written back
    // without one until the value changes.
    EXPECT_FALSE(holds(read.SaveToBytes(), caveHeight2));
    read.CaveHeight = 3;
    EXPECT_TRUE(holds(read.SaveToBytes(), IntegerChunk(0x32, 3)));
    // Back at 2, the value is again what the missing chunk stood for, so none is written. The new
    // map above did write its 2: the outcome depends on how the map came to be, not on the value
    // alone.
    read.CaveHeight = 2;
    read.LoadFromBytes(read.SaveToBytes());
    EXPECT_FALSE(holds(read.SaveToBytes(), caveHeight2));
}

TEST(Map, LayerChunksOfTheWrongSizeAreIgnored)
{
    struct Case {
        size_t LowerCells;
        int ExpectedLower;
    };
    // 4 x 3 map: only 12 cells of tile 5000 are a layer.
    for (const Case c : {Case{12, 5000}, Case{11, 0}, Case{13, 0}, Case{0, 0}, Case{24, 0}}) {
        TLcfMap map;
        map.LoadFromBytes(MapFile({IntegerChunk(0x02, 4), IntegerChunk(0x03, 3), Chunk(0x47, Layer(c.LowerCells, 5000)),
                                   Chunk(0x48, Layer(12, 10005))}));
        EXPECT_EQ(map.Lower.GetTile(3, 2), c.ExpectedLower) << c.LowerCells;
        // Whatever the chunk held, the layer has 12 cells of two bytes, and an ignored lower chunk
        // leaves the upper one in force.
        EXPECT_EQ(map.Lower.Tiles().Bytes.size(), 24u);
        EXPECT_EQ(map.Upper.GetTile(3, 2), 10005);
    }
}

TEST(Map, WritesTheChunksItReadsInOrder)
{
    TLcfMap map;
    map.Width = 2;
    map.Height = 1;
    // Fits the layers to the new width and height, so that SetTile finds the cell.
    map.AfterLoad();
    map.Lower.SetTile(1, 0, 4001);
    map.ScrollType = stBoth;
    map.Panorama = "Sky";
    map.PanoramaOn = true;
    map.Events.Add(1).Name = "Chest";
    map.SaveCount = 3;

    const TBytes bytes = map.SaveToBytes();
    TLcfMap read;
    read.LoadFromBytes(bytes);
    EXPECT_EQ(read.SaveToBytes(), bytes);
    EXPECT_EQ(read.Lower.GetTile(1, 0), 4001);
    EXPECT_TRUE(read.Lower.HorizontalWrap && read.Upper.VerticalWrap);
    EXPECT_EQ(read.Events.Lookup(1).Name, "Chest");
    EXPECT_EQ(read.SaveCount, 3);
}

TEST(MapLayer, WrapsWhereTheScrollTypeSays)
{
    TLcfMap map;
    map.Width = 4;
    map.Height = 3;
    map.AfterLoad();
    map.Lower.SetTile(3, 0, 7);
    map.Lower.SetTile(0, 2, 8);
    map.Lower.SetTile(-1, 0, 99); // outside: ignored, no wrapping

    struct Case {
        uint8_t Scroll;
        int X, Y, Tile;
    };
    // Wrapping gives a remainder of zero or more even for negative numbers: -4001 is 3 modulo 4
    // and -3000001 is 2 modulo 3, so these cases hit the cells holding 7 and 8. An axis that does
    // not wrap gives -1 outside the layer.
    const Case cases[] = {
        {stHorizontal, -1, 0, 7},  {stVertical, -1, 0, -1}, {stVertical, 0, -1, 8},
        {stHorizontal, 0, -1, -1}, {stBoth, -1, -1, 0},     {stBoth, -4001, 6, 7},
        {stNone, 4, 0, -1},        {stNone, 3, 0, 7},       {stBoth, 4000000, -3000001, 8},
    };
    for (const Case& c : cases) {
        // One map serves all cases, so the call must also switch off an axis that the case before
        // had on.
        map.SetScrollType(c.Scroll);
        EXPECT_EQ(map.Lower.GetTile(c.X, c.Y), c.Tile) << int(c.Scroll) << " " << c.X << "," << c.Y;
    }
}

TEST(MapLayer, ResizeKeepsTheOverlapAndFillsTheRest)
{
    TLcfMapLayer layer(10000);
    layer.Resize(2, 2);
    layer.SetTile(1, 1, 10010);
    layer.Resize(3, 1);
    EXPECT_EQ(layer.GetTile(1, 0), 10000);
    layer.Resize(2, 2);
    layer.SetTile(1, 1, 10010);
    // Rows get longer, so cells must move: (1, 1) was cell 3 of the 2 x 2 layer and is cell 4 now.
    layer.Resize(3, 3);
    EXPECT_EQ(layer.GetTile(1, 1), 10010);
    EXPECT_EQ(layer.GetTile(2, 2), 10000);
    EXPECT_EQ(layer.Tiles().Bytes.size(), 18u);
}

TEST(MapLayer, TileNumbersAndChipsetIndices)
{
    struct Case {
        int Tile, Index;
    };
    // Tiles below 3000 share an index per 1000, those of the next two groups per 50, and tiles
    // from 5000 have one each: 3149 is 3 + 149 / 50 = 5, 4599 is 6 + 599 / 50 = 17, and 5143 is 18
    // + 143 = 161.
    for (const Case c : {Case{0, 0}, Case{2999, 2}, Case{3000, 3}, Case{3149, 5}, Case{4000, 6}, Case{4599, 17},
                         Case{5000, 18}, Case{5143, 161}, Case{-1, -1}})
        EXPECT_EQ(TileToIndex(c.Tile), c.Index) << c.Tile;
    for (int index = 0; index < 200; ++index)
        EXPECT_EQ(TileToIndex(IndexToTile(index)), index) << index;
}

TEST(Map, DamagedFilesRaiseClearErrors)
{
    const TBytes good = MapFile({IntegerChunk(0x02, 2), IntegerChunk(0x03, 1), Chunk(0x20, TBytes{'S'}),
                                 Chunk(0x47, Layer(2, 1)), Chunk(0x51, Join({Ber(1), Ber(1), Bytes({0})}))});
    struct Case {
        const char* What;
        TBytes Bytes;
        const char* Message;
    };
    // 8F FF FF FF 7F is a BER number with all 32 bits set, which is -1 as a signed size. The
    // billion events come with the bytes of one, so reading must fail on the missing data. 100000
    // x 100000 cells is more than 32 bits can count.
    const Case cases[] = {
        {"empty", {}, "shigunichi"},
        {"other signature", Join({Text("LcfMapTree"), Bytes({0})}), "shigunichi"},
        {"signature cut", TBytes(good.begin(), good.begin() + 5), "shigunichi"},
        {"chunk past its parent", MapFile({Join({Ber(0x20), Ber(50), TBytes{'S'}})}), "Stream read error"},
        {"negative chunk size", MapFile({Join({Ber(0x20), Bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F})})}),
         "Stream read error"},
        {"billion events", MapFile({Chunk(0x51, Join({Ber(1000000000), Ber(1), Bytes({0})}))}), "Stream read error"},
        {"map too large", MapFile({IntegerChunk(0x02, 100000), IntegerChunk(0x03, 100000)}), "out of range"},
        {"map of no width", MapFile({IntegerChunk(0x02, 0)}), "out of range"},
        {"negative height", MapFile({IntegerChunk(0x03, -5)}), "out of range"},
    };
    for (const Case& c : cases) {
        TLcfMap map;
        try {
            map.LoadFromBytes(c.Bytes);
            ADD_FAILURE() << c.What << " loaded";
        } catch (const EFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << c.What << ": " << error.what();
        }
    }
    // Every cut of a good file either loads (a record may end early) or fails cleanly.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        TLcfMap map;
        try {
            map.LoadFromBytes(TBytes(good.begin(), good.begin() + cut));
        } catch (const EFileError&) {
        }
    }
}

TEST(Map, LoadsFromTheProjectWhateverTheCaseOfItsName)
{
    TTempFolder project;
    TLcfMap source;
    source.ChipSet = 4;
    const TBytes bytes = source.SaveToBytes();
    project.Write("MAP0007.LMU", std::string(bytes.begin(), bytes.end()));

    TLcfMap map;
    map.LoadMap(project.Path(), 7);
    // The number comes from the call, as the saved map was never given one.
    EXPECT_EQ(map.Id(), 7);
    EXPECT_EQ(map.ChipSet, 4);

    // The first byte, 0A, is the length 10 of LcfMapTree, so this is a well-formed signature of
    // the wrong kind.
    project.Write("Map0008.lmu", "\x0ALcfMapTreeX");
    for (const auto& [id, message] : {std::pair{8, "shigunichi"}, std::pair{9, "Cannot open"}}) {
        try {
            map.LoadMap(project.Path(), id);
            ADD_FAILURE() << id;
        } catch (const EFileError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(project.Path() + MapFileName(id)), std::string::npos) << text;
            EXPECT_NE(text.find(message), std::string::npos) << text;
        }
    }
}

TEST(Map, DeleteTempCopyRemovesTheGeneratedCopy)
{
    TTempFolder temp;
    TScopedVariable tmpdir("TMPDIR", temp.Path().c_str());
    const std::string copy = temp.Write("TARNWELL_TEMP/Map0003.lmu");
    // Another map's number goes first, to show that the copy of map 3 stays.
    DeleteTempCopy(4);
    EXPECT_TRUE(std::filesystem::exists(copy));
    DeleteTempCopy(3);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

} // namespace
} // namespace tarnwell
