// Any bytes given as a database file: loading either succeeds or raises the
// program's error, never crashes, hangs or allocates beyond the input. What
// loads must write back stably, and survive the JSON form unchanged.

#include "data/CatalogJson.h"
#include "data/DataBaseObj.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace tarnwell;

TBytes Reloaded(const TBytes& bytes)
{
    TLcfDataBase database;
    TStreamReader stream(bytes);
    database.LoadFromStream(stream);
    return database.ToBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One database for all inputs, as the player keeps one for its whole run.
    static TLcfDataBase database;
    try {
        TStreamReader stream(data, size);
        database.LoadFromStream(stream);
    } catch (const EGameError&) {
        return 0;
    }
    const TBytes written = database.ToBytes();
    if (Reloaded(written) != written)
        std::abort();

    TLcfDataBase fromJson;
    RecordFromJson(fromJson, TJson::parse(RecordToJson(database).dump()));
    if (fromJson.ToBytes() != written)
        std::abort();
    return 0;
}
