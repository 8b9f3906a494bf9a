#pragma once

// The commands that hand the game to another scene: shop, inn, name entry,
// the save screen, the main menu, game over and the return to the title.
// Those scenes live above the interpreter, so it hands them these lines
// through this one interface.

namespace tarnwell {

struct TLcfEventScriptLine;
class TLcfgScriptData;
class TLcfgScriptState;

class TSceneCommandHandler {
public:
    virtual ~TSceneCommandHandler() = default;

    // Carries out the line; false for a code that is not a scene command.
    // `state` and `frame` are the interpreter's (waits, branch results).
    virtual bool SceneCommand(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line) = 0;
    // What a command leaves to do once its message has closed (the inn's
    // night); false while it still waits. Called before every command.
    virtual bool ResolveFollowUp(bool messageVisible) = 0;
};

} // namespace tarnwell
