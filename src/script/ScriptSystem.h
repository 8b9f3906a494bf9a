#pragma once

// The script layer as the field and the main form see it: the message
// window and pool, the map interpreter working on the saved map interpreter
// state, and the services that run the events' parallel scripts. The
// game's field hooks forward their interpreter and message operations here;
// the party layer derives its event services from Services' class.

#include "script/LGD_Scripter.h"
#include "script/ScriptContext.h"
#include "ui/MessagePool.h"
#include "ui/MessageWindow.h"
#include "world/LGD_System.h"

#include <nlohmann/json_fwd.hpp>

namespace tarnwell {

class TLcfWindowHost;
struct TGameContext;

namespace platform {
class TTextEncoding;
}

class TScriptSystem {
public:
    // The map interpreter's state belongs to the save data; the game
    // context must name the common events and the event services.
    TScriptSystem(TGameContext& game, TLcfWindowHost& windows, TLcfgScriptState& mapState);

    TScriptContext Context;
    TLcfMessagePool Pool;
    TLcfMessageWindow Message;
    TLcfgScripter MapInterpreter;

    // --verbose: the commands skipped are listed by ListSkipped.
    void SetVerbose(bool verbose) { Context.Verbose = verbose; }
    // With --verbose, the skipped commands on standard error (at the end of the run).
    void ListSkipped() const;

    // ----- the field hooks' interpreter and message operations -----
    bool InterpreterRunning() const { return MapInterpreter.IsRunning(); }
    void RunParallelCommonEvents();
    bool CommonEventAutorunReady() const;
    void RunMapInterpreter() { MapInterpreter.RunMap(); }
    bool MessageShowing() const { return Message.IsOpen(); }
    bool MessageAtTop() const { return Message.IsOpen() && Message.MessagePosition() == mpTop; }
    bool MessageClosing() const { return Message.ClosingState() > 0; }
    int MessageClosingFrame() const { return Message.ClosingState(); }
    void ClearMessageKeepOpen() { Message.ClearKeepOpen(); }
    void UpdateMessageWindow() { Message.Update(); }
    void DrawMessageWindow() { Message.Draw(); }
    void CloseMessageWindow() { Message.Close(); }

    // The interpreters and the message window for the state dump.
    nlohmann::json Dump(const platform::TTextEncoding& encoding) const;

private:
    TGameContext& Game;
};

} // namespace tarnwell
