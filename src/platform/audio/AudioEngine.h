#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/FileRead.h"
#include "platform/audio/Mixer.h"

namespace tarnwell::platform {

class TAudioDevice;
class TWaveRecorder;

// Where the mix goes: to the sound card, mixed on SDL's audio thread, or
// nowhere until the game asks, one game frame at a time (headless runs).
enum class TAudioOutput { Device, Offline };

// The player's sound library: music, sound effects and movie sound, by file
// path. Files are read and decoded on the caller's thread; the mixer runs
// on the audio thread, and the two share only the mixer behind one lock.
//
// A file that cannot be played is silence: the game goes on, and the
// problem is reported once per file through the reporter. Such a file is
// remembered and not read or decoded again.
class TAudioEngine {
public:
    using TReporter = std::function<void(const std::string& message)>;
    // Reads a music or sound file whole; throws EAudioError naming it.
    using TFileReader = std::function<std::vector<uint8_t>(const std::string& path, const TFileKind& kind)>;

    // Without a reader, files are read as ReadAudioFile reads them.
    TAudioEngine(TAudioOutput output, TReporter report, TFileReader read = {});
    ~TAudioEngine();
    TAudioEngine(const TAudioEngine&) = delete;
    TAudioEngine& operator=(const TAudioEngine&) = delete;

    // Loads the SoundFont for MIDI (see FindSoundFont for `soundFont`).
    // Without one MIDI songs are silent but keep their time.
    void InitMidi(const std::string& soundFont);
    // Wave output on or off. While it is off, wave music and sound effects
    // are not played, and switching it off stops them and forgets the
    // reserved sounds; MIDI and movie sound go on.
    void InitWave();
    void TermWave();

    // MIDI (standard MIDI or RMID) by content, anything else as wave music.
    void PlayMusic(const std::string& path);
    void FadeInMusic(int milliseconds);
    void FadeOutMusic(int milliseconds);
    void StopMusic();
    void SetMusicVolume(int volume);
    void SetMusicSpeed(int tempo);
    void SetMusicPanpot(int balance);
    bool MusicPlaying();
    bool MusicLooping();
    uint32_t MidiTick();

    void PlaySound(const std::string& path, int volume, int tempo, int balance);
    void StopSounds();
    // Keeps a sound decoded in memory until as many cancels as reserves.
    void ReserveSound(const std::string& path);
    void CancelSound(const std::string& path);

    // Offline output only: mixes one game frame (kFramesPerGameFrame).
    void MixFrame();
    // From now on the mix is also written to a WAV file, until
    // StopRecording or destruction completes it.
    void StartRecording(const std::string& path);
    void StopRecording();

    // A movie's sound track, already at the mix rate and in stereo.
    void QueueStreamAudio(const float* stereo, size_t frames);
    size_t StreamQueuedFrames();
    // While the movie is paused (the window inactive) its sound waits too.
    void PauseStreamAudio(bool paused);
    // After the movie: drops what is left and un-pauses.
    void ClearStreamAudio();

private:
    void Mix(float* stereo, size_t frames);
    // A reserved sound, or the file decoded now.
    std::shared_ptr<const TPcmSound> LoadSound(const std::string& path);
    // Decoded and converted to the mix rate.
    std::shared_ptr<const TPcmSound> DecodeSound(const std::string& path);
    void ReportOnce(const std::string& path, const std::string& message);
    void ReportShortened(const std::string& path, const TPcmSound& sound, int seconds);

    TReporter FReport;
    TFileReader FRead;
    std::mutex FMutex; // guards FMixer and FRecorder
    TMixer FMixer;
    std::unique_ptr<TWaveRecorder> FRecorder;
    std::unique_ptr<TAudioDevice> FDevice;
    std::vector<float> FFrameBuffer;
    bool FWaveOn = false;

    struct TReservedSound {
        std::shared_ptr<const TPcmSound> Sound;
        int Count = 0;
    };
    std::map<std::string, TReservedSound> FReserved;
    std::set<std::string> FReported;
    std::set<std::string> FFailed;
};

} // namespace tarnwell::platform
