// Feeds arbitrary bytes to the game as a save file: every state object reads
// its chunk back into a small running world. A damaged save must raise the
// program's error, never crash or hang the game.

#include "core/AssetLookup.h"
#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/StreamUtils.h"
#include "game/SaveData.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace tarnwell;

// A project with one empty map, and the game objects a save is read into.
struct TWorld {
    TWorld()
        : Folder(std::filesystem::temp_directory_path() / ("tarnwell-fuzz-save-" + std::to_string(getpid()))),
          Project((std::filesystem::create_directories(Folder), Folder.string() + "/")), Assets(Project, ""),
          Save(Project, "fuzz", false)
    {
        WriteFileBytes(Project + MapFileName(1), TLcfMap().SaveToBytes());
        Context.DataBase = &DataBase;
        Context.MapTree = &MapTree;
        Context.MapFile = &MapFile;
        Context.Random = &Random;
        Context.Assets = &Assets;
        Save.Attach(Context);
        Save.System.SetDataBaseSystem(&DataBase.System);
    }

    std::filesystem::path Folder;
    std::string Project;
    TLcfDataBase DataBase;
    TLcfMapTree MapTree;
    TLcfMap MapFile;
    TAssetLookup Assets;
    TRandom Random;
    TGameContext Context;
    TLcfgSaveData Save;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TWorld world;
    WriteFileBytes(world.Save.SavePath(1), TBytes(data, data + size));
    world.Save.LoadSlotHeader(1);
    try {
        world.Save.LoadSlot(1);
    } catch (const EGameError&) {
        // A damaged save is reported; the game state may be half read.
    }
    return 0;
}
