/*
 * Drives a message window frame by frame without a visible display and compares what it types,
 * stores and shows. Show opens the window and feeds it lines, Frame passes simulated keys through
 * the input to the window, and TypeAll runs frames until the text is out. The recording subclass
 * keeps the drawn units with position and colour, so a test can tell when a unit appeared and
 * where. The first opening plays an animation over several frames, but opening again without a
 * release or close skips it, which shifts the frame counts by one between tests.
 */
#include "ui/MessageWindow.h"

#include "graphics/AuroraDraw.h"
#include "media/MultiInput.h"
#include "platform/KeyCodes.h"
#include "ui/MessagePool.h"
#include "ui/WindowTestHost.h"
#include "world/GameContext.h"
#include "world/HeroNames.h"
#include "world/LGD_System.h"
#include "world/WorldMessageHost.h"

#include <gtest/gtest.h>

#include <map>

namespace tarnwell {
namespace {

namespace vk = platform::vk;
using testing::TWindowTestHost;

struct TDrawnUnit {
    int X;
    int Y;
    std::string Text;
    int Color;
    bool operator==(const TDrawnUnit&) const = default;
};

// Records every piece of text the window types.
class TRecordingMessageWindow : public TLcfMessageWindow {
public:
    using TLcfMessageWindow::TLcfMessageWindow;
    void DrawText(int x, int y, std::string_view text, int color, bool immediate) override
    {
        // Records before passing the call on, so a unit is listed whether or not the base class
        // paints it at once.
        Drawn.push_back({x, y, std::string(text), color});
        TLcfMessageWindow::DrawText(x, y, text, color, immediate);
    }
    std::vector<TDrawnUnit> Drawn;
};

class TNames : public THeroNames {
public:
    std::string HeroName(int hero) const override
    {
        const auto at = Names.find(hero);
        // An unknown hero has an empty name, which is what \N[5] expands to below.
        return at == Names.end() ? std::string() : at->second;
    }
    std::map<int, std::string> Names{{0, "Lead"}, {1, "Aria"}, {12, "Bo"}};
};

class MessageWindowTest : public ::testing::Test {
protected:
    MessageWindowTest() : Input(Display), MessageHost(Game), Window(Host, MessageHost)
    {
        Display.SetHeadless(true);
        Host.Scene = snField;
        Game.System = &System;
        Game.Input = &Input;
        Game.HeroNames = &Names;
    }

    void Frame(std::initializer_list<int> keys = {})
    {
        // The keys go down before Input.Update samples them and up again before the window runs.
        // The window therefore sees the press through Input, and a following plain Frame does not
        // find the key still held. A key set directly on the display's input state stays down
        // across frames.
        for (int key : keys)
            Display.InputState().SetKey(key, true);
        Input.Update();
        Host.Repeat = Input.Repeat();
        for (int key : keys)
            Display.InputState().SetKey(key, false);
        Window.Update();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // Opens a message with the lines and lets it finish opening.
    void Show(std::initializer_list<std::string_view> lines)
    {
        Window.OpenMessage();
        for (std::string_view line : lines)
            Window.AddLine(line);
        // On a fresh window the frame that makes it active also types the first unit. A window
        // that was already open is active at once, so this loop runs no frame and nothing is typed
        // yet.
        while (!Window.IsActive())
            Frame();
    }

    // Frames until everything is typed; the number of frames it took.
    int TypeAll()
    {
        int frames = 0;
        // The limit ends the loop when a message stops for a key, which this helper does not
        // press.
        while (!Window.TypingDone() && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const TDrawnUnit& unit : Window.Drawn)
            texts.push_back(unit.Text);
        return texts;
    }

    // Members are built in this order and destroyed in reverse: Input takes Display, MessageHost
    // takes Game, and Window takes Host and MessageHost, so Window must come after them.
    TAuroraDraw Display;
    TMultiInput Input;
    TWindowTestHost Host;
    TLcfgSystem System;
    TNames Names;
    TGameContext Game;
    TWorldMessageHost MessageHost;
    TRecordingMessageWindow Window;
};

TEST(ReadBracketNumberTest, LastSuccessfulParseCounts)
{
    struct TCase {
        const char* Text;
        int Value;
        size_t End;
    };
    // The value is that of the longest run after the bracket that still parsed as a number, or -1
    // if none did. In "[12a3]" the runs 1 and 12 parse, 12a and 12a3 do not, so 12 stays. In
    // "[99999999999]" nine digits still fit 32 bits and ten do not. The position ends behind the
    // closing bracket, at the end of the text if there is none, and does not move if the text does
    // not start with a bracket.
    const TCase cases[] = {
        {"[12]x", 12, 4},
        {"[12a]x", 12, 5},
        {"[-5]", -5, 4},
        {"[]", -1, 2},
        {"[7", 7, 2},
        {"x[3]", -1, 0},
        {"[a1]", -1, 4},
        {"[99999999999]", 999999999, 13},
        {"[-]", -1, 3},
        {"[+8]", 8, 4},
        {"[-2147483648]", INT32_MIN, 13},
        {"[12a3]", 12, 6},
    };
    for (const TCase& c : cases) {
        size_t pos = 0;
        EXPECT_EQ(ReadBracketNumber(c.Text, pos), c.Value) << c.Text;
        EXPECT_EQ(pos, c.End) << c.Text;
    }
}

TEST_F(MessageWindowTest, AddLineExpandsNamesVariablesAndSpaces)
{
    System.SetVariable(3, -42);
    // Names and variables are replaced when the line is added, with either case of the letter.
    // \V[3]\v[9] gives -42 followed by the 0 of an unset variable, hence "-420". Colour codes and
    // the doubled backslash stay in the line for the typing to handle, and \_ becomes the single
    // byte 1.
    Show({"\\N[1] and \\n[0]", "\\V[3]\\v[9]", "a\\_b \\\\ \\C[2]", "\\N[5]|\\N|\\V"});
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and b is one.
    EXPECT_EQ(Window.Lines(), (std::vector<std::string>{"Aria and Lead", "-420",
                                                        "a\x01"
                                                        "b \\\\ \\C[2]",
                                                        "|"
                                                        "|0"}));
}

TEST_F(MessageWindowTest, AFifthLineIsIgnored)
{
    Show({"1", "2", "3", "4", "5"});
    EXPECT_EQ(Window.LineCount(), 4);
    // Choices share the four lines with the text, so a full window refuses them too.
    Window.AddChoice("more");
    EXPECT_EQ(Window.ChoiceCount(), 0);
}

TEST_F(MessageWindowTest, ColourAndSpeedCodes)
{
    struct TCase {
        const char* Text;
        int Color;
        int Speed;
    };
    // Colours 5 and 19 are taken, while 25 and -1 fall back to 0. Speeds are held between 1 and
    // 20, and \S without a number reads as -1 and so becomes 1. The speed cases expect colour 0
    // after a case that chose 19, so a new message starts with the default colour.
    const TCase cases[] = {
        {"\\C[5]a", 5, 1}, {"\\C[25]a", 0, 1}, {"\\C[-1]a", 0, 1},  {"\\c[19]a", 19, 1},
        {"\\S[0]a", 0, 1}, {"\\Sa", 0, 1},     {"\\S[99]a", 0, 20}, {"\\s[7]a", 0, 7},
    };
    for (const TCase& c : cases) {
        // Cleared before Show, since the frame that opens the window may already type the unit.
        Window.Drawn.clear();
        Show({c.Text});
        TypeAll();
        ASSERT_EQ(Window.Drawn.size(), 1u) << c.Text;
        EXPECT_EQ(Window.Drawn[0].Color, c.Color) << c.Text;
        EXPECT_EQ(Window.Speed(), c.Speed) << c.Text;
    }
}

TEST_F(MessageWindowTest, TypingUnitsAndSpeed)
{
    // Speed 1: "ab" is one unit in one frame.
    Show({"ab"});
    Frame();
    EXPECT_EQ(Texts(), std::vector<std::string>{"ab"});
    EXPECT_TRUE(Window.TypingDone());

    // Speed 2: two units with a one-frame wait after each.
    Window.Drawn.clear();
    // The window is still open from the first message, so the next Frame is the one that types
    // "a".
    Show({"\\S[2]ab", "c"});
    Frame();
    EXPECT_EQ(Texts(), std::vector<std::string>{"a"});
    Frame();
    EXPECT_EQ(Texts().size(), 1u) << "waits one frame";
    Frame();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b"}));
    TypeAll();
    EXPECT_EQ(Window.Drawn.back(), (TDrawnUnit{8, 24, "c", 0}));
}

TEST_F(MessageWindowTest, UnitsKeepSymbolsAndTwoByteCharactersWhole)
{
    const std::string kana = "\x82\xA0";
    Show({"$A" + kana + "$$x\\\\y", "ab\\.c$"});
    TypeAll();
    // Speed 1 types pairs, but a pair is cut short where a symbol, a code or a two-byte character
    // begins: x stands alone before the escaped backslash, and c before the last $. The escaped
    // backslash counts as one character and pairs with y.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"$A", kana, "$$", "x", "\\y", "ab", "c", "$"}));
    // "$A" advances 12 pixels, "$$" draws one "$" and advances 6.
    EXPECT_EQ(Window.Drawn[1].X, 8 + 12);
    EXPECT_EQ(Window.Drawn[2].X, 8 + 24);
    EXPECT_EQ(Window.Drawn[3].X, 8 + 30);
}

TEST_F(MessageWindowTest, TextPastTheRightEdgeIsConsumedButNotDrawn)
{
    // 31 pairs at speed 1, one per frame; only those starting at x <= 298
    // are drawn.
    Show({std::string(60, 'x') + "yz"});
    EXPECT_EQ(TypeAll(), 30) << "the frame the window opened typed the first pair";
    // Pair i starts at 8 + 12 * i. Pair 24 starts at 296 and is drawn, pair 25 would start at 308
    // and is not, which makes 25 units.
    ASSERT_EQ(Window.Drawn.size(), 25u);
    EXPECT_EQ(Window.Drawn.back().X, 8 + 24 * 12);
}

TEST_F(MessageWindowTest, PausesAndKeyWait)
{
    Show({"a\\.b\\!c"});
    EXPECT_EQ(Texts(), std::vector<std::string>{"a"});
    Frame();
    // The frame that meets the pause code only sets the wait. Fifteen more frames count it down,
    // and the one after them types "b".
    EXPECT_EQ(Window.Wait(), 15);
    Frames(15);
    EXPECT_EQ(Texts().size(), 1u);
    Frame();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b"}));
    Frame();
    EXPECT_TRUE(Window.KeyWait());
    Frames(10);
    EXPECT_EQ(Texts().size(), 2u) << "waits for the key";
    // The key ends the wait and the same frame types the next unit.
    Frame({vk::Return});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MessageWindowTest, DecisionClosesAndAutoCloseClosesAlone)
{
    Show({"done"});
    TypeAll();
    Frames(5);
    EXPECT_TRUE(Window.IsActive());
    Frame({vk::Return});
    EXPECT_EQ(Window.ClosingState(), 1);
    Frames(8);
    EXPECT_FALSE(Window.IsOpen());
    // Closing resets this flag, so the next Show plays the opening animation again.
    EXPECT_FALSE(Window.OpenedBefore());

    Show({"bye\\^"});
    TypeAll();
    Frames(2);
    EXPECT_GT(Window.ClosingState(), 0);
}

TEST_F(MessageWindowTest, ShiftInTestPlayTypesWholeLines)
{
    Game.TestPlay = true;
    Display.InputState().SetKey(vk::LShift, true);
    Show({"\\S[5]abc\\.def", "gh\\<ij", "kl"});
    Frame();
    // One line is typed per frame: the first in the frame that opened the window, the second in
    // this one up to \<. Speed 5 makes units of one character, and the pause in the first line is
    // passed over.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
    Frame();
    EXPECT_EQ(Texts().back(), "h") << "instant is off for the rest of the line";
    Display.InputState().SetKey(vk::LShift, false);
}

TEST_F(MessageWindowTest, ChoiceStoresTheIndexOrTheCancelSetting)
{
    struct TCase {
        int CancelSetting;
        std::vector<int> Keys;
        int Stored; // -1 nothing
    };
    // The cancel setting is one more than the index it stores, so 5 gives 4 although there are
    // just two choices, and 0 makes Escape do nothing.
    const TCase cases[] = {
        {0, {vk::Escape}, -1},
        {5, {vk::Escape}, 4},
        {2, {vk::Escape}, 1},
        {0, {vk::Down, vk::Return}, 1},
    };
    for (const TCase& c : cases) {
        int stored = -1;
        Show({"Which?"});
        Window.AddChoice("yes");
        Window.AddChoice("no");
        Window.CancelSetting = c.CancelSetting;
        Window.ResultTarget = [&](int index) { stored = index; };
        TypeAll();
        // The choices become selectable one frame after the typing is done.
        Frame();
        ASSERT_TRUE(Window.Selectable());
        for (int key : c.Keys)
            Frame({key});
        EXPECT_EQ(stored, c.Stored) << c.CancelSetting;
        EXPECT_EQ(Window.ClosingState() > 0, c.Stored >= 0);
        // The first case leaves its message open, so the window is released before the next one
        // starts.
        Window.Release();
    }
}

TEST_F(MessageWindowTest, PriceCheckRefusesTheFirstEntry)
{
    Host.Gold = 10;
    int stored = -1;
    Window.OpenMessage();
    Window.AddChoice("stay");
    Window.AddChoice("leave");
    Window.PriceCheck = true;
    Window.Price = 11;
    Window.ResultTarget = [&](int index) { stored = index; };
    TypeAll();
    Frame();
    Frame({vk::Return});
    EXPECT_EQ(stored, -1);
    EXPECT_TRUE(Window.IsActive());
    // Gold equal to the price is enough; the refusal above left the window open for a second try.
    Host.Gold = 11;
    Frame({vk::Return});
    EXPECT_EQ(stored, 0);
}

TEST_F(MessageWindowTest, NumberInput)
{
    Show({"How many?"});
    Window.Digits = 3;
    Window.NumberVariable = 4;
    TypeAll();
    Frames(2);
    ASSERT_TRUE(Window.InNumberInput());
    EXPECT_EQ(Window.NumberValue(), 0) << "starts at 000";
    // The cursor starts on the hundreds, so Up gives 100. Two times Down goes 1 + 9 = 10, which is
    // 0, and then 0 + 9 = 9.
    Frame({vk::Up});
    EXPECT_EQ(Window.NumberValue(), 100);
    Frame({vk::Down});
    Frame({vk::Down});
    EXPECT_EQ(Window.NumberValue(), 900) << "down adds 9, modulo 10";
    Frame({vk::Right});
    Frame({vk::Right});
    Frame({vk::Up});
    EXPECT_EQ(Window.NumberValue(), 901);
    Frame({vk::Return});
    EXPECT_EQ(System.Variable(4), 901);
}

TEST_F(MessageWindowTest, GoldCodeOpensTheGoldWindowOnTheField)
{
    Show({"\\$Prices"});
    EXPECT_TRUE(Window.GoldWindow().IsOpen());
    EXPECT_EQ(Window.GoldWindow().Y(), 0) << "the message is at the bottom";
    Window.Release();
    EXPECT_FALSE(Window.GoldWindow().IsOpen());

    Host.Scene = snMenu;
    Show({"\\$Prices"});
    EXPECT_FALSE(Window.GoldWindow().IsOpen());
}

TEST_F(MessageWindowTest, PositionAndAnimation)
{
    System.MessagePosition = mpMiddle;
    System.MessageAvoidParty = false;
    Window.OpenMessage();
    EXPECT_EQ(Window.Y(), 80);
    EXPECT_EQ(Window.OpeningState(), 1);
    Window.OpenMessage();
    EXPECT_EQ(Window.OpeningState(), TLcfWindow::OpenState) << "opened before: no animation";

    // Without the release the window would count as opened before and skip the animation for that
    // reason, and the check would say nothing about battle.
    Window.Release();
    Host.Scene = snBattle;
    Window.OpenMessage();
    EXPECT_EQ(Window.Y(), 0);
    EXPECT_EQ(Window.OpeningState(), TLcfWindow::OpenState);
    Window.OpenLineWindow();
    EXPECT_EQ(Window.Height(), 32);
}

TEST(MessagePoolTest, FirstInFirstOut)
{
    TLcfMessagePool pool;
    pool.Add("a");
    pool.Add("");
    pool.Add("b");
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_EQ(pool.Take(), "a");
    EXPECT_EQ(pool.Take(), "");
    EXPECT_EQ(pool.Take(), "b");
    // An empty pool also gives an empty string, so Count is what tells it from a stored one.
    EXPECT_EQ(pool.Take(), "");
    EXPECT_EQ(pool.Count(), 0u);
}

} // namespace
} // namespace tarnwell
