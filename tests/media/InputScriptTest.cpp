/*
 * Checks how a text script becomes held buttons per frame, and how that script then stands in for
 * the keyboard. The first tests ask a parsed script directly what is held at a given frame. The
 * fixture tests hand one to the input object and advance the display with WaitFrame, whose frame
 * count selects the script line in force; Update then samples it. Display keys named in a script
 * act on the display and never show up among the button bits.
 */
#include "media/InputScript.h"

#include "core/Errors.h"
#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace tarnwell {
namespace {

namespace vk = platform::vk;

// Button masks hold one bit per button index, so the index has to stay below 32 for the shift to
// be defined.
constexpr uint32_t Bit(int button)
{
    return 1u << button;
}

TEST(InputScript, HeldButtonsLastUntilTheNextFrameLine)
{
    // The text mixes the forms the parser has to take: whole-line and trailing comments, an empty
    // line, a CRLF ending, leading and repeated spaces, and names in either case.
    const TInputScript script = TInputScript::Parse(
        "# walk down, confirm, then reset\n"
        "\n"
        "10 down            # from frame 10 on\r\n"
        "  20   Down Decision\n"
        "21 down\n"
        "30 mouse-left mouse-right shift ctrl 0 9 plus minus multiply divide period\n"
        "40 f12 F4\n"
        "41 F5 left\n",
        "walk.txt");
    // Probes sit on both sides of a change. Frame 19 still answers from the line for 10, frame 20
    // adds decision, and 21 loses it again because its line names down alone. Frame 1000 shows
    // that the last line holds without end.
    const std::pair<int64_t, uint32_t> held[] = {
        {0, 0},
        {9, 0},
        {10, Bit(ibDown)},
        {19, Bit(ibDown)},
        {20, Bit(ibDown) | Bit(ibDecision)},
        {21, Bit(ibDown)},
        {30, Bit(ibMouseLeft) | Bit(ibMouseRight) | Bit(ibShift) | Bit(ibCtrl) | Bit(ibDigit0) | Bit(ibDigit0 + 9) |
                 Bit(ibPlus) | Bit(ibMinus) | Bit(ibMultiply) | Bit(ibDivide) | Bit(ibPeriod)},
        {40, 0}, // a line names everything held: display keys alone release the rest
        {1000, Bit(ibLeft)},
    };
    for (const auto& [frame, buttons] : held)
        EXPECT_EQ(script.HeldAt(frame), buttons) << "frame " << frame;
    // Display keys keep the order in which the line names them, F12 before F4.
    EXPECT_EQ(script.DisplayKeysAt(40), (std::vector<int>{vk::F12, vk::F4}));
    EXPECT_EQ(script.DisplayKeysAt(41), (std::vector<int>{vk::F5}));
    EXPECT_TRUE(script.DisplayKeysAt(42).empty()); // one-shot
    EXPECT_TRUE(script.DisplayKeysAt(39).empty());
}

TEST(InputScript, FaultsNameTheFileAndLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"down 10\n", "Input file \"bad.txt\", line 1: \"down\" is not a frame number."},
        {"# fine\n10 down\n20 jump\n", "Input file \"bad.txt\", line 3: unknown button \"jump\"."},
        {"10 down\n5 up\n", "Input file \"bad.txt\", line 2: frame 5 does not come after frame 10."},
        {"10 down\n10 up\n", "Input file \"bad.txt\", line 2: frame 10 does not come after frame 10."},
        {"-1 down\n", "Input file \"bad.txt\", line 1: \"-1\" is not a frame number."},
        {"12x\n", "Input file \"bad.txt\", line 1: \"12x\" is not a frame number."},
        {"99999999999999999999 up\n",
         "Input file \"bad.txt\", line 1: \"99999999999999999999\" is not a frame number."},
        {"0 F12\n", "Input file \"bad.txt\", line 1: display key \"F12\" needs a frame of 1 or more."},
        {"5 down,up\n", "Input file \"bad.txt\", line 1: unknown button \"down,up\"."},
    };
    for (const auto& [text, message] : cases) {
        try {
            TInputScript::Parse(text, "bad.txt");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const EFileError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(InputScript, LoadsFromFileAndNamesAMissingOne)
{
    const std::string path = std::string(TARNWELL_BINARY_DIR) + "/input-script-test.txt";
    // The stream is a temporary, closed at the end of this statement, so the text is written out
    // before the load below opens the file.
    std::ofstream(path) << "3 up\n";
    EXPECT_EQ(TInputScript::LoadFromFile(path).HeldAt(3), Bit(ibUp));
    // With the file gone, the same path serves as the missing one.
    std::remove(path.c_str());
    try {
        TInputScript::LoadFromFile(path);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const EFileError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Input file \"" + path + "\" cannot be read"))
            << error.what();
        EXPECT_TRUE(std::string(error.what()).ends_with("there is no such file.)")) << error.what();
    }
}

struct TScriptedRun : ::testing::Test {
    TScriptedRun()
    {
        Display.SetHeadless(true);
        Display.Start();
    }

    void Use(const char* text) { Input.UseScript(TInputScript::Parse(text, "run.txt")); }

    // Declared before Input, which is constructed from it; members are destroyed in reverse order,
    // so the display also outlives the input.
    TAuroraDraw Display;
    TMultiInput Input{Display};
};

// The script's buttons pass through the same sampling as keys: Trigger on the
// first frame held, Repeat by the repeat rule, Dir4 by the axis rule.
TEST_F(TScriptedRun, ButtonsBehaveAsHeldKeys)
{
    // The line for frame 31 names no button and so releases decision. Frame 2 repeats right
    // because a line replaces the one before it.
    Use("0 right\n"
        "2 right down\n"
        "30 decision\n"
        "31\n");
    std::vector<int64_t> downRepeats;
    std::vector<int64_t> decisionTriggers;
    Input.Update(); // frame 0, before the first wait
    EXPECT_EQ(Input.Trigger(), Bit(ibRight));
    EXPECT_EQ(Input.Dir4(), 6);
    // Key presses do not reach a scripted input.
    Display.InputState().SetKey(vk::Escape, true);
    // Thirty-two waits carry the count one frame past the last script line.
    for (int i = 0; i < 32; ++i) {
        Display.WaitFrame();
        Input.Update();
        const int64_t frame = Display.FramesWaited();
        EXPECT_FALSE(Input.Pressed(ibCancel));
        if (frame >= 2 && frame < 30) {
            EXPECT_EQ(Input.Dir4(), 2) << "frame " << frame; // down was added last
        }
        if (Input.Repeated(ibDown))
            downRepeats.push_back(frame);
        if (Input.Triggered(ibDecision))
            decisionTriggers.push_back(frame);
    }
    // Down held from frame 2: its 1st, 24th and 28th frames.
    EXPECT_EQ(downRepeats, (std::vector<int64_t>{2, 25, 29}));
    EXPECT_EQ(decisionTriggers, (std::vector<int64_t>{30}));
    // Decision was held on frame 30 alone, so at frame 32 nothing is left down.
    EXPECT_EQ(Input.Press(), 0u);
}

// Fades wait frames without Update; a button pressed and released during
// them still shows as one press at the next Update.
TEST_F(TScriptedRun, PressesDuringFramesWithoutUpdateAreKept)
{
    Use("3 cancel\n4\n");
    // The waits pass frames 1 to 6, while cancel is held on frame 3 only; by the Update below it
    // has long been released.
    for (int i = 0; i < 6; ++i)
        Display.WaitFrame();
    Input.Update();
    EXPECT_EQ(Input.Trigger(), Bit(ibCancel));
    EXPECT_EQ(Input.Press(), 0u);
}

TEST_F(TScriptedRun, DisplayKeysReachTheDisplay)
{
    Use("3 F12\n"
        "5 F4\n"
        "6 F5\n");
    std::vector<int64_t> mainStartedAt;
    // The body never returns by itself, so a second entry in the list can only come from the
    // display leaving it and starting it again. That happens at frame 3, where the script presses
    // F12.
    Display.OnMain = [&] {
        mainStartedAt.push_back(Display.FramesWaited());
        for (;;) {
            Display.WaitFrame();
            Input.Update();
        }
    };
    // Ends the run after the last script line at frame 6; the main loop has no exit of its own.
    Display.AddFrameHook([&](int64_t frame) {
        if (frame == 8)
            Display.Terminate();
    });
    EXPECT_EQ(Display.Run(), 0);
    EXPECT_EQ(mainStartedAt, (std::vector<int64_t>{0, 3}));
    // F4 and F5 come after the restart, so these two checks also show that the script keeps its
    // place across it.
    EXPECT_EQ(Display.ScreenMode(), smWindow);
    EXPECT_TRUE(Display.ScreenZoom());
}

} // namespace
} // namespace tarnwell
