#pragma once

#include "script/SceneCommandHandler.h"

#include <cstdint>

namespace tarnwell {

class TFormLcfGameMain;

// The scene commands of event scripts, carried out on the game: they fill
// the scene requests of the scene they open and change the scene number;
// the inn talks through the message window and, when the party stays,
// takes the price and lets the night pass on the field.
class TSceneCommands : public TSceneCommandHandler {
public:
    explicit TSceneCommands(TFormLcfGameMain& game) : Game(game) {}

    bool SceneCommand(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line) override;
    bool ResolveFollowUp(bool messageVisible) override;

private:
    void Shop(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void Inn(TLcfgScriptState& state, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
    void NameEntry(const TLcfEventScriptLine& line);
    void GameOver();
    void ReturnToTitle();

    TFormLcfGameMain& Game;
    // The price of a stay the player chose; 0 while none waits.
    int32_t FInnPrice = 0;
};

} // namespace tarnwell
