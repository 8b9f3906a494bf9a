/*
 * Runs TAuroraDraw without a window and checks how a run starts, restarts, ends and reports
 * errors, and where the picture lands on the screen. Most tests share a fixture with a started 60
 * frames-per-second display: they set OnMain, add frame hooks that terminate or post a key at a
 * chosen frame, then call Run. The evidence is Run's return value, the captured standard error and
 * the frame counts at which the main routine began. Hooks and OnMain have to be in place before
 * Run, since it does not return until something ends it.
 */
#include "graphics/AuroraDraw.h"

#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace tarnwell {
namespace {

namespace vk = platform::vk;

struct TRunFixture : ::testing::Test {
    TRunFixture()
    {
        Display.SetHeadless(true);
        Display.SetFrameRate(60);
        Display.SetTitle("Quest");
        Display.Start();
    }

    // Ends the run once the given frame has been waited for.
    void StopAfter(int64_t lastFrame)
    {
        Display.AddFrameHook([this, lastFrame](int64_t frame) {
            if (frame == lastFrame)
                Display.Terminate();
        });
    }

    // A main routine that only waits frames, as the game's main loop does.
    void LoopForever()
    {
        // The loop has no exit of its own, so control leaves it only by an exception coming out of
        // WaitFrame. That is how both Terminate and a reset get past it to Run.
        for (;;)
            Display.WaitFrame();
    }

    TAuroraDraw Display;
};

TEST_F(TRunFixture, RunEndsSilentlyWithZeroWhenTerminated)
{
    int mains = 0;
    Display.OnMain = [&] {
        ++mains;
        LoopForever();
    };
    StopAfter(25);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Display.Run(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mains, 1);
    EXPECT_EQ(Display.FramesWaited(), 25);
    EXPECT_FALSE(Display.InMain());
}

// A main routine that returns is run again after one frame wait.
TEST_F(TRunFixture, RunCallsMainAgainAfterItReturns)
{
    std::vector<int64_t> startedAt;
    Display.OnMain = [&] { startedAt.push_back(Display.FramesWaited()); };
    StopAfter(3);
    EXPECT_EQ(Display.Run(), 0);
    // Main starts at 0 and returns, frame 1 passes, it starts at 1, frame 2 passes, it starts at
    // 2, and frame 3 terminates. No start is recorded at 3 because the wait never returns to the
    // loop.
    EXPECT_EQ(startedAt, (std::vector<int64_t>{0, 1, 2}));
}

TEST_F(TRunFixture, ResetUnwindsMainAndStartsItAgain)
{
    std::vector<int64_t> startedAt;
    Display.OnMain = [&] {
        startedAt.push_back(Display.FramesWaited());
        for (;;) {
            Display.WaitFrame();
            // A reset does not set the frame count back, so the second main starts at 5, next sees
            // 6 and does not ask for another reset. It then waits on until the hook stops it at 8.
            if (Display.FramesWaited() == 5)
                Display.RequestReset();
        }
    };
    StopAfter(8);
    EXPECT_EQ(Display.Run(), 0);
    EXPECT_EQ(startedAt, (std::vector<int64_t>{0, 5}));
}

TEST_F(TRunFixture, F12ResetsWhileMainRuns)
{
    std::vector<int64_t> startedAt;
    Display.OnMain = [&] {
        startedAt.push_back(Display.FramesWaited());
        LoopForever();
    };
    Display.AddFrameHook([&](int64_t frame) {
        if (frame == 4)
            Display.PostDisplayKey(vk::F12);
    });
    StopAfter(6);
    EXPECT_EQ(Display.Run(), 0);
    // The key is handled before frame 4's wait returns.
    EXPECT_EQ(startedAt, (std::vector<int64_t>{0, 4}));
}

TEST_F(TRunFixture, DisplayKeysActOnlyWhileMainRuns)
{
    // The mode is set before OnModeChange is attached, so the counter sees only changes made by
    // keys.
    Display.SetScreenMode(smWindow);
    int modeChanges = 0;
    Display.OnModeChange = [&] { ++modeChanges; };
    // Nothing is running main yet, so these keys must be consumed without effect: no mode or zoom
    // change, and no reset thrown by F12.
    for (int key : {vk::F4, vk::F5, vk::F12})
        Display.PostDisplayKey(key);
    EXPECT_NO_THROW(Display.ProcessMessages());
    EXPECT_EQ(Display.ScreenMode(), smWindow);
    EXPECT_FALSE(Display.ScreenZoom());

    Display.OnMain = [&] {
        Display.PostDisplayKey(vk::F4);
        Display.ProcessMessages();
        EXPECT_EQ(Display.ScreenMode(), smFullScreen);
        Display.PostDisplayKey(vk::Return, true);
        Display.ProcessMessages();
        EXPECT_EQ(Display.ScreenMode(), smWindow);
        Display.PostDisplayKey(vk::Return); // Enter alone is the decision key, not ours
        Display.PostDisplayKey(vk::F5);
        Display.ProcessMessages();
        EXPECT_EQ(Display.ScreenMode(), smWindow);
        EXPECT_TRUE(Display.ScreenZoom());
        // Without this, Run would call the routine again after its return and the key sequence
        // would be repeated.
        Display.Terminate();
    };
    EXPECT_EQ(Display.Run(), 0);
    // The two changes are F4 to full screen and Alt+Enter back to the window. The zoom key F5 does
    // not count as a mode change.
    EXPECT_EQ(modeChanges, 2);
}

TEST_F(TRunFixture, AltF4EndsTheRunEvenOutsideMain)
{
    Display.PostDisplayKey(vk::F4, true);
    EXPECT_THROW(Display.ProcessMessages(), EAuroraDrawAbort);
    EXPECT_EQ(Display.ScreenMode(), smFullScreen);
}

TEST_F(TRunFixture, ErrorsAreReportedOnStandardErrorWithTheTitle)
{
    struct TCase {
        std::function<void()> Raise;
        std::string Output;
    };
    const TCase cases[] = {
        {[] { throw EFileError("File Map0003.lmu is missing."); }, "Quest: File Map0003.lmu is missing.\n"},
        {[] { throw EDirectDrawError("No available video device"); },
         "Quest: DirectDraw Error\n(No available video device)\n"},
        {[] { throw std::bad_alloc(); }, "Quest: Insufficient memory.\n"},
        {[] { throw 42; }, "Quest: An unknown error occurred.\n"},
    };
    // One display serves all four runs, so a run that failed must leave it able to run again.
    for (const TCase& c : cases) {
        Display.OnMain = c.Raise;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Display.Run(), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.Output);
    }
}

TEST(AuroraDrawErrors, StartupErrorsGoToStandardErrorWhenHeadless)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TAuroraDraw::ShowStartupError("Zephrine", "Sonorra.dll not found.", true), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Zephrine: Sonorra.dll not found.\n");
}

TEST(AuroraDrawErrors, AbortAndResetReportNothing)
{
    TAuroraDraw display;
    display.SetHeadless(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(display.ReportError(std::make_exception_ptr(EAuroraDrawAbort())), 0);
    // Abort and reset are control flow carried by exceptions, so they give 0 and no text, where a
    // real error makes Run return 1.
    EXPECT_EQ(display.ReportError(std::make_exception_ptr(EAuroraDrawReset())), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Where the 320 x 240 board lands: a window of 1x or 2x, a real 320 x 240
// mode, or a 640 x 480 screen with the picture doubled or centred.
TEST(AuroraDrawDestination, FollowsModeZoomAndResolution)
{
    struct TCase {
        TScreenMode Mode;
        bool Zoom;
        bool LowResolution;
        TRect Destination;
    };
    // In low resolution full screen the zoom makes no difference. The centred case leaves (640 -
    // 320) / 2 = 160 pixels at the left and (480 - 240) / 2 = 120 at the top.
    const TCase cases[] = {
        {smWindow, false, true, TRect::Sized(0, 0, 320, 240)},
        {smWindow, true, true, TRect::Sized(0, 0, 640, 480)},
        {smFullScreen, false, true, TRect::Sized(0, 0, 320, 240)},
        {smFullScreen, true, true, TRect::Sized(0, 0, 320, 240)},
        {smFullScreen, false, false, TRect::Sized(160, 120, 320, 240)},
        {smFullScreen, true, false, TRect::Sized(0, 0, 640, 480)},
    };
    for (const TCase& c : cases) {
        TAuroraDraw display;
        display.SetHeadless(true);
        display.SetScreenMode(c.Mode);
        display.SetScreenZoom(c.Zoom);
        display.SetLowResolution(c.LowResolution);
        display.Start();
        EXPECT_EQ(display.DestinationRect(), c.Destination)
            << "mode " << c.Mode << " zoom " << c.Zoom << " low " << c.LowResolution;
        // Toggling the zoom at run time moves the picture the same way.
        display.SetScreenZoom(!c.Zoom);
        display.SetScreenZoom(c.Zoom);
        EXPECT_EQ(display.DestinationRect(), c.Destination);
    }
}

} // namespace
} // namespace tarnwell
