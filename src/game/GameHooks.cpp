#include "game/GameHooks.h"

#include "world/LGD_System.h"

namespace tarnwell {

void TGameHooks::PlayMusic(const TLcfMusic& music, bool force)
{
    System.PlayMusic(music, force);
}

void TGameHooks::PlaySound(const TLcfSound& sound)
{
    System.PlaySound(sound);
}

void TGameHooks::StopAllSounds()
{
    System.StopAllSounds();
}

void TGameHooks::FadeOutMusic(int milliseconds)
{
    System.FadeOutMusic(milliseconds);
}

bool TGameHooks::MusicEndedOrLooped() const
{
    return System.MusicEndedOrLooped();
}

} // namespace tarnwell
