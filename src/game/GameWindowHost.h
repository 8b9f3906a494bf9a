#pragma once

#include "ui/WindowHost.h"

namespace tarnwell {

class TFormLcfGameMain;

// What windows read from the running game, answered from the main form's
// singletons: the system state's graphic, sounds and scene, the screen
// board, the input, and the database's terms and battle settings.
class TGameWindowHost : public TLcfWindowHost {
public:
    explicit TGameWindowHost(TFormLcfGameMain& game) : Game(game) {}

    TLcfSystemGraphic& SystemGraphic() override;
    TAuroraBoard& Screen() override;
    uint32_t RepeatButtons() const override;
    void PlayCursorSound() override;
    int SceneNumber() const override;
    int BattleLayout() const override;
    bool SmallBattleWindows() const override;
    bool TransparentBattleWindows() const override;
    bool MessageTransparent() const override;
    std::string Term(TWindowTerm term) const override;
    int PartyGold() const override;
    std::vector<int> BattleCommandTypes() const override;

private:
    TFormLcfGameMain& Game;
};

} // namespace tarnwell
