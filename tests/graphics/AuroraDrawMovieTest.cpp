#include "graphics/AuroraDraw.h"

#include "platform/KeyCodes.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioFormat.h"

#include <gtest/gtest.h>

#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

#include <functional>
#include <map>
#include <string>

namespace tarnwell {
namespace {

namespace vk = platform::vk;

// One second of 64 x 48 pictures at 25 a second with a 440 Hz tone.
std::string MakeMovie(const testing::TTempFolder& folder)
{
    const std::string path = folder.Path() + "clip.avi";
    EXPECT_TRUE(testing::RunFfmpeg("-f lavfi -i color=c=red:size=64x48:rate=25:duration=1 "
                                   "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "
                                   "-c:v mpeg4 -q:v 2 -c:a pcm_s16le " +
                                   path));
    return path;
}

// A headless display as the player runs it, with the movie sound mixed
// offline by a frame hook as the harness does.
struct TMovieFixture : ::testing::Test {
    TMovieFixture()
    {
        Display.SetHeadless(true);
        Display.SetFrameRate(60);
        Display.SetScreenMode(smWindow);
        Display.SetMovieAudio(&Engine);
        Display.Start();
        Display.AddFrameHook([this](int64_t frame) {
            Engine.MixFrame();
            if (Display.MoviePlaying())
                Placed[frame] = Display.VideoWindowRect();
            if (const auto step = Steps.find(frame); step != Steps.end())
                step->second();
        });
    }

    // Plays the movie from the display's main routine, so that display keys work.
    void PlayInMain(int x, int y, int width, int height)
    {
        Display.OnMain = [&] {
            Display.PlayMovie(Movie, x, y, width, height);
            Display.Terminate();
        };
        ASSERT_EQ(Display.Run(), 0);
    }

    testing::TTempFolder Folder;
    std::string Movie = MakeMovie(Folder);
    platform::TAudioEngine Engine{platform::TAudioOutput::Offline, [](const std::string& m) { ADD_FAILURE() << m; }};
    TAuroraDraw Display;
    std::map<int64_t, TRect> Placed;                // video window at each frame of the movie
    std::map<int64_t, std::function<void()>> Steps; // what happens at a frame
};

TEST_F(TMovieFixture, PlaysToTheEndHeadlessWithItsSoundAndTheGameGoesOn)
{
    size_t soundLeftAtEnd = 0;
    Display.AddFrameHook([&](int64_t) { soundLeftAtEnd = Engine.StreamQueuedFrames(); });
    Display.SetScreenZoom(true);
    Display.PlayMovie(Movie, 0, 0, 320, 240);

    // One frame per 1/60 second of movie.
    EXPECT_GE(Display.FramesWaited(), 59);
    EXPECT_LE(Display.FramesWaited(), 62);
    ASSERT_EQ(Placed.size(), static_cast<size_t>(Display.FramesWaited()));
    // Zoomed in a window, the whole board's movie fills the 640 x 480 client.
    for (const auto& [frame, rect] : Placed)
        EXPECT_EQ(rect, TRect::Sized(0, 0, 640, 480)) << "frame " << frame;
    // The movie lasted until its sound was played out.
    EXPECT_LT(soundLeftAtEnd, platform::kFramesPerGameFrame);

    EXPECT_FALSE(Display.MoviePlaying());
    EXPECT_TRUE(Display.MovieRect().IsEmpty());
    EXPECT_TRUE(Display.VideoWindowRect().IsEmpty());
    EXPECT_EQ(Engine.StreamQueuedFrames(), 0u);
    const int64_t after = Display.FramesWaited();
    Display.WaitFrame();
    EXPECT_EQ(Display.FramesWaited(), after + 1);
}

TEST_F(TMovieFixture, TheVideoWindowFollowsZoomAndScreenModeChangesDuringTheMovie)
{
    // F5 zooms the window, F4 goes to full screen (headless there is no
    // 320 x 240 mode to refuse it, so the picture is not doubled there).
    Steps[10] = [&] { Display.PostDisplayKey(vk::F5); };
    Steps[20] = [&] { Display.PostDisplayKey(vk::F4); };
    Steps[30] = [&] { Display.SetLowResolution(false); };
    Steps[40] = [&] { Display.PostDisplayKey(vk::F5); };
    PlayInMain(10, 20, 100, 50);

    EXPECT_EQ(Placed.at(5), TRect::Sized(10, 20, 100, 50));
    EXPECT_EQ(Placed.at(15), TRect::Sized(20, 40, 200, 100));
    EXPECT_EQ(Placed.at(25), TRect::Sized(10, 20, 100, 50));
    EXPECT_EQ(Placed.at(35), TRect::Sized(20, 40, 200, 100));  // 640 x 480, doubled
    EXPECT_EQ(Placed.at(45), TRect::Sized(170, 140, 100, 50)); // 640 x 480, centred
    // Held only while switching: the movie loses no time to the changes.
    EXPECT_LE(Display.FramesWaited(), 62);
}

TEST_F(TMovieFixture, AnInactiveWindowHoldsTheMovieAndItsSound)
{
    size_t queuedWhenHeld = 0;
    Steps[10] = [&] { Display.InputState().SetActive(false); };
    Steps[12] = [&] { queuedWhenHeld = Engine.StreamQueuedFrames(); };
    Steps[40] = [&] {
        EXPECT_EQ(Engine.StreamQueuedFrames(), queuedWhenHeld);
        Display.InputState().SetActive(true);
    };
    Display.PlayMovie(Movie, 0, 0, 320, 240);
    // The 30 frames held come on top of the movie's 60.
    EXPECT_GE(Display.FramesWaited(), 88);
    EXPECT_LE(Display.FramesWaited(), 93);
}

TEST_F(TMovieFixture, AFileThatCannotPlayRaisesTheDirectShowErrorNamingIt)
{
    const std::string garbage = Folder.Write("garbage.avi", std::string(4000, '\x5A'));
    const std::string soundOnly = Folder.Path() + "tone.wav";
    ASSERT_TRUE(testing::RunFfmpeg("-f lavfi -i sine=duration=0.2 " + soundOnly));
    struct TCase {
        std::string Path;
        std::string Reason;
    };
    for (const TCase& c : {TCase{Folder.Path() + "missing.avi", "VFW_E_NOT_FOUND"},
                           TCase{garbage, "VFW_E_INVALID_FILE_FORMAT"}, TCase{soundOnly, "VFW_E_UNSUPPORTED_STREAM"}}) {
        try {
            Display.PlayMovie(c.Path, 0, 0, 320, 240);
            ADD_FAILURE() << "played " << c.Path;
        } catch (const EDirectShowError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.Reason, c.Reason);
            EXPECT_EQ(message.rfind("DirectShow Error\r(" + c.Reason + ")\r", 0), 0u) << message;
            EXPECT_NE(message.find("\"" + c.Path + "\""), std::string::npos) << message;
        }
        EXPECT_FALSE(Display.MoviePlaying());
        EXPECT_TRUE(Display.VideoWindowRect().IsEmpty());
    }
    EXPECT_EQ(Display.FramesWaited(), 0);
}

// A clock that only moves when slept on, and can be made to jump.
class TJumpClock final : public platform::TClock {
public:
    double Milliseconds() const override { return Now; }
    void Sleep(double milliseconds) override { Now += milliseconds; }

    double Now = 0;
};

TEST(AuroraDrawMovie, TheGameDoesNotCatchUpOnAStallAtTheMoviesEnd)
{
    testing::TTempFolder folder;
    const std::string movie = MakeMovie(folder);
    auto owned = std::make_unique<TJumpClock>();
    TJumpClock& clock = *owned;
    TAuroraDraw display(std::move(owned)); // paced by the clock, no window
    display.SetFrameRate(60);
    display.ResetTiming();
    display.AddFrameHook([&](int64_t frame) {
        if (frame == 30)
            clock.Now += 2000;
    });
    display.PlayMovie(movie, 0, 0, 320, 240);
    EXPECT_LE(display.FramesWaited(), 31);
    EXPECT_EQ(display.Lag(), 0);
}

} // namespace
} // namespace tarnwell
