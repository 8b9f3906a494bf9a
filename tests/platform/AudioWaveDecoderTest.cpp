/*
 * Checks that wave bytes and compressed audio files decode to stereo float samples at their own
 * rate, and that unusable input ends in an EAudioError. Small inputs are built in memory and
 * damaged byte by byte, while the compressed ones are made by ffmpeg and read back from a
 * temporary folder. Data that merely stops early is no error: what came before the cut is kept.
 */
#include "platform/audio/AudioError.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/WaveDecoder.h"

#include <gtest/gtest.h>

#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

namespace tarnwell::platform {
namespace {

TEST(AudioWaveDecoder, DoublesMonoIntoStereoAtTheFilesRate)
{
    const auto bytes = testing::PcmWave(22050, 1, {0, 16384, -16384, 32767});
    const auto sound = DecodeWave(bytes, "mono.wav");
    EXPECT_EQ(sound->SampleRate, 22050);
    ASSERT_EQ(sound->Frames(), 4u);
    // 16384 / 32768 = 0.5. Indexes 2 and 3 are the left and right of the second frame, both made
    // from one mono sample.
    EXPECT_FLOAT_EQ(sound->Samples[2], 0.5f);
    EXPECT_FLOAT_EQ(sound->Samples[3], 0.5f);
    EXPECT_FLOAT_EQ(sound->Samples[4], -0.5f);
}

// Games ship ADPCM and 8-bit waves; music may come as OGG, FLAC or MP3.
TEST(AudioWaveDecoder, DecodesTheEncodingsGamesShip)
{
    testing::TTempFolder folder;
    // The container is named with -f because the output path has no extension for ffmpeg to go by.
    for (const std::string codec : {"pcm_u8 -f wav", "adpcm_ima_wav -f wav", "adpcm_ms -f wav", "libvorbis -f ogg",
                                    "flac -f flac", "libmp3lame -f mp3"}) {
        const std::string path = folder.Path() + "tone";
        ASSERT_TRUE(testing::RunFfmpeg("-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 -c:a " + codec +
                                       " " + path))
            << codec;
        const auto sound = DecodeWave(ReadAudioFile(path, SoundFileKind), path);
        EXPECT_EQ(sound->SampleRate, 22050) << codec;
        // Block-based codecs may pad the sound, so the frame count is only near one second's
        // worth.
        EXPECT_NEAR(sound->Frames(), 22050, 1200) << codec;
        EXPECT_GT(testing::Rms(sound->Samples), 0.05) << codec;
    }
}

TEST(AudioWaveDecoder, RejectsGarbageAndDamageNamingTheFile)
{
    auto truncated = testing::PcmWave(44100, 2, testing::Sine(440, 44100, 0.1, 2));
    truncated.resize(30); // inside the format chunk
    auto badFormat = testing::PcmWave(44100, 2, {1, 2});
    // Clears the low byte of the channel count; its high byte is already 0.
    badFormat[22] = 0; // no channels
    const std::vector<std::vector<uint8_t>> cases = {
        {}, {'R', 'I', 'F', 'F'}, truncated, badFormat, std::vector<uint8_t>(300, 0xA5)};
    for (const auto& bytes : cases) {
        // Caught by hand rather than with EXPECT_THROW, because the message has to be checked for
        // the quoted file name too.
        try {
            DecodeWave(bytes, "bad.wav");
            ADD_FAILURE() << "accepted case of " << bytes.size() << " bytes";
        } catch (const EAudioError& error) {
            EXPECT_NE(std::string(error.what()).find("\"bad.wav\""), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(ReadAudioFile("/nonexistent/tarnwell/sound.wav", SoundFileKind), EAudioError);
}

TEST(AudioWaveDecoder, KeepsTheSoundBeforeACutInTheData)
{
    auto bytes = testing::PcmWave(44100, 1, testing::Sine(440, 44100, 0.5));
    // Half a second is 22050 frames, so half the bytes leave about 11025. The tolerance covers the
    // header's share.
    bytes.resize(bytes.size() / 2);
    const auto sound = DecodeWave(bytes, "cut.wav");
    EXPECT_NEAR(sound->Frames(), 44100 / 4, 100);
}

} // namespace
} // namespace tarnwell::platform
