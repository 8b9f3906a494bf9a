// The commands that talk to the player through the message window (text,
// choices, number input, message options and face), read keys, and pause.

#include "script/EventCode.h"
#include "script/LGD_Scripter.h"
#include "ui/MessageWindow.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

#include <algorithm>
#include <cstdint>

namespace tarnwell {

namespace {

// The option number of a choice line that is the separate cancel branch.
constexpr int32_t CancelOption = 4;
// Cancel setting of a choice with a separate cancel branch.
constexpr int32_t CancelBranch = 5;

// Returns null for a position outside the script, so the loops that look ahead also end cleanly at
// the last line.
const TLcfEventScriptLine* LineAt(const TLcfgScriptData& frame, int32_t position)
{
    const auto& lines = frame.Script.Lines;
    return position >= 0 && position < static_cast<int32_t>(lines.size()) ? &lines[static_cast<size_t>(position)]
                                                                          : nullptr;
}

// The options a choice shows: its 20140 lines, less the cancel branch.
int ChoiceOptionCount(const TLcfgScriptData& frame, int32_t choicePosition)
{
    // The position must be that of an existing choice line, because the result is dereferenced
    // untested.
    const TLcfEventScriptLine& choice = *LineAt(frame, choicePosition);
    int count = 0;
    for (int32_t at = choicePosition + 1;; ++at) {
        const TLcfEventScriptLine* line = LineAt(frame, at);
        if (!line || line->Indent < choice.Indent)
            break;
        // Deeper lines are the bodies of the options, including any nested choices, and must not
        // be counted. At the choice's own indent, the first line that is not an option ends the
        // list.
        if (line->Indent > choice.Indent)
            continue;
        if (line->Code != ecChoiceOption)
            break;
        ++count;
    }
    // With a separate cancel branch one of the option lines is never displayed: five option lines
    // then count as four.
    return choice.Param(0) == CancelBranch ? count - 1 : count;
}

} // namespace

void TLcfgBaseScripter::OpenEventMessage()
{
    Context.Game->System->EventMessage = true;
    Context.Message->OpenMessage();
}

void TLcfgBaseScripter::TargetBranchResult(TLcfgScriptData& frame, int indent)
{
    // The entry is grown now, so that the window's answer always has a place.
    frame.SetBranchResult(indent, frame.BranchResult(indent));
    const int32_t frameId = frame.Id();
    // The answer comes frames later, when the state may be gone or the frame popped. So the
    // callback holds a weak handle and the frame's id instead of references, looks both up again,
    // and drops the answer if either is missing.
    Context.Message->ResultTarget = [state = State.Liveness(), frameId, indent](int result) {
        if (const auto alive = state.lock())
            if (TLcfgScriptData* owner = (*alive)->Stack.Find(frameId))
                owner->SetBranchResult(indent, static_cast<uint8_t>(result));
    };
}

// Expects the frame's position to be past the message line already. The continuation lines are
// consumed here, and the position moves over each so that none is run as a command.
void TLcfgBaseScripter::ShowMessage(TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    OpenEventMessage();
    TLcfMessageWindow& window = *Context.Message;
    window.AddLine(line.Text);
    while (const TLcfEventScriptLine* next = LineAt(frame, frame.Position)) {
        if (next->Code != ecMessageContinuation)
            break;
        window.AddLine(next->Text);
        ++frame.Position;
    }
    State.WaitMessage = true;
    AttachInput(frame);
}

// A choice or number input right after the text shares its window when
// there is room for it.
void TLcfgBaseScripter::AttachInput(TLcfgScriptData& frame)
{
    const TLcfEventScriptLine* next = LineAt(frame, frame.Position);
    if (!next)
        return;
    const int lines = Context.Message->LineCount();
    // The whole choice must fit: two text lines and three options need a MaxLines of at least 5.
    // If they do not fit, the position is left alone and the choice runs later as a command of its
    // own. A number input needs just one free line.
    if (next->Code == ecShowChoices &&
        ChoiceOptionCount(frame, frame.Position) + lines <= TLcfMessageWindow::MaxLines) {
        // The position must step over the choice first, because ShowChoices searches for its
        // options from there, and the line must not run a second time.
        ++frame.Position;
        ShowChoices(frame, *next);
    } else if (next->Code == ecInputNumber && lines < TLcfMessageWindow::MaxLines) {
        ++frame.Position;
        InputNumber(*next);
    }
}

void TLcfgBaseScripter::MessageOptions(const TLcfEventScriptLine& line)
{
    TLcfgSystem& system = *Context.Game->System;
    system.MessageTransparent = line.Param(0);
    system.MessagePosition = line.Param(1);
    system.MessageAvoidParty = line.Param(2) != 0;
    system.ContinueMoving = line.Param(3) != 0;
}

void TLcfgBaseScripter::FaceGraphic(const TLcfEventScriptLine& line)
{
    TLcfgSystem& system = *Context.Game->System;
    system.MessageFaceName = line.Text;
    system.MessageFaceIndex = line.Param(0);
    system.MessageFaceRight = line.Param(1);
    system.MessageFaceMirrored = line.Param(2) != 0;
    // Rebuilt last, once the name, index, side and mirroring all have their new values.
    system.RebuildFacePicture();
}

void TLcfgBaseScripter::ShowChoices(TLcfgScriptData& frame, const TLcfEventScriptLine& line)
{
    TLcfMessageWindow& window = *Context.Message;
    // A window that is open and not closing is kept, which is how choices join the text shown just
    // before them. Otherwise a new one is opened.
    if (!window.IsOpen() || window.ClosingState() > 0)
        OpenEventMessage();
    window.CancelSetting = line.Param(0);
    for (int32_t at = frame.Position;; ++at) {
        const TLcfEventScriptLine* option = LineAt(frame, at);
        if (!option || option->Indent < line.Indent)
            break;
        if (option->Indent > line.Indent)
            continue;
        // The cancel branch ends the list without being shown, as does any other command at the
        // same indent, such as the end of the choice.
        if (option->Code != ecChoiceOption || option->Param(0) == CancelOption)
            break;
        if (option->Param(0) <= 3)
            window.AddChoice(option->Text);
    }
    State.WaitMessage = true;
    // The answer is stored under the choice's own indent, the level at which its option lines
    // stand.
    TargetBranchResult(frame, line.Indent);
}

void TLcfgBaseScripter::InputNumber(const TLcfEventScriptLine& line)
{
    TLcfMessageWindow& window = *Context.Message;
    if (!window.IsOpen() || window.ClosingState() > 0)
        OpenEventMessage();
    // At most nine digits are allowed, so the largest entry, 999999999, still fits an int32_t; a
    // request for 12 becomes 9.
    window.Digits = std::clamp(line.Param(0), 0, 9);
    window.NumberVariable = line.Param(1);
    State.WaitMessage = true;
}

// Stores which keys count, then either waits for one or reads the keys at once. The state is
// filled before either path, since the accepted keys are not passed to ReadKey.
void TLcfgBaseScripter::KeyInput(const TLcfEventScriptLine& line)
{
    State.KeyVariable = line.Param(0);
    State.KeyDirections = line.Param(2) != 0;
    State.KeyDecision = line.Param(3) != 0;
    State.KeyCancel = line.Param(4) != 0;
    // Lines with five parameters or fewer accept no digits or operators and measure no time; the
    // settings are switched off explicitly, so none remain from an earlier key input.
    const bool extended = line.ParamCount() > 5;
    State.KeyDigits = extended && line.Param(5) != 0;
    State.KeyOperators = extended && line.Param(6) != 0;
    State.TimeVariable = extended ? line.Param(7) : 0;
    State.MeasureTime = extended && line.Param(8) != 0;
    if (State.MeasureTime)
        State.TimeCount = 0;
    if (line.Param(1)) {
        State.WaitKeyInput = true;
        // Presses made before the command are dropped, so that an old one does not end the wait at
        // once. The variable is not written on this path.
        ClearPressedKeys();
        return;
    }
    // Without a wait, keys held down now count, not just those newly pressed.
    Context.Game->System->SetVariable(State.KeyVariable, ReadKey(false));
    RefreshPages();
}

void TLcfgBaseScripter::Wait(const TLcfEventScriptLine& line)
{
    if (line.ParamCount() > 1 && line.Param(1) != 0) {
        State.WaitKeyPress = true;
        ClearPressedKeys();
        return;
    }
    // Units of six frames, so 10 waits 60 frames. A wait of 0 still lasts one frame.
    State.WaitFrames = static_cast<int32_t>(std::clamp<int64_t>(int64_t{line.Param(0)} * 6, 1, INT32_MAX));
}

void TLcfgBaseScripter::Comment(TLcfgScriptData& frame)
{
    while (const TLcfEventScriptLine* next = LineAt(frame, frame.Position)) {
        if (next->Code != ecCommentContinuation)
            break;
        ++frame.Position;
    }
}

} // namespace tarnwell
