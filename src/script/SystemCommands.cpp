// The commands that change the system's settings: the vehicles' looks, the
// system music, sounds, graphic and transitions, and the permissions.

#include "script/EventCode.h"
#include "script/LGD_Scripter.h"
#include "world/GameContext.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"

namespace tarnwell {

namespace {

// The music slots events may change, in their parameter's order; the title
// music is not among them.
constexpr TSystemMusic kEventMusicSlots[] = {smBattle, smVictory, smInn, smBoat, smShip, smAirship, smGameOver};

} // namespace

// Returns nothing, so the caller cannot tell whether a line had an effect: other codes and slot
// numbers out of range leave the settings as they were.
void TLcfgBaseScripter::ChangeSystemSettings(const TLcfEventScriptLine& line)
{
    TGameContext& game = *Context.Game;
    TLcfgSystem& system = *game.System;
    switch (line.Code) {
    case ecChangeVehicleGraphic:
        // The line numbers vehicles from 0 and Ship from 1, so parameter 0 asks for Ship(1). A
        // null result skips the command.
        if (TLcfgShip* vehicle = game.Ship(line.Param(0) + 1)) {
            vehicle->SetVehicleSprite(line.Text, line.Param(1));
            vehicle->ApplyVehicleSprite();
        }
        break;
    case ecChangeSystemMusic: {
        const int32_t slot = line.Param(0);
        // The slot indexes the table above, so it must be 0 to 6: 2 selects smInn, while 7 or a
        // negative number is ignored.
        if (slot < 0 || slot >= static_cast<int32_t>(std::size(kEventMusicSlots)))
            break;
        TLcfMusic music;
        music.Name = line.Text;
        music.FadeIn = line.Param(1);
        music.Volume = line.Param(2);
        music.Tempo = line.Param(3);
        music.Balance = line.Param(4);
        system.SetMusic(kEventMusicSlots[slot], music);
        break;
    }
    case ecChangeSystemSound: {
        const int32_t slot = line.Param(0);
        // Checked before the cast below, so that only numbers of existing sounds become a
        // TSystemSound.
        if (slot < 0 || slot >= SystemSoundCount)
            break;
        TLcfSound sound;
        sound.Name = line.Text;
        sound.Volume = line.Param(1);
        sound.Tempo = line.Param(2);
        sound.Balance = line.Param(3);
        system.SetSystemSound(static_cast<TSystemSound>(slot), sound);
        break;
    }
    case ecChangeSystemGraphic:
        system.SetSystemGraphic(line.Text, line.Param(0), line.Param(1));
        // Rebuilding comes after the new name and its two settings are stored, since it takes no
        // arguments of its own and relies on what the system holds.
        system.RebuildSystemGraphic();
        break;
    case ecChangeTransition:
        // Only the transition's slot is checked here; its new type is passed on as given.
        if (line.Param(0) >= 0 && line.Param(0) < SystemTransitionCount)
            system.SetTransition(static_cast<TSystemTransition>(line.Param(0)), line.Param(1));
        break;
    // In all four permissions, any value other than 0 allows.
    case ecTeleportPermission: system.TeleportAllowed = line.Param(0) != 0; break;
    case ecEscapePermission: system.EscapeAllowed = line.Param(0) != 0; break;
    case ecSavePermission: system.SaveAllowed = line.Param(0) != 0; break;
    case ecMenuPermission: system.MenuAllowed = line.Param(0) != 0; break;
    default: break;
    }
}

} // namespace tarnwell
