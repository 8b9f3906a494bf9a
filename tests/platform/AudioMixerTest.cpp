/*
 * Plays sounds of constant level through a mixer and reads the result back from the mixed samples,
 * so volume, balance, tempo, fades and looping become plain numbers at known positions. Output is
 * interleaved stereo: frame n has its left sample at 2 * n and its right at 2 * n + 1. The mixer's
 * time moves on only through Mix, so a test sets up its state, mixes a stretch and then asks what
 * is still playing. Successive calls on one mixer continue where the last one ended.
 */
#include "platform/audio/AudioFormat.h"
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include "support/AudioFixtures.h"

namespace tarnwell::platform {
namespace {

// A sound whose every sample is `level`, so mixed levels read off exactly.
std::shared_ptr<const TPcmSound> Constant(float level, double seconds, int rate = kMixRate)
{
    auto sound = std::make_shared<TPcmSound>();
    sound->SampleRate = rate;
    // Two samples a frame, with a fraction of a frame dropped: one second at 22050 Hz gives 44100
    // floats.
    sound->Samples.assign(2 * static_cast<size_t>(seconds * rate), level);
    return sound;
}

// Mixes `frames` frames in game-frame blocks, as the headless player does.
std::vector<float> Mix(TMixer& mixer, size_t frames)
{
    std::vector<float> out(2 * frames);
    // The last block is cut to what remains, so the mixer never writes past the buffer when
    // `frames` is no multiple of the block size.
    for (size_t done = 0; done < frames; done += kFramesPerGameFrame)
        mixer.Mix(out.data() + 2 * done, std::min(kFramesPerGameFrame, frames - done));
    return out;
}

// The number of frames from the start until the output falls silent.
size_t SoundingFrames(const std::vector<float>& out)
{
    // Keeps the last frame with sound on either side, so a silent gap in the middle does not end
    // the count. Wholly silent output gives 0.
    size_t last = 0;
    for (size_t i = 0; i < out.size() / 2; ++i)
        if (out[2 * i] != 0 || out[2 * i + 1] != 0)
            last = i + 1;
    return last;
}

TEST(AudioMixer, BalanceAndVolumeSetTheLevelOfEachSide)
{
    struct TCase {
        int Volume, Balance;
        float Left, Right;
    };
    // Moving the balance off centre lowers only the far side: at 75 the left gets (100 - 75) / 50
    // = half of 0.5, the right keeps it all. The last case expects values out of range to act like
    // the nearest limit, 200 as 100 and -10 as 0.
    for (const TCase& c : {TCase{100, 0, 0.5f, 0.0f}, TCase{100, 100, 0.0f, 0.5f}, TCase{100, 50, 0.5f, 0.5f},
                           TCase{100, 75, 0.25f, 0.5f}, TCase{50, 50, 0.25f, 0.25f}, TCase{0, 50, 0.0f, 0.0f},
                           TCase{200, -10, 0.5f, 0.0f}}) {
        TMixer mixer;
        mixer.PlaySound(Constant(0.5f, 0.1), c.Volume, 100, c.Balance);
        const auto out = Mix(mixer, 100);
        EXPECT_FLOAT_EQ(out[100], c.Left) << "volume " << c.Volume << " balance " << c.Balance;
        EXPECT_FLOAT_EQ(out[101], c.Right) << "volume " << c.Volume << " balance " << c.Balance;
    }
}

TEST(AudioMixer, TempoAndSampleRateSetHowLongASoundLasts)
{
    struct TCase {
        int Rate, Tempo;
        double Seconds; // expected length of a one-second sound
    };
    // Length is one second divided by tempo / 100, whatever the source rate. Tempo 300 expects the
    // length of 150, the upper limit.
    for (const TCase& c : {TCase{kMixRate, 100, 1.0}, TCase{kMixRate, 150, 2.0 / 3}, TCase{kMixRate, 50, 2.0},
                           TCase{22050, 100, 1.0}, TCase{11025, 150, 2.0 / 3}, TCase{kMixRate, 300, 2.0 / 3}}) {
        TMixer mixer;
        mixer.PlaySound(Constant(0.5f, 1.0, c.Rate), 100, c.Tempo, 50);
        // Longer than the slowest case, 2 s at tempo 50, so each sound has ended before
        // SoundsPlaying is asked.
        const auto out = Mix(mixer, 3 * kMixRate);
        EXPECT_NEAR(SoundingFrames(out) / double(kMixRate), c.Seconds, 0.01) << c.Rate << " Hz at " << c.Tempo;
        EXPECT_EQ(mixer.SoundsPlaying(), 0u);
    }
}

TEST(AudioMixer, LimitsTheSumToFullScale)
{
    TMixer mixer;
    mixer.PlaySound(Constant(0.8f, 0.1), 100, 100, 50);
    mixer.PlaySound(Constant(0.8f, 0.1), 100, 100, 50);
    // The plain sum would be 1.6. Ten frames leave most of both sounds unplayed, so the silence
    // below can only come from StopSounds.
    EXPECT_FLOAT_EQ(Mix(mixer, 10)[0], 1.0f);
    mixer.StopSounds();
    EXPECT_FLOAT_EQ(Mix(mixer, 10)[0], 0.0f);
}

TEST(AudioMixer, FadeInRisesToFullLevelInTheGivenTime)
{
    TMixer mixer;
    mixer.PlayWaveMusic(Constant(0.5f, 2.0));
    mixer.FadeInMusic(1000);
    // Mixes 1.5 s: past the fade of 1 s, but short of the music's end at 2 s.
    const auto out = Mix(mixer, 3 * kMixRate / 2);
    EXPECT_LT(out[0], 0.001f);
    // The rise is linear in amplitude: a quarter of the way through, 0.25 * 0.5 = 0.125.
    EXPECT_NEAR(out[2 * (kMixRate / 4)], 0.125f, 0.005f);
    EXPECT_NEAR(out[2 * (kMixRate / 2)], 0.25f, 0.005f);
    EXPECT_FLOAT_EQ(out[2 * kMixRate + 2 * 1000], 0.5f);
    // Compares left samples only. ASSERT ends the test at the first drop rather than reporting
    // thousands of frames.
    for (size_t i = 2; i < 2 * kMixRate; i += 2)
        ASSERT_GE(out[i], out[i - 2]) << "level fell at frame " << i / 2;
}

TEST(AudioMixer, FadeOutFallsToSilenceInTheGivenTimeAndStopsTheMusic)
{
    TMixer mixer;
    mixer.PlayWaveMusic(Constant(0.5f, 2.0));
    Mix(mixer, kMixRate / 10);
    mixer.FadeOutMusic(500);
    EXPECT_TRUE(mixer.MusicPlaying());
    const auto out = Mix(mixer, kMixRate);
    // Halfway through the 500 ms fade, half of the level 0.5 is left.
    EXPECT_NEAR(out[2 * (kMixRate / 4)], 0.25f, 0.005f);
    const size_t sounding = SoundingFrames(out);
    EXPECT_NEAR(sounding, kMixRate / 2, kFramesPerGameFrame);
    EXPECT_FALSE(mixer.MusicPlaying());

    // Fading out with no time stops at once.
    mixer.PlayWaveMusic(Constant(0.5f, 2.0));
    // Nothing is mixed before the check, so the call itself has to stop the music.
    mixer.FadeOutMusic(0);
    EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(AudioMixer, WaveMusicRepeatsAndSaysSoAtTheSameVolumeItWasStartedWith)
{
    TMixer mixer;
    mixer.SetMusicVolume(100);
    mixer.PlayWaveMusic(Constant(0.5f, 0.5));
    mixer.SetMusicVolume(50);
    mixer.SetMusicPanpot(0);
    auto out = Mix(mixer, kMixRate / 4);
    // No glide from the volume before: the first frame is already at 50 %.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FALSE(mixer.MusicLooping());
    // Reaches 0.75 s in total, past the end of the half-second wave.
    out = Mix(mixer, kMixRate / 2);
    EXPECT_TRUE(mixer.MusicLooping());
    // The right side is silent at panpot 0, so the sum is the left level alone, still 0.25 after
    // the repeat.
    EXPECT_FLOAT_EQ(out.back() + out[out.size() - 2], 0.25f);
    EXPECT_EQ(mixer.MidiTick(), 0u);
}

TEST(AudioMixer, MovieSoundPlaysAsQueuedAndWaitsWhilePaused)
{
    TMixer mixer;
    const std::vector<float> sound(2 * 1000, 0.5f);
    // Queue counts frames, not floats: 1000 frames are the 2000 values above.
    mixer.Stream().Queue(sound.data(), 1000);
    mixer.Stream().SetPaused(true);
    EXPECT_EQ(Mix(mixer, 600)[0], 0.0f);
    EXPECT_EQ(mixer.Stream().QueuedFrames(), 1000u);
    mixer.Stream().SetPaused(false);
    // Asks for more than is queued; the 500 frames beyond it must come out silent.
    const auto out = Mix(mixer, 1500);
    EXPECT_EQ(SoundingFrames(out), 1000u);
    EXPECT_EQ(mixer.Stream().QueuedFrames(), 0u);
}

} // namespace
} // namespace tarnwell::platform
