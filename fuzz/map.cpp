// Feeds arbitrary bytes to the map reader (layers, events, pages, scripts,
// move routes): it must load or raise, and what it writes must read back.

#include "data/LD_Map.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tarnwell;
    TLcfMap map;
    try {
        map.LoadFromBytes(TBytes(data, data + size));
    } catch (const EGameError&) {
        return 0;
    }
    // What is written must read back. A few fields read back as another
    // value than they were written with (a hero condition of 0 becomes 1,
    // as files rely on), so the form is only settled after one more pass.
    TLcfMap again;
    again.LoadFromBytes(map.SaveToBytes());
    const TBytes settled = again.SaveToBytes();
    TLcfMap last;
    last.LoadFromBytes(settled);
    if (last.SaveToBytes() != settled)
        std::abort();
    // Reading tiles anywhere, wrapped or not, stays inside the layers.
    for (uint8_t scroll = 0; scroll < 4; ++scroll) {
        map.SetScrollType(scroll);
        for (int y : {-100000, -1, 0, map.Height - 1, map.Height, 7777777})
            for (int x : {-100000, -1, 0, map.Width - 1, map.Width, 7777777}) {
                volatile int tile = map.Lower.GetTile(x, y) + map.Upper.GetTile(x, y);
                (void)tile;
            }
    }
    return 0;
}
