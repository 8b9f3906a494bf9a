/*
 * Sums music, sound effects and the stream voice into one stereo block. Mix clears the output
 * first; music and effects are then rendered in turn into the shared FScratch and added with their
 * gains. Settings for the music outlive the piece playing, so the next one starts with them. A
 * piece ends when it is stopped or replaced, or in the block where its fade-out reaches silence.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/MidiMusic.h"
#include "platform/audio/WaveMusic.h"

namespace tarnwell::platform {

namespace {

int ClampTempo(int tempo)
{
    return std::clamp(tempo, 50, 150);
}

size_t MillisecondsToFrames(int milliseconds)
{
    // Widening before the multiplication avoids int overflow, and dividing last keeps fractions of
    // a second.
    return milliseconds <= 0 ? 0 : static_cast<size_t>(milliseconds) * kMixRate / 1000;
}

} // namespace

TMixer::TMixer() = default;
TMixer::~TMixer() = default;

void TMixer::SetSynth(std::unique_ptr<TMidiSynth> synth)
{
    // A MIDI piece holds a plain pointer to the synthesiser, so it must go before its synthesiser
    // does.
    StopMusic();
    FSynth = std::move(synth);
}

void TMixer::PlayMidiMusic(std::shared_ptr<const TMidiFile> song)
{
    // The old song goes first: the new one resets the shared synthesiser.
    FMusic.reset();
    StartMusic(std::make_unique<TMidiMusic>(std::move(song), FSynth.get()));
}

void TMixer::PlayWaveMusic(std::shared_ptr<const TPcmSound> sound)
{
    StartMusic(std::make_unique<TWaveMusic>(std::move(sound)));
}

void TMixer::StartMusic(std::unique_ptr<TMusicStream> music)
{
    FMusic = std::move(music);
    FMusic->SetTempo(FMusicTempo);
    // Clears what a fade of the previous piece left behind, so a fade-in has to be requested after
    // the start.
    FFader.Full();
    FMusicStarting = true;
}

void TMixer::FadeInMusic(int milliseconds)
{
    if (FMusic)
        FFader.FadeIn(MillisecondsToFrames(milliseconds));
}

void TMixer::FadeOutMusic(int milliseconds)
{
    if (!FMusic)
        return;
    FFader.FadeOut(MillisecondsToFrames(milliseconds));
    if (FFader.FadedOut())
        StopMusic();
}

void TMixer::StopMusic()
{
    FMusic.reset();
    if (FSynth)
        FSynth->Reset();
}

void TMixer::StopWaveMusic()
{
    // The synthesiser needs no reset here, since a wave piece is never given it.
    if (FMusic && FMusic->IsWave())
        FMusic.reset();
}

void TMixer::SetMusicVolume(int volume)
{
    FMusicVolume = std::clamp(volume, 0, 100);
}

void TMixer::SetMusicSpeed(int tempo)
{
    FMusicTempo = ClampTempo(tempo);
    if (FMusic)
        FMusic->SetTempo(FMusicTempo);
}

void TMixer::SetMusicPanpot(int balance)
{
    FMusicBalance = std::clamp(balance, 0, 100);
}

void TMixer::PlaySound(std::shared_ptr<const TPcmSound> sound, int volume, int tempo, int balance)
{
    // Voices are appended as they start, so the first is the oldest.
    if (FVoices.size() >= kMaxVoices)
        FVoices.erase(FVoices.begin());
    auto voice = std::make_unique<TVoice>(std::move(sound), TStereoGain::FromVolumeBalance(volume, balance));
    voice->Player.SetTempo(ClampTempo(tempo));
    FVoices.push_back(std::move(voice));
}

void TMixer::Mix(float* stereo, size_t frames)
{
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    FScratch.resize(2 * frames);
    MixMusic(stereo, frames);
    MixVoices(stereo, frames);
    FStream.MixInto(stereo, frames);
    // Limiting waits for the full sum, because sources can cancel: 0.8 + 0.6 - 0.5 passes as 0.9.
    std::transform(stereo, stereo + 2 * frames, stereo, [](float s) { return std::clamp(s, -1.0f, 1.0f); });
}

void TMixer::MixMusic(float* stereo, size_t frames)
{
    if (!FMusic)
        return;
    // A new piece starts at the volume and balance set along with it instead
    // of gliding there from the last piece's.
    if (FMusicStarting)
        FMusicGainApplied = MusicGain();
    FMusicStarting = false;
    FMusic->Render(FScratch.data(), frames);
    // The gain runs from the level before the fader advances to the level after it, and the next
    // block picks up there, so fades and volume changes make no step between blocks.
    const TStereoGain from = FMusicGainApplied * FFader.Level();
    FFader.Advance(frames);
    FMusicGainApplied = MusicGain();
    AddWithGain(stereo, FScratch.data(), frames, from, FMusicGainApplied * FFader.Level());
    if (FFader.FadedOut())
        StopMusic();
}

void TMixer::MixVoices(float* stereo, size_t frames)
{
    for (auto& voice : FVoices) {
        const size_t n = voice->Player.Render(FScratch.data(), frames);
        // A voice that ends inside the block yields fewer frames; beyond n the scratch may still
        // hold another source's samples.
        AddWithGain(stereo, FScratch.data(), n, voice->Gain, voice->Gain);
    }
    std::erase_if(FVoices, [](const auto& voice) { return voice->Player.Finished(); });
}

} // namespace tarnwell::platform
