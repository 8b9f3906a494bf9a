#pragma once

// A sound library that plays nothing and records the music and sound effects
// it is asked to play, by file name without folder and extension.

#include "media/Sonorra.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarnwell::testing {

class TRecordingSound : public TSonorra {
public:
    void PlayMusic(const std::string& path) override { Music.push_back(Stem(path)); }
    void PlaySoundEx(const std::string& path, int, int, int) override { Sounds.push_back(Stem(path)); }

    static std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

    std::vector<std::string> Music;
    std::vector<std::string> Sounds;
};

} // namespace tarnwell::testing
