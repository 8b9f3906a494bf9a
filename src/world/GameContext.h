#pragma once

#include <array>

namespace tarnwell {

class TAssetLookup;
class TAssetPictures;
class TAuroraDraw;
class TLcfDataBase;
class TLcfMap;
class TLcfMapTree;
class TLcfgMap;
class TLcfgParty;
class TLcfgShip;
class TLcfgPanorama;
class TLcfgPicture;
class TLcfgScreen;
class TLcfgSystem;
class TLcfgTeleport;
class TMultiInput;
class TRandom;
class TLcfgCommonEvent;
class TLcfgScriptState;
class TLcfMessageWindow;
class TFieldControl;
class TParallelScripts;
class TPartyMembers;
class TPartyQueries;
class THeroNames;

// Vehicle kinds, also the index into TGameContext::Ships plus one.
enum TVehicleKind : int { vkNone = 0, vkBoat = 1, vkShip = 2, vkAirship = 3 };

// The process-wide singletons the map world, the interpreter, the party and
// the battle reach each other through. The main form owns every object and
// fills this once; tests build a small world of their own and point it at
// that. Nothing here is owned.
struct TGameContext {
    TLcfDataBase* DataBase = nullptr;
    TLcfMapTree* MapTree = nullptr;
    // The one map-file object; every map load refills it.
    TLcfMap* MapFile = nullptr;
    TLcfgSystem* System = nullptr;
    TLcfgMap* Map = nullptr;
    TLcfgParty* Party = nullptr;
    // Boat, ship and airship, in that order.
    std::array<TLcfgShip*, 3> Ships{};
    // The field scene, which starts battles and carries out teleports.
    TFieldControl* Field = nullptr;
    TAuroraDraw* Display = nullptr;
    TMultiInput* Input = nullptr;
    TRandom* Random = nullptr;
    const TAssetLookup* Assets = nullptr;
    // How the game loads its pictures (stand-ins with --placeholders); when
    // unset, a picture found through Assets is loaded and a missing one
    // stays blank, as tests and tools want.
    const TAssetPictures* Pictures = nullptr;
    // The screen's effects, the 40 pictures, the map's panorama and the
    // teleport list; null in a world built without them.
    TLcfgScreen* Screen = nullptr;
    TLcfgPicture* PictureList = nullptr;
    TLcfgPanorama* Panorama = nullptr;
    TLcfgTeleport* Teleports = nullptr;
    // The run-time common events (one per database common event).
    TLcfgCommonEvent* CommonEvents = nullptr;
    // The map interpreter's state (characters wait while it runs) and the
    // message window (the party waits while it shows); null while the
    // script layer does not run them.
    const TLcfgScriptState* MapScript = nullptr;
    const TLcfMessageWindow* Message = nullptr;
    // The parts above the world, each null in a world without it, so a
    // test builds any subset of them.
    TParallelScripts* ParallelScripts = nullptr;
    TPartyMembers* Members = nullptr;
    const TPartyQueries* PartyQueries = nullptr;
    const THeroNames* HeroNames = nullptr;
    // Started by the editor's test play: Ctrl walks through walls, F9 opens
    // the debug scene.
    bool TestPlay = false;

    // False while the part that would answer is absent.
    bool MapInterpreterRunning() const;
    bool MessageShowing() const;
    // Some autorun common event would start now.
    bool CommonEventAutorunReady() const;

    TLcfgShip* Ship(int kind) const { return kind >= vkBoat && kind <= vkAirship ? Ships[kind - 1] : nullptr; }
};

} // namespace tarnwell
