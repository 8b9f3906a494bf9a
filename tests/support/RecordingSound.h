#pragma once

// A sound library that plays nothing and records what it is asked to do:
// every call in order ("play Town.mid", "fadein 500", "sound Door.wav",
// "reserve Cursor1" ...; files by name without their folder), and the music
// and sound effects started, by name without folder and extension.

#include "media/Sonorra.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarnwell::testing {

class TRecordingSound : public TSonorra {
public:
    void InitWave() override { Calls.push_back("initwave"); }
    void TermWave() override { Calls.push_back("termwave"); }
    void PlayMusic(const std::string& path) override
    {
        Calls.push_back("play " + Leaf(path));
        Music.push_back(Stem(path));
    }
    void FadeInMusic(int ms) override { Calls.push_back("fadein " + std::to_string(ms)); }
    void FadeOutMusic(int ms) override { Calls.push_back("fadeout " + std::to_string(ms)); }
    void StopMusic() override { Calls.push_back("stop"); }
    void SetMusicVolume(int volume) override { Calls.push_back("volume " + std::to_string(volume)); }
    void SetMusicSpeed(int) override {}
    void SetMusicPanpot(int) override {}
    void PlaySoundEx(const std::string& path, int, int, int) override
    {
        Calls.push_back("sound " + Leaf(path));
        Sounds.push_back(Stem(path));
    }
    void ReserveSound(const std::string& path) override { Calls.push_back("reserve " + Leaf(path)); }
    void CancelSound(const std::string& path) override { Calls.push_back("cancel " + Leaf(path)); }
    int GetMidiTick() override { return MidiTick; }

    static std::string Leaf(const std::string& path) { return std::filesystem::path(path).filename().string(); }
    static std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

    std::vector<std::string> Calls;
    std::vector<std::string> Music;
    std::vector<std::string> Sounds;
    // The playing position the library reports, in MIDI ticks.
    int MidiTick = 0;
};

} // namespace tarnwell::testing
