#pragma once

// The objects a small game world is made of, owned together and joined
// through one game context, for the tests and benchmarks that play on a map
// without the whole game around it.

#include "core/AssetLookup.h"
#include "core/Random.h"
#include "data/Catalog.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "world/GameContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"

#include "support/TempFolder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarnwell::testing {

// A fresh project folder. Listed as a base before the world, so the folder
// exists before the world's asset lookup is pointed into it.
struct TTestProjectFolder {
    TTestProjectFolder() = default;
    TTestProjectFolder(const TTestProjectFolder&) = delete;
    TTestProjectFolder& operator=(const TTestProjectFolder&) = delete;

    TTempFolder Project;
};

// What a game reads: the project's data, the map file in play, the asset
// lookup and the random numbers. The state objects are attached to the
// context by whoever owns them.
struct TTestGameData {
    TTestGameData(const std::string& project, uint64_t seed) : Assets(project, ""), Random(seed)
    {
        Context.DataBase = &DataBase;
        Context.MapTree = &MapTree;
        Context.MapFile = &MapFile;
        Context.Random = &Random;
        Context.Assets = &Assets;
    }
    TTestGameData(const TTestGameData&) = delete;
    TTestGameData& operator=(const TTestGameData&) = delete;

    // The database and the map tree read from the project folder.
    void LoadProject()
    {
        DataBase.LoadDataBase(Assets.ProjectPath());
        MapTree.LoadMapTree(Assets.ProjectPath());
    }

    TAssetLookup Assets;
    TLcfDataBase DataBase;
    TLcfMapTree MapTree;
    TLcfMap MapFile;
    TRandom Random;
    TGameContext Context;
};

// The game data with the world's state objects: the system state, the map
// with its events made by `eventFactory`, the party and the three vehicles,
// all attached to the context.
struct TTestWorld : TTestGameData {
    TTestWorld(const std::string& project, TCatalog::TItemFactory eventFactory, uint64_t seed)
        : TTestGameData(project, seed), Map(std::move(eventFactory))
    {
        TGameContext& context = Context;
        context.System = &System;
        context.Map = &Map;
        context.Party = &Party;
        context.Ships = {Boat.get(), ShipVessel.get(), Airship.get()};
        Map.Attach(&context);
        Party.Attach(&context);
        for (TLcfgShip* ship : context.Ships)
            ship->Attach(&context);
    }

    // The project's data read, and the system state told about the
    // database's system settings.
    void LoadProject()
    {
        TTestGameData::LoadProject();
        System.SetDataBaseSystem(&DataBase.System);
    }

    // One field frame for the characters: every one marked unprocessed, then
    // each updated, as the field scene does before drawing.
    void Frame()
    {
        for (int i = 0; i < Map.CharacterCount(); ++i)
            Map.CharacterAt(i)->Processed = false;
        for (int i = 0; i < Map.CharacterCount(); ++i)
            Map.CharacterAt(i)->Update();
        ++System.FrameCount;
    }

    TLcfgSystem System;
    TLcfgMap Map;
    TLcfgParty Party;
    std::unique_ptr<TLcfgShip> Boat = std::make_unique<TLcfgShip>(vkBoat);
    std::unique_ptr<TLcfgShip> ShipVessel = std::make_unique<TLcfgShip>(vkShip);
    std::unique_ptr<TLcfgShip> Airship = std::make_unique<TLcfgShip>(vkAirship);
};

} // namespace tarnwell::testing
