#pragma once

// The script layer as the field and the main form see it: the message
// window and pool, the map interpreter working on the saved map interpreter
// state, and the runner of the events' parallel scripts. Made, it tells the
// game context where the message window, the map interpreter's state and
// the parallel runner are, so the world's characters can ask them.

#include "script/LGD_Scripter.h"
#include "script/ParallelRunner.h"
#include "script/ScriptContext.h"
#include "ui/MessagePool.h"
#include "ui/MessageWindow.h"
#include "world/LGD_System.h"
#include "world/WorldMessageHost.h"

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
    // context must name the common events.
    TScriptSystem(TGameContext& game, TLcfWindowHost& windows, TLcfgScriptState& mapState);
    TScriptSystem(const TScriptSystem&) = delete;
    TScriptSystem& operator=(const TScriptSystem&) = delete;

    TScriptContext Context;
    TWorldMessageHost MessageHost;
    TLcfMessagePool Pool;
    TLcfMessageWindow Message;
    TLcfgScripter MapInterpreter;
    TParallelRunner Parallel;

    // --verbose: the commands skipped are listed by ListSkipped.
    void SetVerbose(bool verbose) { Context.Verbose = verbose; }
    // With --verbose, the skipped commands on standard error (at the end of the run).
    void ListSkipped() const;

    // ----- what the field asks of the interpreter and the message window -----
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
