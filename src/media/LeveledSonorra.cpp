/*
 * Scales volumes by the settings' percentages on their way to TSonorra, keeping the music's
 * unscaled volume so that it can be reapplied when the mute changes.
 */
#include "media/LeveledSonorra.h"

namespace tarnwell {

TLeveledSonorra::TLeveledSonorra(TSonorraOptions options, int musicPercent, int soundPercent)
    : TSonorra(std::move(options)), FMusicPercent(musicPercent), FSoundPercent(soundPercent)
{
}

void TLeveledSonorra::SetMusicVolume(int volume)
{
    FMusicVolume = volume;
    ApplyMusicVolume();
}

void TLeveledSonorra::ApplyMusicVolume()
{
    // The product is divided last, in integers: 85 at 50 percent gives 42.
    TSonorra::SetMusicVolume(FMuted ? 0 : FMusicVolume * FMusicPercent / 100);
}

void TLeveledSonorra::PlaySoundEx(const std::string& path, int volume, int tempo, int balance)
{
    if (!FMuted)
        TSonorra::PlaySoundEx(path, volume * FSoundPercent / 100, tempo, balance);
}

void TLeveledSonorra::SetMuted(bool muted)
{
    if (muted == FMuted)
        return;
    FMuted = muted;
    ApplyMusicVolume();
}

} // namespace tarnwell
