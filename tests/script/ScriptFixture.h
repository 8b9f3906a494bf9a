#pragma once

// A small running game for the interpreter tests: the system state, a
// database, one map file with run-time events, the party, a headless input
// driven key by key, the message window and pool, and the map interpreter,
// all joined through one game context. Scripts are built in memory.

#include "data/LD_Event.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "platform/KeyCodes.h"
#include "script/LGD_Scripter.h"
#include "script/ParallelRunner.h"
#include "ui/MessagePool.h"
#include "ui/MessageWindow.h"
#include "ui/WindowTestHost.h"
#include "world/HeroNames.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_Event.h"
#include "world/PartyQueries.h"
#include "world/WorldMessageHost.h"

#include "support/TestWorld.h"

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

// Party answers from plain fields; heroes have no level, hit points, skills,
// equipment or conditions.
class TTestServices : public TPartyQueries, public THeroNames {
public:
    int Money() const override { return Gold; }
    bool OwnsItem(int item) const override { return Items.count(item) > 0; }
    bool HeroInParty(int hero) const override { return Heroes.count(hero) > 0; }
    int TimerSeconds(int timer) const override { return timer == 1 ? Timer1 : Timer2; }
    int HeroLevel(int) const override { return 0; }
    int HeroHp(int) const override { return 0; }
    bool HeroKnowsSkill(int, int) const override { return false; }
    bool HeroWears(int, int) const override { return false; }
    bool HeroHasCondition(int, int) const override { return false; }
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

class TScriptFixture : public ::testing::Test, protected TTestProjectFolder, protected TTestWorld {
protected:
    TScriptFixture()
        : TTestWorld(Project.Path(), &CreateEventItem, 7), Input(Display), MessageHost(Game), Window(Host, MessageHost),
          Parallel(Scripts), Interpreter(Scripts, MapState)
    {
        Display.SetHeadless(true);
        // The scripts run on a map outside any map tree: no settings are
        // inherited from parent maps and no vehicle is placed at a start.
        Game.MapTree = nullptr;
        Game.Input = &Input;
        Game.PartyQueries = &Services;
        Game.HeroNames = &Services;
        Game.ParallelScripts = &Parallel;
        Game.CommonEvents = &CommonEvents;
        Scripts.Game = &Game;
        Scripts.Message = &Window;
        Scripts.Pool = &Pool;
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
    TLcfgEventItem& AddEvent(int id, const TLcfEventScriptList& script, int trigger = trActionKey, int x = 0, int y = 0)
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
    void Run(const TLcfEventScriptList& script, int eventId = 0) { MapState.PushFrame(eventId, script); }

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

    TAuroraDraw Display;
    TMultiInput Input;
    TWindowTestHost Host;
    // The world's context under the name the interpreter tests know it by.
    TGameContext& Game = Context;
    TWorldMessageHost MessageHost;
    TLcfMessageWindow Window;
    TLcfMessagePool Pool;
    TLcfgCommonEvent CommonEvents;
    TScriptContext Scripts;
    TTestServices Services;
    TParallelRunner Parallel;
    TLcfgScriptState MapState;
    TLcfgScripter Interpreter;
    std::vector<int> PendingKeys;
};

} // namespace tarnwell::testing
