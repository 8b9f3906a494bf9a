/*
 * Builds a JSON snapshot of the scripts in progress and of the message window. ScriptDump visits
 * the map interpreter, then the map's events, then the common events, and passes the state of each
 * running one to InterpreterDump; idle ones leave no entry. MessageDump adds the window's side.
 * The game is read through const references.
 */
#include "script/ScriptDump.h"

#include "platform/TextEncoding.h"
#include "ui/MessageWindow.h"
#include "world/GameContext.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tarnwell {

namespace {

// Frames are listed in the order of the stack. Key input and key press waits are merged into one
// flag.
nlohmann::json InterpreterDump(const std::string& owner, const TLcfgScriptState& state)
{
    nlohmann::json frames = nlohmann::json::array();
    for (const TLcfgScriptData& frame : state.Stack) {
        const auto& lines = frame.Script.Lines;
        // A position can lie outside the lines, for example 5 in a script of five lines, so it is
        // checked before indexing and the code is given as 0.
        const bool inside = frame.Position >= 0 && frame.Position < static_cast<int32_t>(lines.size());
        frames.push_back({{"eventId", frame.EventId},
                          {"position", frame.Position},
                          {"code", inside ? lines[static_cast<size_t>(frame.Position)].Code : 0}});
    }
    return {{"owner", owner},
            {"frames", std::move(frames)},
            {"waitFrames", state.WaitFrames},
            {"waitMessage", state.WaitMessage},
            {"waitKeyInput", state.WaitKeyInput || state.WaitKeyPress}};
}

nlohmann::json MessageDump(const TLcfMessageWindow& window, const platform::TTextEncoding& encoding)
{
    nlohmann::json lines = nlohmann::json::array();
    for (const std::string& line : window.TypedLines())
        lines.push_back(encoding.ToUtf8(line));
    nlohmann::json message = {{"open", window.IsOpen()}, {"lines", std::move(lines)}};
    // "choice" and "number" are present only while they apply, so a reader has to test for the
    // keys.
    if (window.ChoiceCount() > 0 && window.Selectable())
        message["choice"] = window.Index();
    if (window.InNumberInput())
        message["number"] = window.NumberValue();
    return message;
}

} // namespace

nlohmann::json ScriptDump(const TGameContext& game, const TLcfgScriptState& mapInterpreter,
                          const TLcfMessageWindow& window, const platform::TTextEncoding& encoding)
{
    nlohmann::json interpreters = nlohmann::json::array();
    if (mapInterpreter.IsRunning())
        interpreters.push_back(InterpreterDump("map", mapInterpreter));
    if (game.Map)
        for (size_t i = 0; i < game.Map->Events().Count(); ++i) {
            // The loop counts by index, but the event is looked up by its id; an id without a
            // match is skipped.
            const auto* event = FindEvent(game.Map->Events(), game.Map->Events().Items(i)->Id());
            if (event && event->Interpreter.IsRunning())
                interpreters.push_back(InterpreterDump("event " + std::to_string(event->Id()), event->Interpreter));
        }
    if (game.CommonEvents)
        for (const TLcfgCommonEventItem& common : *game.CommonEvents)
            if (common.Interpreter.IsRunning())
                interpreters.push_back(InterpreterDump("common " + std::to_string(common.Id()), common.Interpreter));
    return {{"interpreters", std::move(interpreters)}, {"message", MessageDump(window, encoding)}};
}

} // namespace tarnwell
