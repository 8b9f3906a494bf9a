#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarnwell {

class TAssetLookup;

namespace platform {
class TAudioEngine;
}

// Where the sound goes: the sound card, or (headless runs) nowhere until
// MixFrame is called once per game frame, so that music time, looping and
// fades advance with the game's frames and every run sounds the same.
enum TSonorraOutput { soDevice, soOffline };

struct TSonorraOptions {
    TSonorraOutput Output = soDevice;
    // A SoundFont chosen in the user's settings; empty for the usual search
    // (TARNWELL_SOUNDFONT, then the installed General MIDI fonts).
    std::string SoundFont;
    // Receives the one-line reports about files that cannot be played;
    // empty: they go to stderr.
    std::function<void(const std::string&)> Report;
    // When set, music and sound files are read only through it: a path that
    // does not lie inside the game's folders is a file that is not there.
    const TAssetLookup* Assets = nullptr;
};

// The sound library's entry points, called by the system state's playback
// operations and the play-movie command; every call comes from the game's
// thread. Paths are full paths as bytes; values are passed as the music and
// sound records hold them: volume 0..100, tempo 50..150 (100 normal),
// balance 0..100 (0 left, 50 centre, 100 right).
//
// Before Create and after Release every operation does nothing and every
// query answers 0. A missing or damaged file plays as silence and is
// reported once; the game goes on.
//
// The operations are virtual so that callers' tests can record the calls.
class TSonorra {
public:
    explicit TSonorra(TSonorraOptions options = {});
    virtual ~TSonorra();
    TSonorra(const TSonorra&) = delete;
    TSonorra& operator=(const TSonorra&) = delete;

    virtual void Create();
    virtual void InitMidi();
    virtual void InitWave();
    // Before a movie: stops wave music and sound effects and forgets the
    // reserved sounds. MIDI music and the movie's own sound go on.
    virtual void TermWave();
    virtual void Release();

    virtual void PlayMusic(const std::string& path);
    virtual void FadeInMusic(int milliseconds);
    virtual void FadeOutMusic(int milliseconds);
    virtual void StopMusic();
    virtual void SetMusicVolume(int volume);
    virtual void SetMusicSpeed(int tempo);
    virtual void SetMusicPanpot(int balance);
    virtual bool GetMusicPlaying();
    // True once the music has played through and started over.
    virtual bool GetMusicLooping();
    virtual int GetMidiTick();

    virtual void PlaySoundEx(const std::string& path, int volume, int tempo, int balance);
    // Stops every sound effect.
    virtual void StopSound();
    virtual void ReserveSound(const std::string& path);
    virtual void CancelSound(const std::string& path);

    // Offline output: mixes one game frame; the display's frame hook calls
    // it. Does nothing with the sound card, which keeps its own time.
    virtual void MixFrame();
    // Records the mix to a WAV file from now until Release (the harness's
    // --audio-out). Throws EFileError when the file cannot be created.
    virtual void StartRecording(const std::string& path);

    // The engine for movie playback, which queues the movie's sound on it;
    // null before Create and after Release.
    platform::TAudioEngine* Engine() { return FEngine.get(); }

private:
    TSonorraOptions FOptions;
    std::unique_ptr<platform::TAudioEngine> FEngine;
    std::string FRecordingPath;
};

} // namespace tarnwell
