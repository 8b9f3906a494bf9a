// Layouts 1 and 2: as the fight begins the party command and status
// windows slide 8 pixels left on each of 9 frames; layout 2 shows each
// member's face in its column.

#include "battle/BattleSceneFixture.h"

#include "media/InputScript.h"

namespace tarnwell {
namespace {

using namespace testing;

constexpr TFlatColour FaceColour{255, 128, 0};
constexpr int WindowRow = 200;
constexpr int FaceRow = 160 + 8 + 16 + 4;

class BattleWindowSlideTest : public TBattleSceneFixture {
protected:
    BattleWindowSlideTest()
    {
        WritePicture("FaceSet/Ada.png", Flat(192, 192, FaceColour));
        DataBase.Players.Lookup(1).FaceSet = "Ada";
    }

    // Presses the decision key on the party command's Fight and records,
    // on every frame shown, what `measure` finds on the board.
    std::vector<int> FightWhileMeasuring(const std::function<int()>& measure)
    {
        std::vector<int> seen;
        Display.AddFrameHook([&](int64_t) { seen.push_back(measure()); });
        const int64_t at = Display.FramesWaited() + 1;
        Input.UseScript(
            TInputScript::Parse(std::to_string(at) + " decision\n" + std::to_string(at + 1) + "\n", "fight"));
        for (int frame = 0; frame < 14; ++frame)
            Frame();
        return seen;
    }

    // The first column of `row` from the right that is not black, + 1.
    int RightEdge(int row)
    {
        for (int x = 319; x >= 0; --x)
            if (At(x, row) != 0)
                return x + 1;
        return 0;
    }

    int FirstOf(int row, uint16_t colour)
    {
        for (int x = 0; x < 320; ++x)
            if (At(x, row) == colour)
                return x;
        return -1;
    }
};

// The positions seen contain the slide's nine steps in a row.
void ExpectSlide(const std::vector<int>& seen, int from)
{
    std::vector<int> steps;
    for (int k = 1; k <= 9; ++k)
        steps.push_back(from - 8 * k);
    EXPECT_NE(std::search(seen.begin(), seen.end(), steps.begin(), steps.end()), seen.end())
        << ::testing::PrintToString(seen);
}

TEST_F(BattleWindowSlideTest, LayoutOnesStatusWindowSlidesLeftAsTheFightBegins)
{
    DataBase.Battle.Layout = 1;
    Begin();
    // The status window, 244 wide at x 76, ends at the screen's edge.
    ASSERT_EQ(RightEdge(WindowRow), 320);
    ExpectSlide(FightWhileMeasuring([&] { return RightEdge(WindowRow); }), 320);
}

TEST_F(BattleWindowSlideTest, LayoutTwoShowsTheFaceInTheMembersColumnAndSlidesIt)
{
    DataBase.Battle.Layout = 2;
    Begin();
    // Column 0 at the window's x 76, the face a row below its top.
    EXPECT_EQ(FirstOf(FaceRow, FaceColour.Board()), 76);
    EXPECT_EQ(At(76 + 47, 160 + 8 + 16), FaceColour.Board());
    EXPECT_EQ(At(76 + 47, 160 + 8 + 16 + 47), FaceColour.Board());
    ExpectSlide(FightWhileMeasuring([&] { return FirstOf(FaceRow, FaceColour.Board()); }), 76);
    EXPECT_EQ(FirstOf(FaceRow, FaceColour.Board()), 4);
}

} // namespace
} // namespace tarnwell
