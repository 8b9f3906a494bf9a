// Any bytes into the BMP reader, and a palette picture that comes out of it
// on through a sheet onto a board, turned and waved, as a game would use it.

#include "core/Errors.h"
#include "graphics/AuroraBmp.h"
#include "graphics/AuroraBoard.h"
#include "graphics/AuroraSheet.h"

#include <cstddef>
#include <cstdint>

using namespace tarnwell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAuroraBmp bmp;
    try {
        bmp.LoadFromStream({data, size});
    } catch (const EGameError&) {
        return 0;
    }
    if (bmp.PixelFormat() != TPixelFormat::pf8bit || bmp.Empty())
        return 0;
    TAuroraSheet sheet;
    sheet.AutoSize = true;
    sheet.LoadFromBitmap(bmp);
    sheet.Transparent = true;
    sheet.Opacity = size % 300;
    TAuroraBoard board(64, 48);
    const uint8_t seed = data[size - 1];
    board.Draw(seed % 40 - 20, seed % 30 - 15, sheet, {-1, -1, sheet.Width() + 1, sheet.Height() + 1});
    board.StretchDraw({-5, 3, 70, 20}, sheet, sheet.BoundsRect());
    board.DrawRotate(32, 24, sheet, sheet.BoundsRect(), sheet.Width() / 2, sheet.Height() / 2, seed, 0.75);
    board.DrawWave(32, 24, sheet, sheet.BoundsRect(), sheet.Width() / 2, sheet.Height() / 2, 4, 32, seed, 1.5);
    return 0;
}
