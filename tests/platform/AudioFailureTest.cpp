// Sound files that cannot be played: reported once, read once, and no
// memory lost on the way, however often the game asks for them.

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/WaveDecoder.h"

#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tarnwell::platform {
namespace {

using testing::TTempFolder;

std::vector<uint8_t> OggTone(const TTempFolder& folder)
{
    const std::string wave = folder.Write("tone.wav",
                                          testing::AsText(testing::PcmWave(22050, 1, testing::Sine(440, 22050, 1))));
    const std::string ogg = folder.Path() + "tone.ogg";
    if (!testing::RunFfmpeg("-i " + wave + " -c:a libvorbis " + ogg))
        return {};
    std::ifstream in(ogg, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The ways a download can damage an Ogg file: cut short in its headers or
// its audio, bytes flipped in its headers or its audio.
std::vector<std::vector<uint8_t>> DamagedVariants(const std::vector<uint8_t>& ogg)
{
    std::vector<std::vector<uint8_t>> variants;
    for (const size_t cut : {size_t{30}, size_t{100}, size_t{4000}, ogg.size() / 2})
        variants.emplace_back(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(std::min(cut, ogg.size())));
    for (const size_t from : {size_t{28}, size_t{200}, ogg.size() / 2}) {
        std::vector<uint8_t> flipped = ogg;
        for (size_t i = from; i < flipped.size(); i += 3)
            flipped[i] ^= 0x5A;
        variants.push_back(std::move(flipped));
    }
    return variants;
}

TEST(AudioFailure, DamagedOggFilesFailOrPlayWithoutLosingMemory)
{
    // Under AddressSanitizer, a leak in any decoder error path fails the run.
    TTempFolder folder;
    const std::vector<uint8_t> ogg = OggTone(folder);
    ASSERT_FALSE(ogg.empty()) << "ffmpeg could not make the Ogg file";
    for (const auto& bytes : DamagedVariants(ogg))
        for (int round = 0; round < 20; ++round) {
            try {
                const auto sound = DecodeWave(bytes, "damaged.ogg");
                EXPECT_LE(sound->Frames(), 22050u);
            } catch (const EAudioError& error) {
                EXPECT_NE(std::string(error.what()).find("damaged.ogg"), std::string::npos);
            }
        }
}

TEST(AudioFailure, AFileThatFailedIsReportedOnceAndNeverReadAgain)
{
    TTempFolder folder;
    std::vector<uint8_t> damaged = OggTone(folder);
    ASSERT_FALSE(damaged.empty());
    damaged.resize(100);
    const std::string path = folder.Write("crack.ogg", testing::AsText(damaged));

    int reads = 0;
    std::vector<std::string> reports;
    TAudioEngine engine(
        TAudioOutput::Offline, [&](const std::string& message) { reports.push_back(message); },
        [&](const std::string& file, const TFileKind& kind) {
            ++reads;
            return ReadAudioFile(file, kind);
        });
    engine.InitWave();
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 30 == 0) {
            engine.PlaySound(path, 100, 100, 50);
            engine.ReserveSound(path);
            engine.PlayMusic(path);
        }
        engine.MixFrame();
    }
    EXPECT_EQ(reads, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("crack.ogg"), std::string::npos) << reports[0];
    EXPECT_FALSE(engine.MusicPlaying());
}

} // namespace
} // namespace tarnwell::platform
