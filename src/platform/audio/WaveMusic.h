#pragma once

#include <memory>

#include "platform/audio/MusicStream.h"
#include "platform/audio/PcmPlayer.h"

namespace tarnwell::platform {

// A wave (or OGG, FLAC, MP3) file as music: decoded whole, repeating from
// its start.
class TWaveMusic : public TMusicStream {
public:
    explicit TWaveMusic(std::shared_ptr<const TPcmSound> sound) : FPlayer(std::move(sound), true, TResampling::Filtered)
    {
    }

    void Render(float* stereo, size_t frames) override;
    void SetTempo(int tempo) override { FPlayer.SetTempo(tempo); }
    bool Looped() const override { return FPlayer.Looped(); }
    uint32_t Tick() const override { return 0; }
    bool IsWave() const override { return true; }

private:
    TPcmPlayer FPlayer;
};

} // namespace tarnwell::platform
