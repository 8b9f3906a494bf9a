#pragma once

// A small running game for the interpreter tests: the system state, a
// database, one map file with run-time events, the party, a headless input
// driven key by key, the message window and pool, and the map interpreter,
// all joined through one game context. Scripts are built in memory.

#include "core/AssetLookup.h"
#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "data/LD_Event.h"
#include "data/LD_Map.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "platform/KeyCodes.h"
#include "script/LGD_Scripter.h"
#include "script/ScriptServices.h"
#include "ui/MessagePool.h"
#include "ui/MessageWindow.h"
#include "ui/WindowTestHost.h"
#include "world/FieldHooks.h"
#include "world/GameContext.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"

#include "core/TempFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tarnwell::testing {

inline TLcfEventScriptLine Line(int32_t code, int32_t indent = 0, std::vector<int32_t> params = {},
                                std::string text = {})
{
    TLcfEventScriptLine line;
    line.Code = code;
    line.Indent = indent;
    line.Params = std::move(params);
    line.Text = std::move(text);
    return line;
}

// The lines given, then the end line.
inline TLcfEventScriptList Script(std::initializer_list<TLcfEventScriptLine> lines)
{
    TLcfEventScriptList script;
    script.Lines.assign(lines.begin(), lines.end());
    script.Lines.push_back(Line(0));
    return script;
}

// Party answers from plain fields.
class TTestServices : public TScriptEventServices {
public:
    using TScriptEventServices::TScriptEventServices;

    int Money() const override { return Gold; }
    bool OwnsItem(int item) const override { return Items.count(item) > 0; }
    bool HeroInParty(int hero) const override { return Heroes.count(hero) > 0; }
    int TimerSeconds(int timer) const override { return timer == 1 ? Timer1 : Timer2; }
    std::string HeroName(int hero) const override
    {
        const auto at = Names.find(hero);
        return at == Names.end() ? std::string() : at->second;
    }

    int Gold = 0;
    std::set<int> Items;
    std::set<int> Heroes;
    int Timer1 = 0;
    int Timer2 = 0;
    std::map<int, std::string> Names;
};

class TScriptFixture : public ::testing::Test {
protected:
    TScriptFixture()
        : Assets(Project.Path(), ""), Map(&CreateEventItem), Input(Display),
          Window(Host, Game), Services(Scripts), Interpreter(Scripts, MapState)
    {
        Display.SetHeadless(true);
        Boat = std::make_unique<TLcfgShip>(vkBoat);
        ShipVessel = std::make_unique<TLcfgShip>(vkShip);
        Airship = std::make_unique<TLcfgShip>(vkAirship);
        Game.DataBase = &DataBase;
        Game.MapFile = &MapFile;
        Game.System = &System;
        Game.Map = &Map;
        Game.Party = &Party;
        Game.Ships = {Boat.get(), ShipVessel.get(), Airship.get()};
        Game.Input = &Input;
        Game.Random = &Random;
        Game.Assets = &Assets;
        Game.Hooks = &Hooks;
        Game.EventServices = &Services;
        Game.CommonEvents = &CommonEvents;
        Scripts.Game = &Game;
        Scripts.Message = &Window;
        Scripts.Pool = &Pool;
        Map.Attach(&Game);
        Party.Attach(&Game);
        for (TLcfgShip* ship : Game.Ships)
            ship->Attach(&Game);
        CommonEvents.Attach(&Game);
        Host.Scene = snField;
        MapFile.SetId(1);
        MapFile.Width = 20;
        MapFile.Height = 15;
        Party.MapId = 1;
        Party.PosX = 10;
        Party.PosY = 7;
    }

    TLcfgCharacterList& Events() { return Map.Events(); }

    // A map-file event with one page running the script; added to play.
    TLcfgEventItem& AddEvent(int id, const TLcfEventScriptList& script, int trigger = trActionKey, int x = 0,
                             int y = 0)
    {
        TLcfEventItem& event = MapFile.Events.Add(id);
        event.X = x;
        event.Y = y;
        TLcfEventPageItem& page = *event.Pages.Items(0);
        page.Script = script;
        page.Trigger = static_cast<uint8_t>(trigger);
        return static_cast<TLcfgEventItem&>(Events().AddCharacter(id));
    }

    TLcfCommonEventItem& AddCommonEvent(int id, const TLcfEventScriptList& script, int trigger)
    {
        TLcfCommonEventItem& common = DataBase.CommonEvents.Add(id);
        common.Script = script;
        common.Trigger = static_cast<uint8_t>(trigger);
        CommonEvents.Rebuild();
        return common;
    }

    // Runs a script in the map interpreter as a started common event would.
    void Run(const TLcfEventScriptList& script, int eventId = 0)
    {
        MapState.PushFrame(eventId, script);
    }

    // Keys go down before the frame's input update and up after it, so
    // each call is one press.
    void Press(std::initializer_list<int> keys) { PendingKeys.insert(PendingKeys.end(), keys); }

    // One field frame, in the field's order: input, parallel common events,
    // events, the message window, the map interpreter.
    void Frame()
    {
        for (int key : PendingKeys)
            Display.InputState().SetKey(key, true);
        Input.Update();
        Host.Repeat = Input.Repeat();
        for (int key : PendingKeys)
            Display.InputState().SetKey(key, false);
        PendingKeys.clear();
        for (TLcfgCommonEventItem& common : CommonEvents)
            common.RunParallel();
        for (size_t i = 0; i < Events().Count(); ++i)
            EventAt(Events(), i).Processed = false;
        for (size_t i = 0; i < Events().Count(); ++i)
            EventAt(Events(), i).Update();
        Window.Update();
        Interpreter.RunMap();
        ++System.FrameCount;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // Frames until the window has typed everything (at most a limit).
    void TypeAll(int limit = 600)
    {
        for (int i = 0; i < limit && !(Window.IsActive() && Window.TypingDone() && Window.Wait() == 0); ++i)
            Frame();
    }

    // Types the message out and dismisses it with the decision key.
    void Dismiss()
    {
        TypeAll();
        Press({platform::vk::Return});
        Frame();
    }

    TTempFolder Project;
    TAssetLookup Assets;
    TLcfDataBase DataBase;
    TLcfMap MapFile;
    TLcfgSystem System;
    TRandom Random{7};
    TFieldHooks Hooks;
    TLcfgMap Map;
    TLcfgParty Party;
    std::unique_ptr<TLcfgShip> Boat, ShipVessel, Airship;
    TAuroraDraw Display;
    TMultiInput Input;
    TWindowTestHost Host;
    TGameContext Game;
    TLcfMessageWindow Window;
    TLcfMessagePool Pool;
    TLcfgCommonEvent CommonEvents;
    TScriptContext Scripts;
    TTestServices Services;
    TLcfgScriptState MapState;
    TLcfgScripter Interpreter;
    std::vector<int> PendingKeys;
};

} // namespace tarnwell::testing
