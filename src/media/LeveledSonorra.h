#pragma once

#include "media/Sonorra.h"

namespace tarnwell {

// The sound library at the levels the player's settings give: every music
// volume and every sound effect's volume is taken as that percent of
// itself. Muted (while the game fast-forwards) the music plays on silent
// and sound effects are not started, so that releasing the mute brings the
// music back where the game is.
class TLeveledSonorra : public TSonorra {
public:
    TLeveledSonorra(TSonorraOptions options, int musicPercent, int soundPercent);

    void SetMusicVolume(int volume) override;
    void PlaySoundEx(const std::string& path, int volume, int tempo, int balance) override;

    void SetMuted(bool muted);
    bool Muted() const { return FMuted; }

private:
    void ApplyMusicVolume();

    int FMusicPercent;
    int FSoundPercent;
    int FMusicVolume = 100; // as the game last set it
    bool FMuted = false;
};

} // namespace tarnwell
