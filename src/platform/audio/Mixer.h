#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Fader.h"
#include "platform/audio/MidiFile.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/PcmPlayer.h"
#include "platform/audio/StereoGain.h"
#include "platform/audio/StreamVoice.h"

namespace tarnwell::platform {

// Mixes the one music stream, the sound effect voices and the stream voice
// of a movie into the output. Not thread-safe by itself: the audio engine
// guards it with its lock. Values are taken as the game data holds them and
// clamped here: volume 0..100, tempo 50..150, balance 0..100.
class TMixer {
public:
    // More voices than this at once are more than anyone hears apart; the
    // oldest gives way to a new one.
    static constexpr size_t kMaxVoices = 32;

    TMixer();
    ~TMixer();

    // The synthesiser MIDI songs play through from now on (none: silent
    // songs whose clock still runs). Stops the current music.
    void SetSynth(std::unique_ptr<TMidiSynth> synth);
    bool HasSynth() const { return FSynth != nullptr; }

    void PlayMidiMusic(std::shared_ptr<const TMidiFile> song);
    void PlayWaveMusic(std::shared_ptr<const TPcmSound> sound);
    void FadeInMusic(int milliseconds);
    // The music stops once the fade reaches silence.
    void FadeOutMusic(int milliseconds);
    void StopMusic();
    void StopWaveMusic();
    void SetMusicVolume(int volume);
    void SetMusicSpeed(int tempo);
    void SetMusicPanpot(int balance);

    bool MusicPlaying() const { return FMusic != nullptr; }
    bool MusicLooping() const { return FMusic && FMusic->Looped(); }
    uint32_t MidiTick() const { return FMusic ? FMusic->Tick() : 0; }

    // Sound effects should come at the mix rate (ResampleToMixRate): they
    // are only interpolated for their tempo.
    void PlaySound(std::shared_ptr<const TPcmSound> sound, int volume, int tempo, int balance);
    void StopSounds() { FVoices.clear(); }
    size_t SoundsPlaying() const { return FVoices.size(); }

    TStreamVoice& Stream() { return FStream; }

    // Writes `frames` interleaved stereo frames of the whole mix, limited
    // to -1..1.
    void Mix(float* stereo, size_t frames);

private:
    struct TVoice {
        TVoice(std::shared_ptr<const TPcmSound> sound, TStereoGain gain)
            : Player(std::move(sound), false, TResampling::Interpolated), Gain(gain)
        {
        }
        TPcmPlayer Player;
        TStereoGain Gain;
    };

    void StartMusic(std::unique_ptr<TMusicStream> music);
    void MixMusic(float* stereo, size_t frames);
    void MixVoices(float* stereo, size_t frames);
    TStereoGain MusicGain() const { return TStereoGain::FromVolumeBalance(FMusicVolume, FMusicBalance); }

    std::unique_ptr<TMidiSynth> FSynth;
    std::unique_ptr<TMusicStream> FMusic;
    TFader FFader;
    int FMusicVolume = 100;
    int FMusicTempo = 100;
    int FMusicBalance = 50;
    // The music gain reached at the end of the last block; volume and
    // balance changes glide from it.
    TStereoGain FMusicGainApplied;
    bool FMusicStarting = false;
    std::vector<std::unique_ptr<TVoice>> FVoices;
    TStreamVoice FStream;
    std::vector<float> FScratch;
};

} // namespace tarnwell::platform
