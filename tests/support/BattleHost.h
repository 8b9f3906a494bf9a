#pragma once

// What a battle run outside the game needs around it: windows answered from
// the world, and map events that stand still.

#include "data/DataBaseObj.h"
#include "graphics/AuroraDraw.h"
#include "graphics/GR_System.h"
#include "ui/WindowHost.h"
#include "world/LGD_Character.h"
#include "world/LGD_System.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnwell::testing {

class TBattleWindowHost : public TLcfWindowHost {
public:
    // The heroes' battle commands are the kinds given (0 attack, 1 skill,
    // 3 defend, 4 item, 5 escape).
    TBattleWindowHost(TLcfgSystem& system, TAuroraDraw& display, const TLcfDataBase& dataBase,
                      std::vector<int> commandTypes)
        : System(system), Display(display), DataBase(dataBase), CommandTypes(std::move(commandTypes))
    {
    }
    TLcfSystemGraphic& SystemGraphic() override { return System.Graphic(); }
    TAuroraBoard& Screen() override { return Display.Board(); }
    uint32_t RepeatButtons() const override { return 0; }
    void PlayCursorSound() override {}
    int SceneNumber() const override { return System.SceneNumber; }
    int BattleLayout() const override { return DataBase.Battle.Layout; }
    bool SmallBattleWindows() const override { return false; }
    bool TransparentBattleWindows() const override { return false; }
    bool MessageTransparent() const override { return false; }
    std::string Term(TWindowTerm) const override { return {}; }
    int PartyGold() const override { return 0; }
    std::vector<int> BattleCommandTypes() const override { return CommandTypes; }

private:
    TLcfgSystem& System;
    TAuroraDraw& Display;
    const TLcfDataBase& DataBase;
    std::vector<int> CommandTypes;
};

// The map plays no part in a battle.
class TStillEvent : public TLcfgCharacter {
public:
    void UpdateSelfMovement() override {}
};

} // namespace tarnwell::testing
