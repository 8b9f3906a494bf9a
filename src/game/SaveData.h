#pragma once

#include "data/SaveFile.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "world/GameContext.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_Map.h"
#include "world/LGD_Panorama.h"
#include "world/LGD_Party.h"
#include "world/LGD_Picture.h"
#include "world/LGD_Screen.h"
#include "world/LGD_ScriptState.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"
#include "world/LGD_Teleport.h"

#include <string>
#include <vector>

namespace tarnwell {

class TLcfFieldScene;
class TLcfMapTree;

// Owner of every run-time state object of the game. It clears them all for
// a new game and writes them to, or reads them from, the numbered save files
// "SaveNN.lsd": a signature, then one top-level chunk per state object. It
// is itself the record of a save file's top level, so the player, the dump
// and make tools and test fixtures share one chunk table; top-level chunks
// of no known object are kept and written back.
class TLcfgSaveData : public TCatalogBaseItem {
public:
    static constexpr int SlotCount = 15;

    // Saves live in the project folder, or, when the player may not write
    // there, in the user's documents folder under the project's name.
    TLcfgSaveData(std::string projectPath, std::string projectFolderName, bool exeReadOnly);

    TLcfgSaveHeader Header;
    TLcfgSystem System;
    TLcfgScreen Screen;
    TLcfgPicture Pictures;
    TLcfgParty Party;
    TLcfgShip Boat{vkBoat};
    TLcfgShip Ship{vkShip};
    TLcfgShip Airship{vkAirship};
    TLcfgTeleport Teleports;
    TLcfgMap Map;
    TLcfgPanorama Panorama;
    TLcfgScriptState Interpreter;
    TLcfgCommonEvent CommonEvents;
    // The heroes and the party's members and belongings.
    TLcfgPlayer Heroes;
    TLcfgPartyInfo PartyInfo;

    // Points the world's state objects at the game they belong to; before
    // clearing or loading them.
    void Attach(TGameContext& context);

    // Every state object to its new-game state.
    void ClearGameState();

    // A new game: every state cleared, the party placed on the map tree's
    // start position through the field scene, which prepares the map.
    void NewGame(TLcfFieldScene& field, const TLcfMapTree& mapTree);

    // The file of a slot ("Save03.lsd"), its folder created if need be.
    std::string SavePath(int slot) const;
    // The file a slot is read from: its save path, or, for a project that is
    // not ours to write, the project's own file when only that one exists.
    std::string ReadPath(int slot) const;
    // False when the slot has no file; a damaged file raises its error.
    bool LoadSlot(int slot);
    // Reads only the header; false when the file is missing or damaged. The
    // game state is not touched.
    bool LoadSlotHeader(int slot);
    // Writes the slot through a temporary file, so a failure keeps the old save.
    void SaveSlot(int slot);

    // A save file's bytes into the state objects (cleared first), and the
    // state objects as a save file. Errors name no file.
    void LoadFromBytes(const TBytes& bytes);
    TBytes SaveToBytes() const;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // True while LoadSlotHeader reads.
    bool HeaderOnly = false;

private:
    // A top-level chunk: a record, or (common events) a list.
    struct TStateChunk {
        uint32_t Id;
        TCatalogBaseItem* Record;
        TCatalog* List;
    };
    // The top-level chunks in file order.
    std::vector<TStateChunk> StateObjects();
    void ReadHeader(const TBytes& bytes);
    // The leader and the faces of the party's members.
    void FillHeader();

    std::string FProjectPath;
    std::string FProjectFolderName;
    bool FExeReadOnly;
};

} // namespace tarnwell
