/*
 * Drives the event script interpreter frame by frame and checks its control flow, calls, messages,
 * choices, key input, waits and saved state. Run loads a script into MapState without executing
 * it; Frame or RunMap then advances it, and the results show in the call stack, the message window
 * and System. Scripts stop at a message, wait or key input, so a test has to dismiss, press or let
 * frames pass before the next line can be seen. Where a loop starts a new script while the last
 * one is still waiting, it clears MapState first, and releases the window if one may be open.
 */
#include "script/ScriptFixture.h"

#include "data/ProjectJson.h"
#include "script/EventCode.h"

#include <nlohmann/json.hpp>

namespace tarnwell::testing {
namespace {

namespace vk = platform::vk;

class InterpreterTest : public TScriptFixture {
protected:
    // Gives an empty string while the window holds no lines, so a missing message fails the
    // comparison instead of reading past the end of the list.
    std::string FirstLine() const { return Window.LineCount() ? Window.Lines()[0] : std::string(); }
};

TEST_F(InterpreterTest, LinesBeyondTheBudgetRunInTheNextFrame)
{
    TLcfEventScriptList script;
    // The labels have no effect of their own here; each one simply uses up a line of the budget.
    script.Lines.assign(2 * TLcfgBaseScripter::LineBudget, Line(ecLabel, 0, {1}));
    script.Lines.push_back(Line(ecEndOfScript));
    Run(script);
    Interpreter.RunMap();
    ASSERT_TRUE(Interpreter.IsRunning());
    EXPECT_EQ(MapState.TopFrame()->Position, TLcfgBaseScripter::LineBudget);
    Interpreter.RunMap();
    ASSERT_TRUE(Interpreter.IsRunning());
    EXPECT_EQ(MapState.TopFrame()->Position, 2 * TLcfgBaseScripter::LineBudget);
    // The second pass spent its budget exactly on the last label, so the end of the script is met
    // only in this third pass.
    Interpreter.RunMap();
    EXPECT_FALSE(Interpreter.IsRunning());
}

// Measuring time counts one per line run, which shows how many lines a
// parallel pass executed.
TEST_F(InterpreterTest, ParallelScriptRunsEachLineOncePerFrame)
{
    // The key input does not wait, and its last two numbers switch on the measuring into variable
    // 2.
    AddCommonEvent(
        1, Script({Line(ecKeyInput, 0, {1, 0, 0, 0, 0, 0, 0, 2, 1}), Line(ecLabel, 0, {1}), Line(ecLabel, 0, {2})}),
        trParallel);
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        const TLcfgScriptState& state = CommonEvents.CommonEventAt(0).Interpreter;
        ASSERT_TRUE(state.IsRunning());
        // The finished pass has already gone back to the first line, ready for the next frame. The
        // count is 3 after every frame, not 3, 6, 9, because the key input starts it afresh in
        // each pass.
        EXPECT_EQ(state.TopFrame()->Position, 0);
        EXPECT_EQ(state.TimeCount, 3);
    }
}

TEST_F(InterpreterTest, StartedMapEventRunsBeforeAutorunCommonEvent)
{
    // The common event is added first, so the order of adding cannot be what puts the map event
    // ahead.
    AddCommonEvent(1, Script({Line(ecShowMessage, 0, {}, "common")}), trAutorun);
    TLcfgEventItem& event = AddEvent(1, Script({Line(ecShowMessage, 0, {}, "event")}));
    event.Start();
    Frame();
    EXPECT_EQ(FirstLine(), "event");
    // Neither script calls another, so the two frames are the event and the common event: both are
    // in line at once, and one dismissal is enough to bring up the second message.
    EXPECT_EQ(MapState.Stack.Count(), 2u);
    Dismiss();
    EXPECT_EQ(FirstLine(), "common");
}

TEST_F(InterpreterTest, ConsecutiveMessagesReuseTheOpenWindow)
{
    Run(Script({Line(ecShowMessage, 0, {}, "first"), Line(ecShowMessage, 0, {}, "second")}));
    Frame();
    EXPECT_EQ(Window.OpeningState(), 1) << "the first message opens animated";
    Dismiss();
    EXPECT_EQ(FirstLine(), "second");
    // The window is fully open at once and was never set closing, so the second message plays no
    // animation.
    EXPECT_EQ(Window.OpeningState(), TLcfWindow::OpenState);
    EXPECT_EQ(Window.ClosingState(), 0);
    Dismiss();
    // The last message does close the window, and the closing animation needs some frames to run
    // out.
    Frames(10);
    EXPECT_FALSE(Window.IsOpen());
    EXPECT_FALSE(Interpreter.IsRunning());
}

TEST_F(InterpreterTest, ConditionalBranchRunsOneBlock)
{
    struct TCase {
        bool SwitchOn;
        bool WithElse;
        const char* Shown;
    };
    // Switch on runs the first block, switch off runs the else block, and switch off without an
    // else goes straight to the line behind the branch.
    for (const TCase& c : {TCase{true, true, "then"}, TCase{false, true, "else"}, TCase{false, false, "after"}}) {
        SCOPED_TRACE(c.Shown);
        System.SetSwitch(1, c.SwitchOn);
        TLcfEventScriptList script = Script(
            {Line(ecConditionalBranch, 0, {0, 1, 0}), Line(ecShowMessage, 1, {}, "then"), Line(10, 1)});
        // Script puts an end of script behind the lines it is given. It has to go here, or the
        // lines added below would lie behind the end; a new one is added last.
        script.Lines.pop_back();
        if (c.WithElse) {
            script.Lines.push_back(Line(ecElse, 0));
            script.Lines.push_back(Line(ecShowMessage, 1, {}, "else"));
            script.Lines.push_back(Line(10, 1));
        }
        script.Lines.push_back(Line(22011, 0));
        script.Lines.push_back(Line(ecShowMessage, 0, {}, "after"));
        script.Lines.push_back(Line(ecEndOfScript));
        Run(script);
        Frame();
        EXPECT_EQ(FirstLine(), c.Shown);
        if (std::string(c.Shown) != "after") {
            Dismiss();
            EXPECT_EQ(FirstLine(), "after") << "the other block is skipped";
        }
        Dismiss();
        Frames(10);
        // The next case loads its script without clearing MapState, so this one must have run to
        // its end.
        ASSERT_FALSE(Interpreter.IsRunning());
    }
}

TEST_F(InterpreterTest, ConditionKinds)
{
    System.SetVariable(3, 10);
    System.SetVariable(4, 10);
    Services.Gold = 50;
    Services.Items = {7};
    Services.Timer1 = 30;
    Party.Facing = drLeft;
    struct TCase {
        std::vector<int32_t> Params;
        bool Holds;
    };
    // The first number is the kind of condition. With variable 3 at 10, {1, 3, 0, 11, 4} asks 10 <
    // 11 and holds, while {1, 3, 1, 4, 5} asks whether it differs from variable 4, also 10, and
    // fails. The timer and gold rows show that the limit itself counts: 30 meets "at least 30",
    // but not "at most 29". A comparison of 9 or a kind of 99 is unknown and counts as not met,
    // without an error.
    const TCase cases[] = {
        {{1, 3, 0, 10, 0}, true},
        {{1, 3, 0, 11, 4}, true},
        {{1, 3, 1, 4, 5}, false},
        {{1, 3, 0, 1, 9}, false},
        {{2, 30, 0}, true},
        {{2, 29, 1}, false},
        {{3, 50, 0}, true},
        {{3, 49, 1}, false},
        {{4, 7, 0}, true},
        {{4, 7, 1}, false},
        {{4, 8, 1}, true},
        {{6, 10001, 3}, true},
        {{6, 10001, 7}, false},
        {{7, 0}, false},
        {{8}, false},
        {{99}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Params));
        // The previous case stopped after one command, so its frame is still on the stack.
        MapState.Clear();
        Run(Script({Line(ecConditionalBranch, 0, c.Params), Line(ecJumpToLabel, 1, {9}), Line(22011, 0),
                    Line(ecLoop, 0), Line(ecLabel, 0, {9})}));
        // Runs the branch line alone. Position 1 is the first line inside the block and position 2
        // the line that closes it, so the position tells the outcome before any other line runs.
        Interpreter.ExecuteCommand();
        EXPECT_EQ(MapState.TopFrame()->Position, c.Holds ? 1 : 2);
    }
}

TEST_F(InterpreterTest, LabelsAndLoops)
{
    struct TCase {
        const char* Name;
        TLcfEventScriptList Script;
        const char* Shown;
    };
    // A jump to a missing label just goes on, and of two equal labels the first one is taken. In
    // the break case the break at position 1 stands ahead of the inner loop and goes on behind the
    // next end of loop, position 4, so the message at position 5 shows while the outer loop is
    // still running. An end of loop without a loop is passed over. A null Shown marks the endless
    // loop, which is checked separately below.
    const TCase cases[] = {
        {"missing label", Script({Line(ecJumpToLabel, 0, {5}), Line(ecShowMessage, 0, {}, "next")}), "next"},
        {"first of two labels",
         Script({Line(ecJumpToLabel, 0, {2}), Line(ecShowMessage, 0, {}, "skipped"), Line(ecLabel, 0, {2}),
                 Line(ecShowMessage, 0, {}, "first"), Line(ecLabel, 0, {2}), Line(ecShowMessage, 0, {}, "second")}),
         "first"},
        {"break leaves the inner loop only",
         Script({Line(ecLoop, 0), Line(ecBreakLoop, 1), Line(ecLoop, 1), Line(10, 2), Line(ecEndOfLoop, 1),
                 Line(ecShowMessage, 1, {}, "after inner"), Line(ecEndOfLoop, 0),
                 Line(ecShowMessage, 0, {}, "after outer")}),
         "after inner"},
        {"unmatched end of loop", Script({Line(ecEndOfLoop, 1), Line(ecShowMessage, 0, {}, "passed")}), "passed"},
        {"loop repeats",
         Script({Line(ecLoop, 0), Line(ecConditionalBranch, 1, {0, 1, 0}), Line(ecShowMessage, 2, {}, "looped"),
                 Line(22011, 1), Line(ecKeyInput, 1, {1}), Line(ecLabel, 1, {1}), Line(ecEndOfLoop, 0)}),
         nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MapState.Clear();
        // A message left open by the previous case would otherwise still supply the first line.
        Window.Release();
        Run(c.Script);
        if (!c.Shown) {
            // Lines of the loop run until the budget; the switch turns on
            // between frames and the next pass shows the message.
            Frame();
            EXPECT_TRUE(Interpreter.IsRunning());
            EXPECT_FALSE(Window.IsOpen());
            System.SetSwitch(1, 1);
            Frame();
            EXPECT_EQ(FirstLine(), "looped");
            continue;
        }
        Frame();
        EXPECT_EQ(FirstLine(), c.Shown);
    }
}

TEST_F(InterpreterTest, EndEventProcessingInCalledCommonEventReturnsToCaller)
{
    // Added straight to the database because it is only to be called; it needs no trigger.
    DataBase.CommonEvents.Add(1).Script = Script({Line(ecEndEventProcessing), Line(ecShowMessage, 0, {}, "never")});
    Run(Script({Line(ecCallCommonEvent, 0, {1}), Line(ecShowMessage, 0, {}, "caller")}));
    Frame();
    EXPECT_EQ(FirstLine(), "caller");
    // Only the caller's frame is left: ending the event processing removed the called frame and
    // not the whole stack.
    EXPECT_EQ(MapState.Stack.Count(), 1u);
}

TEST_F(InterpreterTest, CallEventRunsThePageOfTheMapFile)
{
    AddEvent(3, Script({Line(ecShowMessage, 0, {}, "page one")}));
    System.SetVariable(1, 3);
    System.SetVariable(2, 1);
    // The first form gives event 3 and page 1 directly. The second names variables 1 and 2, which
    // hold 3 and 1, so both reach the same page.
    for (const std::vector<int32_t>& params : {std::vector<int32_t>{1, 3, 1}, {2, 1, 2}}) {
        MapState.Clear();
        Window.Release();
        Run(Script({Line(ecCallEvent, 0, params)}));
        Frame();
        EXPECT_EQ(FirstLine(), "page one");
        // The top frame carries the id of the called event, although the calling script was
        // started without one.
        EXPECT_EQ(MapState.TopFrame()->EventId, 3);
    }
}

TEST_F(InterpreterTest, BadCallsRaiseTheirMessages)
{
    AddEvent(3, Script({}));
    struct TCase {
        std::vector<int32_t> Params;
        const char* Message;
    };
    // The rows ask for common event 9, which was never added, for events that are not on the map,
    // and for page 2 of event 3, which has only one page.
    const TCase cases[] = {
        {{0, 9}, "Event script referenced a common event that does not exist."},
        {{1, 10005, 1}, "Event script referenced an event that does not exist."},
        {{1, 4, 1}, "Event script referenced an event that does not exist."},
        {{1, 3, 2}, "Event script referenced an event page that does not exist."},
    };
    for (const TCase& c : cases) {
        MapState.Clear();
        Run(Script({Line(ecCallEvent, 0, c.Params)}));
        try {
            Interpreter.RunMap();
            // A non-fatal failure, so the remaining cases still run when one call raises nothing.
            ADD_FAILURE() << "no error for " << ::testing::PrintToString(c.Params);
        } catch (const EGameError& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

TEST_F(InterpreterTest, EndlessRecursionOverflowsTheCallStack)
{
    // The common event calls itself, so no frame ever finishes and the stack can only grow.
    DataBase.CommonEvents.Add(1).Script = Script({Line(ecCallCommonEvent, 0, {1})});
    Run(Script({Line(ecCallCommonEvent, 0, {1})}));
    try {
        Interpreter.RunMap();
        ADD_FAILURE() << "no overflow";
    } catch (const EGameError& error) {
        EXPECT_STREQ(error.what(), "Event call stack overflow.");
    }
    // The frame that breaks the limit is already on the stack when the error is raised, and the
    // error does not unwind it; hence one more than the limit.
    EXPECT_EQ(MapState.Stack.Count(), TLcfgBaseScripter::MaxFrames + 1);
}

TEST_F(InterpreterTest, EraseEventOnlyForMapEvents)
{
    TLcfgEventItem& event = AddEvent(2, Script({Line(ecEraseEvent)}));
    // Run without an event id gives a script that belongs to no map event, so there is nothing for
    // it to erase. The same command in event 2's own script, started below, erases event 2.
    Run(Script({Line(ecEraseEvent)}));
    Frame();
    EXPECT_TRUE(event.Active) << "a common event erases nothing";
    event.Start();
    Frame();
    EXPECT_FALSE(event.Active);
}

TEST_F(InterpreterTest, DamagedScriptsStaySafe)
{
    // An absurd indent stores no branch result (it would need gigabytes),
    // and a long bracketed number is read in one pass.
    Run(Script({Line(ecConditionalBranch, INT32_MAX, {0, 1, 0}),
                Line(ecShowMessage, 0, {}, "\\V[" + std::string(200000, '1') + "]"), Line(ecInputNumber, 0, {99, 3})}));
    Frame();
    // Results are kept for indents 0 to MaxIndent, which makes MaxIndent + 1 places at most,
    // whatever indent the script claims.
    EXPECT_LE(MapState.TopFrame()->BranchResultCount(), size_t{TLcfgScriptData::MaxIndent} + 1);
    // A variable number of 200000 digits names no variable that was set, and its value shows as 0.
    EXPECT_EQ(FirstLine(), "0");
    // The script asks for 99 digits. The largest number of nine digits, 999999999, still fits a
    // 32-bit integer, while ten digits could pass 2147483647.
    EXPECT_EQ(Window.Digits, 9) << "more digits than an integer holds are not offered";
}

TEST_F(InterpreterTest, F10InTestPlayBreaksOffTheEvent)
{
    DataBase.CommonEvents.Add(1).Script = Script({Line(ecShowMessage, 0, {}, "inner")});
    Run(Script({Line(ecCallCommonEvent, 0, {1}), Line(ecShowMessage, 0, {}, "outer")}));
    Frame();
    ASSERT_EQ(MapState.Stack.Count(), 2u);
    // The function keys have consecutive codes, so F1 + 9 is F10. The key stays down over the
    // following frames.
    Display.InputState().SetKey(vk::F1 + 9, true);
    Frame();
    EXPECT_EQ(MapState.Stack.Count(), 2u) << "only in test play";
    Game.TestPlay = true;
    Game.Display = &Display;
    Frame();
    // One frame breaks off only the top script: the called one goes first and its window starts to
    // close, and the caller follows in the next frame.
    EXPECT_EQ(MapState.Stack.Count(), 1u);
    EXPECT_GT(Window.ClosingState(), 0);
    Frame();
    EXPECT_FALSE(Interpreter.IsRunning());
    Display.InputState().SetKey(vk::F1 + 9, false);
}

TEST_F(InterpreterTest, WaitsWhileThePartyChangesVehicle)
{
    Run(Script({Line(ecShowMessage, 0, {}, "x")}));
    Airship->Ascent = 256;
    Frame();
    Airship->Ascent = 0;
    Party.Boarding = true;
    Frame();
    // Checked once for both frames: neither the ascending airship nor the boarding party let the
    // message line run.
    EXPECT_FALSE(Window.IsOpen());
    Party.Boarding = false;
    Frame();
    EXPECT_TRUE(Window.IsOpen());
}

TEST_F(InterpreterTest, WaitZeroPausesOneFrame)
{
    Run(Script({Line(ecWait, 0, {0}), Line(ecShowMessage, 0, {}, "x")}));
    // The frame that meets the wait ends there even for a time of 0, so the message comes one
    // frame later.
    Frame();
    EXPECT_FALSE(Window.IsOpen());
    Frame();
    EXPECT_TRUE(Window.IsOpen());

    MapState.Clear();
    Window.Release();
    // The time is in tenths of a second: 10 tenths are 60 frames, and the message opens in frame
    // 61.
    Run(Script({Line(ecWait, 0, {10}), Line(ecShowMessage, 0, {}, "x")}));
    Frames(60);
    EXPECT_FALSE(Window.IsOpen());
    Frame();
    EXPECT_TRUE(Window.IsOpen()) << "a second is 60 frames";
}

TEST_F(InterpreterTest, WaitForKeyPress)
{
    Run(Script({Line(ecWait, 0, {0, 1}), Line(ecShowMessage, 0, {}, "x")}));
    // With the second number set the wait has no time limit, so passing frames alone must not end
    // it.
    Frames(5);
    EXPECT_FALSE(Window.IsOpen());
    Press({vk::Return});
    Frame();
    EXPECT_TRUE(Window.IsOpen());
}

TEST_F(InterpreterTest, KeyInput)
{
    // Directions and decision pressed in one frame: the decision wins.
    Run(Script({Line(ecKeyInput, 0, {1, 1, 1, 1, 0})}));
    Frames(3);
    // The command stays in force between frames through this flag in the script's state, until an
    // accepted key is pressed.
    EXPECT_TRUE(MapState.WaitKeyInput);
    Press({vk::Return, vk::Down});
    Frame();
    EXPECT_EQ(System.Variable(1), skDecision);
    EXPECT_FALSE(Interpreter.IsRunning());

    // Without waiting and nothing held: 0 at once.
    System.SetVariable(2, 7);
    Run(Script({Line(ecKeyInput, 0, {2, 0, 1, 1, 1})}));
    Frame();
    EXPECT_EQ(System.Variable(2), 0);

    // Measured: answered 90 frames later gives 15 tenths of a second.
    Run(Script({Line(ecKeyInput, 0, {3, 1, 0, 0, 1, 1, 0, 4, 1})}));
    Frames(90);
    Press({vk::Numpad0 + 7});
    Frame();
    EXPECT_EQ(System.Variable(3), skDigit0 + 7);
    // 60 frames make a second, so 6 frames make a tenth and 90 / 6 = 15.
    EXPECT_EQ(System.Variable(4), 15);
}

TEST_F(InterpreterTest, ReadKeyGroupsOverrideEachOther)
{
    // ReadKey looks only for the groups switched on in the state. All four are set by hand because
    // no key input command runs here.
    MapState.KeyDirections = MapState.KeyDecision = MapState.KeyDigits = MapState.KeyOperators = true;
    struct TCase {
        std::vector<int> Keys;
        int Code;
    };
    // Up beats Down. With 3, 8 and Return held, the digits override the decision key and the
    // higher digit wins, giving 8. The operators override the digits, and the point comes out
    // ahead of plus.
    const TCase cases[] = {
        {{vk::Up, vk::Down}, skUp},
        {{'3', '8', vk::Return}, skDigit0 + 8},
        {{vk::Add, vk::Decimal, '1'}, skPoint},
        {{}, skNone},
    };
    for (const TCase& c : cases) {
        for (int key : c.Keys)
            Display.InputState().SetKey(key, true);
        Input.Update();
        EXPECT_EQ(Interpreter.ReadKey(true), c.Code) << ::testing::PrintToString(c.Keys);
        for (int key : c.Keys)
            Display.InputState().SetKey(key, false);
        // Lets Input see the released keys, so that they do not carry over into the next case.
        Input.Update();
    }
}

TEST_F(InterpreterTest, ChoiceSharesTheWindowOnlyWhenItFits)
{
    // The window takes four lines: 2 of text and 2 choices fit, while 3 and 2 would make five.
    for (int lines : {2, 3}) {
        SCOPED_TRACE(lines);
        MapState.Clear();
        Window.Release();
        TLcfEventScriptList script = Script({Line(ecShowMessage, 0, {}, "line 1")});
        // Takes off the end of script that Script appended, so that the continuation and choice
        // lines join the message.
        script.Lines.pop_back();
        for (int i = 2; i <= lines; ++i)
            script.Lines.push_back(Line(ecMessageContinuation, 0, {}, "line"));
        script.Lines.push_back(Line(ecShowChoices, 0, {0}));
        script.Lines.push_back(Line(ecChoiceOption, 0, {0}, "yes"));
        script.Lines.push_back(Line(ecChoiceOption, 0, {1}, "no"));
        script.Lines.push_back(Line(20141, 0));
        script.Lines.push_back(Line(ecEndOfScript));
        Run(script);
        Frame();
        if (lines == 2) {
            EXPECT_EQ(Window.LineCount(), 4);
            EXPECT_EQ(Window.ChoiceCount(), 2);
        } else {
            EXPECT_EQ(Window.LineCount(), 3);
            EXPECT_EQ(Window.ChoiceCount(), 0);
            Dismiss();
            EXPECT_EQ(Window.ChoiceCount(), 2) << "the choice comes in a window of its own";
            EXPECT_EQ(Window.Lines()[0], "  yes");
        }
    }
}

TEST_F(InterpreterTest, ChoiceRunsTheChosenBlock)
{
    // Cancel setting 5: cancelling runs the separate cancel branch.
    auto script = [](int32_t cancel) {
        // The cancel setting is one more than the option it picks: 1 picks option 0, and 5 picks
        // option 4, the separate branch. Option 4 is not offered as a choice, so the window still
        // counts 2.
        return Script({Line(ecShowChoices, 0, {cancel}), Line(ecChoiceOption, 0, {0}, "a"),
                       Line(ecShowMessage, 1, {}, "chose a"), Line(ecChoiceOption, 0, {1}, "b"),
                       Line(ecShowMessage, 1, {}, "chose b"), Line(ecChoiceOption, 0, {4}, "cancel"),
                       Line(ecShowMessage, 1, {}, "cancelled"), Line(20141, 0)});
    };
    struct TCase {
        int32_t Cancel;
        std::vector<int> Keys;
        const char* Shown;
    };
    const TCase cases[] = {
        {5, {vk::Escape}, "cancelled"},
        {0, {vk::Down, vk::Return}, "chose b"},
        {1, {vk::Escape}, "chose a"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        MapState.Clear();
        Window.Release();
        Run(script(c.Cancel));
        TypeAll();
        EXPECT_EQ(Window.ChoiceCount(), 2);
        // Each key gets a frame of its own, because Down has to move the cursor before Return
        // confirms.
        for (int key : c.Keys) {
            Press({key});
            Frame();
        }
        Frames(3);
        EXPECT_EQ(FirstLine(), c.Shown);
    }
}

TEST_F(InterpreterTest, CancelWithoutCancelSettingIsRefused)
{
    Run(Script({Line(ecShowChoices, 0, {0}), Line(ecChoiceOption, 0, {0}, "a"), Line(ecChoiceOption, 0, {1}, "b"),
                Line(20141, 0)}));
    TypeAll();
    Press({vk::Escape});
    Frame();
    // With a cancel setting of 0 the key picks nothing, and the window goes on waiting for a
    // choice.
    EXPECT_TRUE(Window.IsActive());
    EXPECT_TRUE(Window.Selectable());
}

TEST_F(InterpreterTest, NumberInputStoresTheNumber)
{
    // Three digits, stored in variable 5.
    Run(Script({Line(ecShowMessage, 0, {}, "How many?"), Line(ecInputNumber, 0, {3, 5})}));
    TypeAll();
    Frame();
    ASSERT_TRUE(Window.InNumberInput());
    EXPECT_EQ(Window.NumberValue(), 0);
    Press({vk::Up});
    Frame();
    // The cursor starts on the leftmost digit, so one step up adds 100.
    EXPECT_EQ(Window.NumberValue(), 100);
    Press({vk::Right});
    Frame();
    Press({vk::Down});
    Frame();
    // On the tens, one step down from 0 wraps to 9 without borrowing from the hundreds: 100
    // becomes 190.
    EXPECT_EQ(Window.NumberValue(), 190);
    Press({vk::Return});
    Frame();
    EXPECT_EQ(System.Variable(5), 190);
}

TEST_F(InterpreterTest, MessageOptionsAndFaceGoToTheSystemState)
{
    Run(Script({Line(ecMessageOptions, 0, {1, 0, 0, 1}), Line(ecFaceGraphic, 0, {5, 1, 1}, "Faces")}));
    // No message is shown; the settings wait in System for later messages.
    Frame();
    EXPECT_EQ(System.MessageTransparent, 1);
    EXPECT_EQ(System.MessagePosition, mpTop);
    EXPECT_FALSE(System.MessageAvoidParty);
    EXPECT_TRUE(System.ContinueMoving);
    EXPECT_EQ(System.MessageFaceName, "Faces");
    EXPECT_EQ(System.MessageFaceIndex, 5);
    EXPECT_EQ(System.MessageFaceRight, 1);
    EXPECT_TRUE(System.MessageFaceMirrored);
}

TEST_F(InterpreterTest, PoolLinesOpenAWindowWithoutFace)
{
    System.MessageFaceName = "Faces";
    System.EventMessage = true;
    for (const char* line : {"one", "two", "", "three"})
        Pool.Add(line);
    Frame();
    // The flag was set beforehand to show that opening a window from the pool clears it.
    EXPECT_FALSE(System.EventMessage);
    EXPECT_EQ(Window.Lines(), (std::vector<std::string>{"one", "two"}));
    // Of the four entries two are shown and the break is used up, so only "three" is still
    // waiting.
    EXPECT_EQ(Pool.Count(), 1u) << "the break ends the batch";
}

// Each skipped code is listed once, with its count and the first place it
// was met; codes that are not commands at all (22011) are not listed.
TEST_F(InterpreterTest, SkippedCommandsAreListedOncePerCodeWithTheirFirstPlace)
{
    AddCommonEvent(4, Script({Line(ecComment), Line(13120)}), trParallel);
    const TLcfEventScriptList script = Script(
        {Line(ecComment), Line(13110, 0, {0, 0, 5}), Line(13110), Line(22011), Line(ecShowMessage, 0, {}, "on")});
    AddEvent(3, script);
    // The second argument ties the running script to event 3, which lets the report name event and
    // page.
    Run(script, 3);
    Frame();
    EXPECT_EQ(FirstLine(), "on") << "the script goes on";
    Frame();
    EXPECT_EQ(Scripts.Skipped.Codes(), (std::set<int32_t>{13110, 13120}));
    // The parallel event meets its command again in each pass, so two frames give at least two.
    EXPECT_GE(Scripts.Skipped.CountOf(13120), 2);
    const std::string report = Scripts.Skipped.Report();
    EXPECT_NE(report.find("  13110 (change enemy HP): 2 times, first at map 1, event 3, page 1, line 2\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(", first at common event 4, line 2\n"), std::string::npos) << report;
    // Searching on from behind the first hit finds a second entry for the same code, if there is
    // one.
    EXPECT_EQ(report.find("13110", report.find("13110") + 1), std::string::npos) << report;
    EXPECT_EQ(report.find("22011"), std::string::npos) << report;
}

TEST_F(InterpreterTest, StateSurvivesASave)
{
    // The script is loaded but not run; the fields below are set by hand to values that differ
    // from a fresh state.
    Run(Script({Line(ecShowChoices, 0, {0}), Line(ecChoiceOption, 0, {0}, "a"), Line(20141, 0)}));
    MapState.TopFrame()->SetBranchResult(2, 7);
    MapState.TopFrame()->ActionKeyStart = true;
    MapState.KeyVariable = 300;
    MapState.WaitFrames = 12;
    TLcfgScriptState copy;
    copy.Assign(MapState);
    ASSERT_EQ(copy.Stack.Count(), 1u);
    const TLcfgScriptData& frame = *copy.TopFrame();
    EXPECT_EQ(frame.Script, MapState.TopFrame()->Script);
    EXPECT_EQ(frame.BranchResult(2), 7);
    EXPECT_TRUE(frame.ActionKeyStart);
    EXPECT_EQ(copy.KeyVariable, 300) << "ids above 255 survive";
    EXPECT_EQ(copy.WaitFrames, 12);

    // The dump tools' form: scripts as readable lines, read back equal.
    const TJson json = ProjectRecordToJson(MapState);
    EXPECT_EQ(json["stack"][0]["script"][0]["code"], ecShowChoices);
    TLcfgScriptState fromJson;
    ProjectRecordFromJson(fromJson, json);
    // The whole state is compared first, then the script by itself, so that a difference in its
    // lines is reported separately.
    EXPECT_TRUE(fromJson.SameAs(MapState));
    EXPECT_EQ(fromJson.TopFrame()->Script, MapState.TopFrame()->Script);
}

} // namespace
} // namespace tarnwell::testing
