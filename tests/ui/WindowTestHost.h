/*
 * Answers what windows ask of the game from public fields that a test sets directly, and counts
 * the cursor sounds they request. The fixture base supplies the system graphic, and the board here
 * is the screen they draw on.
 */
#pragma once

#include "graphics/GR_SystemFixture.h"
#include "ui/WindowHost.h"
#include "world/LGD_System.h"

namespace tarnwell::testing {

// Logical buttons as the input reports them in its Repeat bits.
inline constexpr uint32_t RepeatDown = 1u << 0;
inline constexpr uint32_t RepeatLeft = 1u << 1;
inline constexpr uint32_t RepeatRight = 1u << 2;
inline constexpr uint32_t RepeatUp = 1u << 3;

// A running game reduced to what windows ask of it.
class TWindowTestHost : public TLcfWindowHost, public TSystemGraphicFixture {
public:
    TWindowTestHost() : Board(320, 240) {}

    TLcfSystemGraphic& SystemGraphic() override { return *Graphic; }
    TAuroraBoard& Screen() override { return Board; }
    // The value stays until the test changes it, so a button left set is reported again at the
    // next update.
    uint32_t RepeatButtons() const override { return Repeat; }
    void PlayCursorSound() override { ++CursorSounds; }
    int SceneNumber() const override { return Scene; }
    int BattleLayout() const override { return Layout; }
    bool SmallBattleWindows() const override { return Small; }
    bool TransparentBattleWindows() const override { return TransparentWindows; }
    bool MessageTransparent() const override { return false; }
    std::string Term(TWindowTerm term) const override
    {
        // Fixed short terms let a test work out where the text must appear.
        switch (term) {
        case TWindowTerm::Currency: return "Gold";
        case TWindowTerm::Level: return "L";
        case TWindowTerm::Hp: return "H";
        case TWindowTerm::Sp: return "S";
        }
        // Reached only by a value outside the cases above.
        return {};
    }
    int PartyGold() const override { return Gold; }
    std::vector<int> BattleCommandTypes() const override { return CommandTypes; }

    TAuroraBoard Board;
    uint32_t Repeat = 0;
    int CursorSounds = 0;
    // Tests of battle behaviour have to set the battle scene themselves.
    int Scene = snMenu;
    int Layout = 0;
    bool Small = false;
    bool TransparentWindows = false;
    int Gold = 0;
    std::vector<int> CommandTypes;
};

} // namespace tarnwell::testing
