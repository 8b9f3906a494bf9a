#include "graphics/AuroraDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarnwell {
namespace {

// A clock whose sleeps pass exactly the time asked for, except one chosen
// sleep that stalls (as when the window is dragged during the wait).
class TStepClock final : public platform::TClock {
public:
    double Milliseconds() const override { return Now; }
    void Sleep(double milliseconds) override { Now += --SleepsUntilStall == 0 ? Stall : milliseconds; }

    double Now = 0;
    int SleepsUntilStall = 0;
    double Stall = 0;
};

struct TPacedDisplay {
    explicit TPacedDisplay(int frameRate)
    {
        auto owned = std::make_unique<TStepClock>();
        Clock = owned.get();
        Display = std::make_unique<TAuroraDraw>(std::move(owned));
        Display->SetFrameRate(frameRate);
        Display->ResetTiming();
    }

    // ElapsedTime at which each of the next `count` frame waits returns.
    std::vector<double> Wait(int count)
    {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            Display->WaitFrame();
            times.push_back(Display->ElapsedTime());
        }
        return times;
    }

    TStepClock* Clock = nullptr;
    std::unique_ptr<TAuroraDraw> Display;
};

TEST(AuroraDrawPacing, FrameRateAndMaxLagFollowTheirRules)
{
    TAuroraDraw display;
    EXPECT_EQ(display.FrameRate(), 20);
    EXPECT_EQ(display.MaxLag(), 4);
    display.SetFrameRate(60);
    display.SetFrameRate(0);
    display.SetFrameRate(-5);
    EXPECT_EQ(display.FrameRate(), 60);

    const std::pair<int, int> lags[] = {{20, 20}, {2, 2}, {1, 1}, {0, 1}, {-3, 1}};
    for (const auto& [set, stored] : lags) {
        display.SetMaxLag(set);
        EXPECT_EQ(display.MaxLag(), stored) << "set " << set;
    }
}

// Frame n of a second is due at n x 1000/60 ms from the second's start; a
// wait returns within the millisecond after its tick, and the base moves by
// whole seconds so that ten seconds are still exactly 600 frames.
TEST(AuroraDrawPacing, FramesComeAtTheirTicksWithoutDrift)
{
    TPacedDisplay paced(60);
    const std::vector<double> times = paced.Wait(601);
    for (size_t k = 0; k < times.size(); ++k) {
        const double due = double(k) * 1000.0 / 60.0;
        EXPECT_GT(times[k], due) << "frame " << k;
        EXPECT_LE(times[k], due + 1.0 + 1e-9) << "frame " << k;
    }
    EXPECT_DOUBLE_EQ(times[600], 10001.0);
}

// Lag = Round((elapsed - base - count x interval) / interval), halves to even.
TEST(AuroraDrawPacing, LagRoundsFramesBehindHalvesToEven)
{
    TPacedDisplay paced(10); // 100 ms frames
    paced.Wait(1);           // frame 0 ran; frame 1 is due at 100
    const std::pair<double, int> cases[] = {
        {40, -1}, {60, 0}, {100, 0}, {150, 0}, {250, 2}, {350, 2}, {450, 4}, {1100, 10},
    };
    for (const auto& [now, lag] : cases) {
        paced.Clock->Now = now;
        EXPECT_EQ(paced.Display->Lag(), lag) << "at " << now << " ms";
    }
}

TEST(AuroraDrawPacing, CatchesUpWithinMaxLag)
{
    TPacedDisplay paced(10);
    paced.Wait(1);
    paced.Clock->Now = 350; // a slow frame: frames 1 to 3 are overdue
    EXPECT_EQ(paced.Wait(4), (std::vector<double>{351, 352, 353, 401}));
}

TEST(AuroraDrawPacing, StartsAfreshBeyondMaxLag)
{
    TPacedDisplay paced(10);
    paced.Wait(1);
    paced.Clock->Now = 700; // six frames behind, MaxLag 4
    EXPECT_EQ(paced.Wait(3), (std::vector<double>{702, 802, 902}));
}

TEST(AuroraDrawPacing, AWaitThatOverranIsNotCaughtUp)
{
    TPacedDisplay paced(10);
    paced.Wait(1);
    // The next wait sleeps once before its first check and then stalls for
    // 500 ms; without the restart frames 3 to 5 would follow at once.
    paced.Clock->SleepsUntilStall = 2;
    paced.Clock->Stall = 500;
    EXPECT_EQ(paced.Wait(3), (std::vector<double>{502, 503, 603}));
}

// The frame already scheduled keeps its tick and the new interval follows;
// counting the frames of this second at the new interval instead would
// stall the game for most of a second.
TEST(AuroraDrawPacing, ChangingTheFrameRateKeepsTheScheduledTick)
{
    TPacedDisplay paced(60);
    paced.Wait(31); // frame 30 ran at 501; frame 31 is due at 516.7
    paced.Display->SetFrameRate(20);
    EXPECT_EQ(paced.Wait(2), (std::vector<double>{517, 567}));
}

TEST(AuroraDrawHeadless, EachWaitIsExactlyOneFrameAndNeverLags)
{
    TAuroraDraw display;
    display.SetHeadless(true);
    display.SetFrameRate(60);
    display.Start();
    std::vector<int64_t> hooked;
    display.AddFrameHook([&](int64_t frame) { hooked.push_back(frame); });
    for (int i = 1; i <= 90; ++i) {
        display.WaitFrame();
        EXPECT_EQ(display.Lag(), 0);
        EXPECT_NEAR(display.ElapsedTime(), i * 1000.0 / 60.0, 1e-9);
    }
    EXPECT_EQ(display.FramesWaited(), 90);
    ASSERT_EQ(hooked.size(), 90u);
    EXPECT_EQ(hooked.front(), 1);
    EXPECT_EQ(hooked.back(), 90);
    display.ResetTiming();
    EXPECT_EQ(display.Lag(), 0);
}

TEST(AuroraDrawHeadless, RemovedHooksAreNotCalled)
{
    TAuroraDraw display;
    display.SetHeadless(true);
    int calls = 0;
    const int id = display.AddFrameHook([&](int64_t) { ++calls; });
    display.WaitFrame();
    display.RemoveFrameHook(id);
    display.WaitFrame();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace tarnwell
