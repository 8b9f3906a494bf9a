// Feeds arbitrary bytes to the save file reader: it must load or raise, and
// what it loads must write back and read again to the same file.

#include "data/SaveFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tarnwell;
    TLcfSaveFile save;
    try {
        save.LoadFromBytes(TBytes(data, data + size));
    } catch (const EGameError&) {
        return 0;
    }
    // What is written must read back. A few fields read back as another
    // value than they were written with (a hero condition of 0 becomes 1,
    // as files rely on), so the form is only settled after one more pass.
    TLcfSaveFile again;
    again.LoadFromBytes(save.SaveToBytes());
    const TBytes settled = again.SaveToBytes();
    TLcfSaveFile last;
    last.LoadFromBytes(settled);
    if (last.SaveToBytes() != settled)
        std::abort();
    return 0;
}
