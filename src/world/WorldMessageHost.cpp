/*
 * Answers the message window from the live game context at each call and keeps no copy, so a
 * changed option or variable shows at the next question. The system state is read without a check
 * and has to be set first, while the map, the party and the hero names may be absent.
 */
#include "world/WorldMessageHost.h"

#include "world/GameContext.h"
#include "world/HeroNames.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"

namespace tarnwell {

TMessageOptions TWorldMessageHost::MessageOptions() const
{
    const TLcfgSystem& system = *Game.System;
    return {system.MessagePosition, system.MessageAvoidParty, system.MessageTransparent != 0, system.FaceShown(),
            system.MessageFaceRight != 0};
}

int32_t TWorldMessageHost::Variable(int id) const
{
    return Game.System->Variable(id);
}

void TWorldMessageHost::StoreNumber(int variable, int32_t value)
{
    Game.System->SetVariable(variable, value);
    // The pages are refreshed only after the new value is in, so they are chosen by it.
    if (Game.Map)
        Game.Map->RefreshPages();
}

std::optional<int> TWorldMessageHost::PartyScreenY() const
{
    if (!Game.Party || !Game.Map)
        return std::nullopt;
    return Game.Party->ScreenY();
}

std::string TWorldMessageHost::HeroName(int hero) const
{
    return Game.HeroNames ? Game.HeroNames->HeroName(hero) : std::string();
}

void TWorldMessageHost::PlaySystemSound(TSystemSound kind)
{
    Game.System->PlaySound(Game.System->SystemSound(kind));
}

const TMultiInput* TWorldMessageHost::Input() const
{
    return Game.Input;
}

bool TWorldMessageHost::TestPlay() const
{
    return Game.TestPlay;
}

} // namespace tarnwell
