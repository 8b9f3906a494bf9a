// The panorama's offset rules and pieces, and the teleport list.

#include "EffectsFixture.h"

#include "world/LGD_Teleport.h"

namespace tarnwell::testing {
namespace {

class PanoramaTest : public TEffectsFixture {
protected:
    // A picture whose column x is painted in colour 1 + x / 16 (so a board
    // pixel tells which 16-pixel strip of the picture it shows).
    void WriteStrips(const std::string& name, int width, int height)
    {
        // The colour given here is a placeholder, since the loop sets the palette from entry 1 on.
        // Red grows by 5 per strip and must fit a byte, which holds up to strip 43 and so up to a
        // width of 704.
        TPicture picture = Flat(width, height, {0, 0, 0, 0});
        for (int strip = 0; strip * 16 < width; ++strip)
            picture.Palette[1 + strip] = {static_cast<uint8_t>(40 + 5 * strip), 0, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.ScanLine(y)[x] = static_cast<uint8_t>(1 + x / 16);
        WritePicture("Panorama/" + name + ".png", picture);
    }
    // The board keeps five bits of red, so strip 20 with red 140 is stored as 140 >> 3 = 17.
    static uint16_t Strip(int strip) { return Pack565((40 + 5 * strip) >> 3, 0, 0); }

    void Configure(const std::string& name, int mapWidth, bool horizontalScroll, int speed = 0)
    {
        TPanoramaSettings settings;
        settings.Name = name;
        settings.Used = true;
        settings.HorizontalScroll = horizontalScroll;
        settings.HorizontalAutoScroll = speed != 0;
        settings.HorizontalSpeed = speed;
        settings.MapWidth = mapWidth;
        settings.MapHeight = 15;
        // The settings must go in first, because loading takes the picture's name from them.
        Panorama.ConfigurePanorama(settings);
        Panorama.LoadPanoramaPicture();
    }
};

TEST_F(PanoramaTest, AFixedWidePictureGlidesFromItsLeftToItsRightHalfAcrossTheMap)
{
    WriteStrips("Wide", 640, 240);
    auto map = NewMap(40, 15);
    Enter(1, map, 0, 7);
    Configure("Wide", 40, false);
    EXPECT_EQ(Panorama.OffsetX, 0);
    Map.SetScrollX(320 * 16);
    Panorama.ViewScrolled(drRight, 16);
    // The view scrolled by just one pixel in the call above, yet the offset covers the whole way:
    // for a fixed panorama it follows from the map's scroll position, not from the distance passed
    // in. The map is 640 pixels wide, so at 320 the view stands at its right end, and the picture
    // has 640 - 320 = 320 pixels to spare. Scroll positions count 16 units to a pixel, panorama
    // offsets 32.
    EXPECT_EQ(Panorama.OffsetX, 320 * 32);
    Panorama.DrawPanoramaCell(Board, 0, 0, 0, 0);
    // 320 pixels into the picture is strip 320 / 16 = 20.
    EXPECT_EQ(At(0, 0), Strip(20)) << "the picture's right half";

    WriteStrips("Narrow", 320, 240);
    Configure("Narrow", 40, false);
    EXPECT_EQ(Panorama.OffsetX, 0) << "no wider than the screen: it stays";
}

TEST_F(PanoramaTest, AutoScrollDriftsAndWrapsAtThePicturesWidth)
{
    WriteStrips("Sky", 64, 240);
    Configure("Sky", 20, true, -2);
    for (int i = 0; i < 3; ++i)
        Panorama.AutoScroll();
    EXPECT_EQ(Panorama.OffsetX, 12) << "4/32 pixel a frame";
    for (int i = 0; i < 512; ++i)
        Panorama.AutoScroll();
    // 512 frames of 4 units are 2048, exactly the width of 64 * 32, so the offset of 12 comes
    // round again.
    EXPECT_EQ(Panorama.OffsetX, 12) << "64 pixels on: back where it was";

    // A scrolling panorama moves at half the view's speed: 32 pixels of
    // view are 16 of panorama, one strip.
    Panorama.SetOffsetX(0);
    // Here the distance passed in does count, as the map itself has not been scrolled.
    Panorama.ViewScrolled(drRight, 32 * 16);
    Panorama.DrawPanoramaCell(Board, 0, 0, 0, 0);
    EXPECT_EQ(At(0, 0), Strip(1));
    Panorama.DrawPanoramaCell(Board, 48, 0, 0, 0);
    // Board column 48 plus the offset of 16 gives 64, the picture's width, and so column 0.
    EXPECT_EQ(At(48, 0), Strip(0)) << "64 pixels on, the picture wraps";
}

TEST_F(PanoramaTest, AUsedPanoramaWithoutANameIsAnEmptyPicture)
{
    Configure("", 20, false);
    EXPECT_EQ(Panorama.PictureWidth, 16);
    // Filled with white first, so that a 0 shows the cell was painted black and not left out.
    Board.FillRect(Board.BoundsRect(), 0xFFFFFF);
    Panorama.DrawPanoramaCell(Board, 0, 0, 0, 0);
    EXPECT_EQ(At(0, 0), 0);
}

TEST(TeleportListTest, DestinationsKeepTheirMapIdsBehindTheEscapePoint)
{
    TLcfgTeleport list;
    // Added out of order on purpose: the list sorts them to 3, 5, 9 behind the escape point, whose
    // id is 0. After 5 is removed, 9 is at index 2.
    for (int map : {9, 3, 5})
        list.AddDestination(map, map, 1, false, 0);
    list.AddDestination(3, 7, 8, true, 4);
    EXPECT_EQ(list.EntryForMap(3)->X, 7) << "replaced, not added";
    list.RemoveDestination(5);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.EntryAt(0)->Id(), 0);
    EXPECT_EQ(list.EntryAt(2)->Id(), 9);
    EXPECT_EQ(list.EntryForMap(5), nullptr);
    list.AddDestination(9, 2, 2, false, 0);
    EXPECT_EQ(list.EntryForMap(9)->X, 2);
    list.RemoveDestination(9);
    EXPECT_EQ(list.EntryForMap(9), nullptr);

    // A stored list without the escape point gets it back.
    TLcfgTeleport bare;
    // Clear removes the escape point as well, which leaves entry 4 alone in the stream.
    bare.Clear();
    bare.Add(4).Map = 4;
    TStreamWriter out;
    bare.SaveToStream(out);
    TLcfgTeleport loaded;
    TStreamReader in(out.Bytes());
    loaded.LoadFromStream(in);
    EXPECT_EQ(loaded.EntryAt(0)->Id(), 0);
    EXPECT_EQ(loaded.EntryForMap(4)->Map, 4);
}

class TeleportUseTest : public TEffectsFixture {};

TEST_F(TeleportUseTest, AnEntryInAnAreaLeadsIntoItsMapFacingDown)
{
    TLcfMapTreeItem& area = MapTree.Nodes.Add(4);
    // Node 4 is an area inside map 2, so the entry stored under 4 has to lead to its parent, the
    // map that can be loaded.
    area.NodeType = ntArea;
    area.Parent = 2;
    SaveMap(2, NewMap(20, 15));
    auto first = NewMap(20, 15);
    Enter(1, first, 1, 1);
    // Makes room for switch 3, which the entry turns on when it is used.
    System.SetSwitchCount(10);
    TLcfgTeleport list;
    list.Attach(&Context);
    list.AddDestination(4, 6, 7, true, 3);
    list.UseEntry(*list.EntryForMap(4));
    EXPECT_EQ(Party.MapId, 2);
    EXPECT_EQ(Party.PosX, 6);
    EXPECT_EQ(Party.PosY, 7);
    EXPECT_EQ(Party.Direction, drDown);
    EXPECT_EQ(System.Switch(3), 1);
}

} // namespace
} // namespace tarnwell::testing
