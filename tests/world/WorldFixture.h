#pragma once

// A small world for the map tests: a project folder with maps written by
// the tests, a database with one chipset and a few terrains, the map tree,
// and the run-time objects joined through a game context. Events are a
// bare map character that runs forced routes and records its starts.

#include "graphics/AuroraPng.h"
#include "world/PartyMembers.h"

#include "support/RecordingSound.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace tarnwell::testing {

class TTestEvent : public TLcfgCharacter {
public:
    void UpdateSelfMovement() override { RunRoute(Route, RouteIndex, true); }
    // Stands where the map file puts it.
    void Clear() override
    {
        TLcfgCharacter::Clear();
        if (Context && Context->MapFile)
            if (const TLcfEventItem* event = Context->MapFile->Events.Find(Id())) {
                MapId = Context->MapFile->Id();
                PosX = event->X;
                PosY = event->Y;
            }
    }
    bool HasPage() const override { return true; }
    int Trigger() const override { return TriggerValue; }
    void Start() override { Started = true; }
    bool StartRequested() const override { return Started; }

    int TriggerValue = trNone;
    bool Started = false;
};

// Party members that every terrain damage hurts; they record what the party
// sprite asked of them.
class TTestMembers : public TPartyMembers {
public:
    int Size() const override { return Count; }
    TMemberSprite FirstMemberSprite() const override { return Sprite; }
    void Stepped() override {}
    int ApplyTerrainDamage(int damage) override
    {
        DamageTaken += damage;
        return damage > 0 ? Count : 0;
    }
    bool AllDead() const override { return false; }
    void Recover() override {}

    int Count = 1;
    TMemberSprite Sprite;
    int DamageTaken = 0;
};

// Lower tiles of the test chipset (plain tiles 5000 + k) and upper tiles.
enum TTestTile : int {
    ttFloor = 5000,      // open on every side, terrain 1
    ttWall = 5001,       // closed, terrain 1
    ttWater = 5002,      // closed to walkers, boats and ships sail, terrain 2
    ttDamage = 5003,     // open, terrain 3 hurts
    ttUpperNone = 10000, // star, open
    ttCounter = 10001,   // counter, closed
    ttStar = 10002,      // star, open
    ttRock = 10003,      // closed, no star
};

class TWorldFixture : public ::testing::Test, protected TTestProjectFolder, protected TTestWorld {
protected:
    TWorldFixture()
        : TTestWorld(
              Project.Path(), [] { return std::unique_ptr<TCatalogItem>(std::make_unique<TTestEvent>()); }, 7)
    {
        Context.Members = &Members;
        System.AttachPlayback(&Sound, &Assets, {});
        BuildDataBase();
        BuildMapTree();
    }

    void BuildDataBase()
    {
        TLcfChipSetItem& chips = DataBase.ChipSets.Add(1);
        auto lower = [&](int tile, uint8_t passage, uint16_t terrain) {
            chips.LowerPassage[tile - 5000 + 18] = passage;
            chips.Terrain[tile - 5000 + 18] = terrain;
        };
        lower(ttFloor, pbSides, 1);
        lower(ttWall, 0, 1);
        lower(ttWater, 0, 2);
        lower(ttDamage, pbSides, 3);
        chips.UpperPassage[0] = pbStar | pbSides;
        chips.UpperPassage[1] = pbCounter;
        chips.UpperPassage[2] = pbStar | pbSides;
        chips.UpperPassage[3] = 0;
        for (int id = 1; id <= 3; ++id) {
            TLcfGroundItem& ground = DataBase.Grounds.Add(id);
            ground.EncounterRate = 100;
            ground.AirshipPassable = true;
            ground.AirshipLanding = id != 2;
            ground.BoatPassable = ground.ShipPassable = id == 2;
            ground.StepSound.Name = NoSoundName;
        }
        DataBase.Grounds.Find(3)->Damage = 5;
    }

    void BuildMapTree()
    {
        MapTree.Nodes.Add(0).NodeType = ntRoot;
        for (int id = 1; id <= 3; ++id) {
            TLcfMapTreeItem& node = MapTree.Nodes.Add(id);
            node.NodeType = ntMap;
            node.Parent = 0;
        }
    }

    // Writes map Id filled with floor; returns it for more changes before
    // SaveMap.
    static void AddEvent(std::unique_ptr<TLcfMap>& map, int id, int x, int y) { AddEvent(*map, id, x, y); }
    static void AddEvent(TLcfMap& map, int id, int x, int y)
    {
        TLcfEventItem& event = map.Events.Add(id);
        event.X = x;
        event.Y = y;
    }

    static std::unique_ptr<TLcfMap> NewMap(int width, int height, uint8_t scrollType = stNone)
    {
        auto made = std::make_unique<TLcfMap>();
        TLcfMap& map = *made;
        map.Width = width;
        map.Height = height;
        map.Lower.Resize(width, height);
        map.Upper.Resize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                map.Lower.SetTile(x, y, ttFloor);
        map.SetScrollType(scrollType);
        return made;
    }

    void SaveMap(int id, const std::unique_ptr<TLcfMap>& map) { SaveMap(id, *map); }
    void Enter(int id, const std::unique_ptr<TLcfMap>& map, int x, int y) { Enter(id, *map, x, y); }
    void SaveMap(int id, const TLcfMap& map)
    {
        const TBytes bytes = map.SaveToBytes();
        Project.Write(MapFileName(id), std::string(bytes.begin(), bytes.end()));
    }

    // Puts a map with events at the given cells into play with the party at (X, Y).
    void Enter(int id, const TLcfMap& map, int x, int y)
    {
        SaveMap(id, map);
        Party.MapId = 0; // always a new arrival, so the map is loaded again
        Party.SetPosition(id, x, y);
    }

    TTestEvent& Event(int index) { return static_cast<TTestEvent&>(*Map.Events().CharacterAt(index)); }

    static TLcfMoveRoute RouteOf(std::initializer_list<int> codes, bool repeat = false, bool skip = false)
    {
        TLcfMoveRoute route;
        for (int code : codes) {
            TLcfMoveRouteItem item;
            item.Code = code;
            route.Commands.push_back(item);
        }
        route.Repeat = repeat;
        route.SkipImpossible = skip;
        return route;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    TTestMembers Members;
    TRecordingSound Sound;
};

} // namespace tarnwell::testing
