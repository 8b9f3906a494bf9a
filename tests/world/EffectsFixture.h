#pragma once

// The small world with a screen, pictures and a panorama attached, and
// pictures painted by the tests: flat colours whose board values are known.

#include "WorldFixture.h"

#include "support/PictureFiles.h"

#include "graphics/AuroraBoard.h"
#include "world/LGD_Panorama.h"
#include "world/LGD_Picture.h"
#include "world/LGD_Screen.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarnwell::testing {

class TEffectsFixture : public TWorldFixture {
protected:
    TEffectsFixture() : Board(320, 240)
    {
        Screen.Attach(&Context);
        Pictures.Attach(&Context, &Screen);
        Panorama.Attach(&Context);
    }

    // A picture of W x H in palette index 1 (and index 0 where Holes says),
    // with colour 1 = (R, G, B) and colour 0 = dark blue.
    static TPicture Flat(int width, int height, TPaletteEntry colour)
    {
        TPicture picture;
        picture.SetSize(width, height, TPixelFormat::pf8bit);
        picture.Palette[0] = {0, 0, 64, 0};
        picture.Palette[1] = colour;
        picture.Palette[2] = {255, 0, 0, 0};
        for (int y = 0; y < height; ++y)
            std::fill_n(picture.ScanLine(y), width, 1);
        return picture;
    }

    void WritePicture(const std::string& name, const TPicture& picture) { WritePng(Project, name, picture); }

    uint16_t At(int x, int y) const { return Board.ScanLine(y)[x]; }

    TAuroraBoard Board;
    TLcfgScreen Screen;
    TLcfgPicture Pictures;
    TLcfgPanorama Panorama;
};

} // namespace tarnwell::testing
