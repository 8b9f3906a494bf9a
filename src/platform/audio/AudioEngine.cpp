/*
 * Turns requests by file path into sound. Bytes are read and decoded on the calling thread, and
 * the finished song or sound is handed to the mixer under FMutex. Mix pulls frames out under the
 * same lock, called by the device or, without one, by MixFrame. Decoding stays outside the lock,
 * so a slow file delays the caller but not the audio thread. The reserved, failed and reported
 * paths are kept without a lock, so the calls that use them must come from one thread.
 */
#include "platform/audio/AudioEngine.h"

#include <cstring>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/PcmResample.h"
#include "platform/audio/SoundFontLookup.h"
#include "platform/audio/WaveDecoder.h"
#include "platform/audio/WaveRecorder.h"

namespace tarnwell::platform {

namespace {

// A WAV file starts with RIFF too, so the form type at byte 8 decides. Content too short for a tag
// counts as not MIDI.
bool IsMidi(const std::vector<uint8_t>& bytes)
{
    const auto tag = [&](size_t offset, const char* text) {
        return bytes.size() >= offset + 4 && std::memcmp(bytes.data() + offset, text, 4) == 0;
    };
    return tag(0, "MThd") || (tag(0, "RIFF") && tag(8, "RMID"));
}

} // namespace

TAudioEngine::TAudioEngine(TAudioOutput output, TReporter report, TFileReader read)
    : FReport(std::move(report)), FRead(read ? std::move(read) : TFileReader(ReadAudioFile))
{
    if (output == TAudioOutput::Offline)
        return;
    // Opened last: the callback may enter Mix before this assignment has finished, so Mix must not
    // touch FDevice.
    FDevice = std::make_unique<TAudioDevice>([this](float* stereo, size_t frames) { Mix(stereo, frames); });
    if (!FDevice->FallbackReason().empty())
        FReport("No audio output (" + FDevice->FallbackReason() + "); the game runs without sound");
}

TAudioEngine::~TAudioEngine()
{
    // The device goes first so that no mix runs while the rest is torn down.
    FDevice.reset();
}

void TAudioEngine::Mix(float* stereo, size_t frames)
{
    std::lock_guard lock(FMutex);
    FMixer.Mix(stereo, frames);
    // Written under the same lock as the mix, so a recording starts and ends between two blocks
    // and never inside one.
    if (FRecorder)
        FRecorder->Write(stereo, frames);
}

void TAudioEngine::InitMidi(const std::string& soundFont)
{
    const auto path = FindSoundFont(soundFont);
    if (!path) {
        FReport("No General MIDI SoundFont found (set TARNWELL_SOUNDFONT); MIDI music is silent");
        return;
    }
    try {
        // The synthesiser is built before the lock is taken, since loading a SoundFont under it
        // would stall the audio thread. If this throws, SetSynth is not reached.
        auto synth = std::make_unique<TMidiSynth>(*path);
        std::lock_guard lock(FMutex);
        FMixer.SetSynth(std::move(synth));
    } catch (const EAudioError& error) {
        FReport(std::string(error.what()) + "; MIDI music is silent");
    }
}

void TAudioEngine::InitWave()
{
    FWaveOn = true;
}

void TAudioEngine::TermWave()
{
    FWaveOn = false;
    // The counts go too, so a later CancelSound for one of these paths finds no entry and does
    // nothing.
    FReserved.clear();
    std::lock_guard lock(FMutex);
    FMixer.StopSounds();
    FMixer.StopWaveMusic();
}

void TAudioEngine::PlayMusic(const std::string& path)
{
    if (FFailed.contains(path)) {
        StopMusic();
        return;
    }
    // The locks in this block are released before the handler runs. StopMusic locks FMutex itself,
    // and a std::mutex must not be locked twice by the same thread.
    try {
        const std::vector<uint8_t> bytes = FRead(path, MusicFileKind);
        if (IsMidi(bytes)) {
            auto song = std::make_shared<const TMidiFile>(TMidiFile::Parse(bytes, path));
            std::lock_guard lock(FMutex);
            FMixer.PlayMidiMusic(std::move(song));
            return;
        }
        // Tested only after the read, because the content decides whether the file is MIDI, which
        // plays even with wave output off.
        if (!FWaveOn) {
            StopMusic();
            return;
        }
        auto sound = DecodeWave(bytes, path, kMaxMusicSeconds);
        // Has to come before the move below, which leaves `sound` empty.
        ReportShortened(path, *sound, kMaxMusicSeconds);
        std::lock_guard lock(FMutex);
        FMixer.PlayWaveMusic(std::move(sound));
    } catch (const EAudioError& error) {
        // The old music does not play on under a request for new music.
        StopMusic();
        FFailed.insert(path);
        ReportOnce(path, std::string("Cannot play music: ") + error.what());
    }
}

void TAudioEngine::FadeInMusic(int milliseconds)
{
    std::lock_guard lock(FMutex);
    FMixer.FadeInMusic(milliseconds);
}

void TAudioEngine::FadeOutMusic(int milliseconds)
{
    std::lock_guard lock(FMutex);
    FMixer.FadeOutMusic(milliseconds);
}

void TAudioEngine::StopMusic()
{
    std::lock_guard lock(FMutex);
    FMixer.StopMusic();
}

void TAudioEngine::SetMusicVolume(int volume)
{
    std::lock_guard lock(FMutex);
    FMixer.SetMusicVolume(volume);
}

void TAudioEngine::SetMusicSpeed(int tempo)
{
    std::lock_guard lock(FMutex);
    FMixer.SetMusicSpeed(tempo);
}

void TAudioEngine::SetMusicPanpot(int balance)
{
    std::lock_guard lock(FMutex);
    FMixer.SetMusicPanpot(balance);
}

bool TAudioEngine::MusicPlaying()
{
    std::lock_guard lock(FMutex);
    return FMixer.MusicPlaying();
}

bool TAudioEngine::MusicLooping()
{
    std::lock_guard lock(FMutex);
    return FMixer.MusicLooping();
}

uint32_t TAudioEngine::MidiTick()
{
    std::lock_guard lock(FMutex);
    return FMixer.MidiTick();
}

// A sound that is not reserved is decoded again on each call; ReserveSound is what avoids that
// cost.
std::shared_ptr<const TPcmSound> TAudioEngine::LoadSound(const std::string& path)
{
    if (auto reserved = FReserved.find(path); reserved != FReserved.end())
        return reserved->second.Sound;
    return DecodeSound(path);
}

std::shared_ptr<const TPcmSound> TAudioEngine::DecodeSound(const std::string& path)
{
    try {
        auto sound = DecodeWave(FRead(path, SoundFileKind), path, kMaxSoundSeconds);
        ReportShortened(path, *sound, kMaxSoundSeconds);
        return ResampleToMixRate(std::move(sound));
    } catch (const EAudioError&) {
        // Marks the path for both PlaySound and ReserveSound, then rethrows so that each can word
        // its own message.
        FFailed.insert(path);
        throw;
    }
}

void TAudioEngine::PlaySound(const std::string& path, int volume, int tempo, int balance)
{
    if (!FWaveOn || FFailed.contains(path))
        return;
    try {
        // Loaded before locking, because this may read and decode a whole file.
        auto sound = LoadSound(path);
        std::lock_guard lock(FMutex);
        FMixer.PlaySound(std::move(sound), volume, tempo, balance);
    } catch (const EAudioError& error) {
        ReportOnce(path, std::string("Cannot play sound: ") + error.what());
    }
}

void TAudioEngine::StopSounds()
{
    std::lock_guard lock(FMutex);
    FMixer.StopSounds();
}

void TAudioEngine::ReserveSound(const std::string& path)
{
    if (!FWaveOn || FFailed.contains(path))
        return;
    if (auto reserved = FReserved.find(path); reserved != FReserved.end()) {
        ++reserved->second.Count;
        return;
    }
    try {
        // The right side is evaluated first, so when DecodeSound throws, no empty entry is left in
        // the map.
        FReserved[path] = {DecodeSound(path), 1};
    } catch (const EAudioError& error) {
        ReportOnce(path, std::string("Cannot load sound: ") + error.what());
    }
}

void TAudioEngine::CancelSound(const std::string& path)
{
    auto reserved = FReserved.find(path);
    // After two reserves the first cancel leaves a count of 1 and the second erases the entry. A
    // surplus cancel finds nothing.
    if (reserved != FReserved.end() && --reserved->second.Count <= 0)
        FReserved.erase(reserved);
}

void TAudioEngine::MixFrame()
{
    if (FDevice)
        return;
    // Two floats per stereo frame: 44100 / 60 = 735 frames make 1470 floats. After the first call
    // the size no longer changes.
    FFrameBuffer.resize(2 * kFramesPerGameFrame);
    Mix(FFrameBuffer.data(), kFramesPerGameFrame);
}

void TAudioEngine::StartRecording(const std::string& path)
{
    // Created before locking; if it throws, a recording already running carries on.
    auto recorder = std::make_unique<TWaveRecorder>(path);
    std::lock_guard lock(FMutex);
    FRecorder = std::move(recorder);
}

void TAudioEngine::StopRecording()
{
    // Declared outside the inner block so that the recorder is destroyed after the lock is
    // released, and finishing the file does not hold up a mix.
    std::unique_ptr<TWaveRecorder> finished;
    {
        std::lock_guard lock(FMutex);
        finished = std::move(FRecorder);
    }
}

void TAudioEngine::QueueStreamAudio(const float* stereo, size_t frames)
{
    std::lock_guard lock(FMutex);
    FMixer.Stream().Queue(stereo, frames);
}

size_t TAudioEngine::StreamQueuedFrames()
{
    std::lock_guard lock(FMutex);
    return FMixer.Stream().QueuedFrames();
}

void TAudioEngine::PauseStreamAudio(bool paused)
{
    std::lock_guard lock(FMutex);
    FMixer.Stream().SetPaused(paused);
}

void TAudioEngine::ClearStreamAudio()
{
    std::lock_guard lock(FMutex);
    FMixer.Stream().Clear();
    FMixer.Stream().SetPaused(false);
}

void TAudioEngine::ReportOnce(const std::string& path, const std::string& message)
{
    // Failures and shortenings share this set, so a path gets one message in total, whichever
    // comes first.
    if (FReported.insert(path).second)
        FReport(message);
}

void TAudioEngine::ReportShortened(const std::string& path, const TPcmSound& sound, int seconds)
{
    // Integer division gives whole minutes: a limit of 90 seconds would read as 1.
    if (sound.Shortened)
        ReportOnce(path, "\"" + path + "\" plays longer than " + std::to_string(seconds / 60) +
                             " minutes; only its first " + std::to_string(seconds / 60) + " minutes are played");
}

} // namespace tarnwell::platform
