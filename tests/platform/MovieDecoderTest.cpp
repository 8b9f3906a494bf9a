/*
 * Generates short movies with ffmpeg, decodes them and compares pictures, times and sound with
 * what was asked for. The decoder is driven by NextFrame and hands sound to a callback along the
 * way. The playback on top of it is driven by a clock the test passes in, returns a picture only
 * when a new one is due, and queues its sound in the audio engine. An offline engine is advanced
 * by hand with MixFrame, so the queue can be measured exactly between steps.
 */
#include "platform/movie/MovieDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioFormat.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MoviePlayback.h"

#include <gtest/gtest.h>

#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

namespace tarnwell::platform {
namespace {

// One second at 25 pictures a second, 64 x 48, the left half pure red and
// the right half pure blue, with a 440 Hz tone.
std::string MakeMovie(const testing::TTempFolder& folder, const std::string& name, const std::string& codecs)
{
    const std::string path = folder.Path() + name;
    // hstack joins two 32-pixel halves into one 64-pixel picture, and -map 2:a takes the tone from
    // the third input. The codec options stand before the path because ffmpeg applies them to the
    // output that follows.
    const bool made = testing::RunFfmpeg(
        "-f lavfi -i color=c=red:size=32x48:rate=25:duration=1 -f lavfi -i color=c=blue:size=32x48:rate=25:duration=1 "
        "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 -filter_complex hstack -map 2:a " +
        codecs + " " + path);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded here
    // and the path is returned anyway.
    EXPECT_TRUE(made) << name;
    return path;
}

TEST(MovieDecoder, DecodesAGeneratedMovieToTheEndWithItsSound)
{
    testing::TTempFolder folder;
    for (const auto& [name, codecs] : {std::pair{"clip.avi", "-c:v mpeg4 -q:v 2 -c:a pcm_s16le"},
                                       std::pair{"clip.mpg", "-c:v mpeg1video -q:v 2 -c:a mp2 -f mpeg"}}) {
        const std::string path = MakeMovie(folder, name, codecs);
        // Declared before the decoder, whose callback holds references to both totals.
        size_t audioFrames = 0;
        double audioLevel = 0;
        TMovieDecoder movie(path, [&](const float* stereo, size_t frames) {
            audioFrames += frames;
            for (size_t i = 0; i < 2 * frames; ++i)
                audioLevel = std::max(audioLevel, double(std::abs(stereo[i])));
        });
        EXPECT_EQ(movie.Width(), 64) << name;
        EXPECT_EQ(movie.Height(), 48) << name;
        EXPECT_TRUE(movie.HasAudio()) << name;
        EXPECT_NEAR(movie.Duration(), 1.0, 0.15) << name;

        TMovieFrame frame;
        std::vector<double> times;
        while (movie.NextFrame(frame)) {
            times.push_back(frame.Time);
            ASSERT_EQ(frame.Pixels.size(), 64u * 48u);
            // Row 24, columns 8 and 56: the middle of the height and well away from the seam at
            // column 32, where lossy compression can blend the colours.
            const uint32_t left = frame.Pixels[24 * 64 + 8];
            const uint32_t right = frame.Pixels[24 * 64 + 56];
            // Red is in bits 16 to 23 and blue in the lowest eight. The bounds leave room for
            // compression loss.
            EXPECT_GT((left >> 16) & 0xFF, 0xE0u) << name;
            EXPECT_LT(left & 0xFF, 0x20u) << name;
            EXPECT_GT(right & 0xFF, 0xE0u) << name;
            EXPECT_LT((right >> 16) & 0xFF, 0x20u) << name;
        }
        ASSERT_EQ(times.size(), 25u) << name;
        // At 25 pictures a second they are 0.04 s apart, counted from 0 in both containers.
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], i * 0.04, 0.005) << name << " picture " << i;
        EXPECT_FALSE(movie.NextFrame(frame)); // stays at the end
        // The source has 22050 Hz, but the callback receives sound at the mixer's rate.
        EXPECT_NEAR(audioFrames, kMixRate, kMixRate / 10) << name;
        // The tone peaks at 1/8, less 3 dB for spreading mono over two sides.
        EXPECT_GT(audioLevel, 0.08) << name;
    }
}

TEST(MovieDecoder, NamesTheFileAndTheFailingStep)
{
    testing::TTempFolder folder;
    const std::string garbage = folder.Write("garbage.avi", std::string(4000, '\x5A'));
    const std::string soundOnly = folder.Path() + "tone.wav";
    // A sound file opens as valid media but has no pictures, which must be reported differently
    // from garbage.
    ASSERT_TRUE(testing::RunFfmpeg("-f lavfi -i sine=duration=0.2 " + soundOnly));
    struct TCase {
        std::string Path;
        TMovieFailure Failure;
    };
    for (const TCase& c :
         {TCase{folder.Path() + "missing.avi", TMovieFailure::NotFound},
          TCase{garbage, TMovieFailure::InvalidFileFormat}, TCase{soundOnly, TMovieFailure::UnsupportedStream}}) {
        try {
            // Opening alone must fail, before any picture is asked for.
            TMovieDecoder movie(c.Path, nullptr);
            ADD_FAILURE() << "opened " << c.Path;
        } catch (const EMovieError& error) {
            EXPECT_EQ(error.Failure(), c.Failure) << error.what();
            EXPECT_NE(std::string(error.what()).find("\"" + c.Path + "\""), std::string::npos) << error.what();
        }
    }
}

TEST(MoviePlayback, HandsOutPicturesWhenDueAndRoutesTheSoundToTheMixer)
{
    testing::TTempFolder folder;
    const std::string path = MakeMovie(folder, "clip.avi", "-c:v mpeg4 -q:v 2 -c:a pcm_s16le");
    // Any message from the engine fails the test.
    TAudioEngine engine(TAudioOutput::Offline, [](const std::string& m) { ADD_FAILURE() << m; });
    {
        // The inner block destroys the playback while the engine still exists; the check after it
        // expects the stream to be emptied by that.
        TMoviePlayback movie(path, &engine);
        const TMovieFrame* picture = movie.PictureAt(0.0);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Time, 0.0);
        EXPECT_EQ(movie.PictureAt(0.01), nullptr); // the first stays up
        picture = movie.PictureAt(0.5);            // late: the ones between are skipped
        ASSERT_NE(picture, nullptr);
        // Picture 12 is due at 12 * 0.04 = 0.48 and the next only at 0.52.
        EXPECT_NEAR(picture->Time, 0.48, 0.005);
        EXPECT_FALSE(movie.Ended(0.5));
        picture = movie.PictureAt(5.0);
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(picture->Time, 0.96, 0.005);
        // The last picture starts at 0.96 and is shown for its full 0.04 s, so the movie ends at
        // 1.0.
        EXPECT_FALSE(movie.Ended(0.99));
        EXPECT_TRUE(movie.Ended(1.0));
        // Nothing has been mixed yet, so the whole second of sound is still queued.
        EXPECT_NEAR(engine.StreamQueuedFrames(), kMixRate, kMixRate / 10);

        movie.SetPaused(true);
        // A paused stream gives up no frames even though the engine mixes a block.
        engine.MixFrame();
        EXPECT_NEAR(engine.StreamQueuedFrames(), kMixRate, kMixRate / 10);
        movie.SetPaused(false);
        engine.MixFrame();
        // One block takes kFramesPerGameFrame frames off the queue; asking for half of that leaves
        // some slack in the decoded length.
        EXPECT_LT(engine.StreamQueuedFrames(), kMixRate - kFramesPerGameFrame / 2);
    }
    EXPECT_EQ(engine.StreamQueuedFrames(), 0u);
}

} // namespace
} // namespace tarnwell::platform
