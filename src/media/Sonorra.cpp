/*
 * Passes playback calls on to an audio engine that exists from Create to Release; each forwarding
 * call checks for it first and otherwise does nothing or answers false or 0. Create chooses the
 * output, falls back to the offline one when that fails, and starts a recording asked for earlier.
 * The engine's own error type becomes a report or an EFileError here, while file errors met in
 * reading assets are turned the other way.
 */
#include "media/Sonorra.h"

#include <iostream>

#include "core/AssetLookup.h"
#include "core/Errors.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioError.h"

namespace tarnwell {

TSonorra::TSonorra(TSonorraOptions options) : FOptions(std::move(options))
{
    // Filled in here so that later code can call Report without testing it.
    if (!FOptions.Report)
        FOptions.Report = [](const std::string& message) { std::cerr << "tarnwell: " << message << '\n'; };
}

// Defined where TAudioEngine is complete, as destroying the unique_ptr needs; the header only
// declares that class.
TSonorra::~TSonorra() = default;

namespace {

platform::TAudioEngine::TFileReader AssetReader(const TAssetLookup* assets)
{
    if (!assets)
        return {};
    // The lambda keeps the bare pointer, so the lookup must outlive the engine.
    return [assets](const std::string& path, const platform::TFileKind& kind) {
        try {
            return assets->ReadAsset(path, kind);
        } catch (const EFileError& error) {
            throw platform::EAudioError(error.what());
        }
    };
}

} // namespace

void TSonorra::Create()
{
    // A second Create keeps the running engine, with its music and any recording.
    if (FEngine)
        return;
    const auto output = FOptions.Output == soOffline ? platform::TAudioOutput::Offline : platform::TAudioOutput::Device;
    try {
        FEngine = std::make_unique<platform::TAudioEngine>(output, FOptions.Report, AssetReader(FOptions.Assets));
    } catch (const platform::EAudioError& error) {
        // Without any audio output the game still runs; its music clock
        // then advances with the frames, as headless.
        FOptions.Report(std::string(error.what()) + "; the game runs without sound");
        // A failure of this second attempt is not caught and leaves Create as an exception.
        FEngine = std::make_unique<platform::TAudioEngine>(platform::TAudioOutput::Offline, FOptions.Report,
                                                           AssetReader(FOptions.Assets));
    }
    if (!FRecordingPath.empty())
        StartRecording(FRecordingPath);
}

void TSonorra::InitMidi()
{
    if (FEngine)
        FEngine->InitMidi(FOptions.SoundFont);
}

void TSonorra::InitWave()
{
    if (FEngine)
        FEngine->InitWave();
}

void TSonorra::TermWave()
{
    if (FEngine)
        FEngine->TermWave();
}

void TSonorra::Release()
{
    // Destroying the engine stops the device and completes the recording.
    FEngine.reset();
    // Otherwise the next Create would start recording to the same path again.
    FRecordingPath.clear();
}

void TSonorra::PlayMusic(const std::string& path)
{
    if (FEngine)
        FEngine->PlayMusic(path);
}

void TSonorra::FadeInMusic(int milliseconds)
{
    if (FEngine)
        FEngine->FadeInMusic(milliseconds);
}

void TSonorra::FadeOutMusic(int milliseconds)
{
    if (FEngine)
        FEngine->FadeOutMusic(milliseconds);
}

void TSonorra::StopMusic()
{
    if (FEngine)
        FEngine->StopMusic();
}

void TSonorra::SetMusicVolume(int volume)
{
    if (FEngine)
        FEngine->SetMusicVolume(volume);
}

void TSonorra::SetMusicSpeed(int tempo)
{
    if (FEngine)
        FEngine->SetMusicSpeed(tempo);
}

void TSonorra::SetMusicPanpot(int balance)
{
    if (FEngine)
        FEngine->SetMusicPanpot(balance);
}

bool TSonorra::GetMusicPlaying()
{
    return FEngine && FEngine->MusicPlaying();
}

bool TSonorra::GetMusicLooping()
{
    return FEngine && FEngine->MusicLooping();
}

int TSonorra::GetMidiTick()
{
    return FEngine ? static_cast<int>(FEngine->MidiTick()) : 0;
}

void TSonorra::PlaySoundEx(const std::string& path, int volume, int tempo, int balance)
{
    if (FEngine)
        FEngine->PlaySound(path, volume, tempo, balance);
}

void TSonorra::StopSound()
{
    if (FEngine)
        FEngine->StopSounds();
}

void TSonorra::ReserveSound(const std::string& path)
{
    if (FEngine)
        FEngine->ReserveSound(path);
}

void TSonorra::CancelSound(const std::string& path)
{
    if (FEngine)
        FEngine->CancelSound(path);
}

void TSonorra::MixFrame()
{
    if (FEngine)
        FEngine->MixFrame();
}

void TSonorra::StartRecording(const std::string& path)
{
    // Stored before the engine test, so that a call made before Create takes effect when Create
    // runs.
    FRecordingPath = path;
    if (!FEngine)
        return;
    try {
        FEngine->StartRecording(path);
    } catch (const platform::EAudioError& error) {
        throw EFileError(error.what());
    }
}

} // namespace tarnwell
