// Feeds arbitrary bytes to the map tree reader: it must load or raise, and
// what it loads must write back and read again to the same tree.

#include "data/LD_MapTree.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tarnwell;
    TLcfMapTree tree;
    try {
        tree.LoadFromBytes(TBytes(data, data + size));
    } catch (const EGameError&) {
        return 0;
    }
    // What is written must read back. A few fields read back as another
    // value than they were written with (a hero condition of 0 becomes 1,
    // as files rely on), so the form is only settled after one more pass.
    TLcfMapTree again;
    again.LoadFromBytes(tree.SaveToBytes());
    const TBytes settled = again.SaveToBytes();
    TLcfMapTree last;
    last.LoadFromBytes(settled);
    if (last.SaveToBytes() != settled)
        std::abort();
    return 0;
}
