// The settings' master volumes on the demo's title music, as --audio-out
// records the mix: each level scales the mix by its percent.

#include "TitleScenario.h"

#include <cstdlib>
#include <cstring>

namespace tarnwell::testing {
namespace {

// The largest sample of a 16-bit PCM WAV file's data chunk.
int PeakOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            int peak = 0;
            for (size_t i = at + 8; i + 1 < std::min(bytes.size(), at + 8 + size); i += 2) {
                int16_t sample = 0;
                std::memcpy(&sample, bytes.data() + i, 2);
                peak = std::max(peak, std::abs(int(sample)));
            }
            return peak;
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

TEST(SoundLevelsTest, MusicAndSoundVolumesScaleTheMix)
{
    TScratch scratch;
    std::filesystem::create_directories(scratch.Path("config/tarnwell"));
    const auto peakWith = [&](const std::string& settings) {
        scratch.Write("config/tarnwell/settings.ini", "[Tarnwell]\n" + settings);
        const std::string wav = scratch.Path("mix.wav");
        const TPlayerRun run = RunPlayer(scratch, TARNWELL_DEMO_DIR, {"--frames", "400", "--audio-out", wav});
        EXPECT_EQ(run.ExitCode, 0) << run.ErrorOutput;
        return PeakOf(wav);
    };
    const int full = peakWith("");
    ASSERT_GT(full, 1000) << "the title plays its music";
    EXPECT_NEAR(peakWith("MusicVolume=50\n"), full / 2, full / 50);
    EXPECT_EQ(peakWith("MusicVolume=0\nSoundVolume=0\n"), 0);
}

} // namespace
} // namespace tarnwell::testing
