#pragma once

// The game's single message box. The interpreter fills it with up to four
// lines, optionally followed by choices or a number input; the window types
// the text out character by character and obeys the control codes in it:
//   \C[n] colour, \S[n] speed, \! wait for a key, \. and \| pauses,
//   \< and \> instant display off and on, \^ close by itself, \$ the gold
//   window, \\ a backslash; while a line is added, \N[n] (a hero's name),
//   \V[n] (a variable) and \_ (a 3-pixel space) are expanded.

#include "ui/GameWindows.h"
#include "ui/GoldWindow.h"
#include "ui/MessageHost.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

// Where the index chosen in the window goes (the asking interpreter's
// branch result); empty for nowhere.
using TMessageResultTarget = std::function<void(int)>;

// The number in square brackets at `pos` (just after a code letter), as the
// games' texts write it: the digits are parsed as they are collected up to
// "]" or the end, and the last successful parse counts; -1 without "[" or
// without any valid number. `pos` moves past the "]".
int ReadBracketNumber(std::string_view text, size_t& pos);

class TLcfMessageWindow : public TLcfWindow {
public:
    static constexpr int MaxLines = 4;

    TLcfMessageWindow(TLcfWindowHost& host, TLcfMessageHost& game);

    void OpenMessage();
    // The one-line window of battle messages at the top of the screen.
    void OpenLineWindow();
    void AddLine(std::string_view text);
    void AddChoice(std::string_view text);
    int LineCount() const { return static_cast<int>(FLines.size()); }
    void ShowGold();

    void Release() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void DrawItem(int x, int y, int index) override;

    // ----- set by the interpreter right after opening -----
    // 0: cancel not allowed; k: cancelling chooses k - 1.
    int CancelSetting = 0;
    TMessageResultTarget ResultTarget;
    // Number input: digit count (0 none) and the variable that receives it.
    int Digits = 0;
    int NumberVariable = 0;
    // Inn: choosing entry 0 needs at least Price gold.
    bool PriceCheck = false;
    int Price = 0;

    // The 48 x 48 face picture (already cut out and mirrored); shown only
    // while the system state says the message shows a face.
    void SetFacePicture(const TAuroraSheet* face) { FFace = face; }

    // ----- state, for the interpreter and the state dump -----
    bool OpenedBefore() const { return FOpenedBefore; }
    // The field clears the opened-before flag once a closing message was not
    // followed at once by another, so the next message opens animated.
    void ClearKeepOpen() { FOpenedBefore = false; }
    bool JustStartedClosing() const { return ClosingState() == 1; }
    const std::vector<std::string>& Lines() const { return FLines; }
    // The lines as far as they have been typed.
    std::vector<std::string> TypedLines() const;
    int CurrentLine() const { return FCurrentLine; }
    int CurrentPosition() const { return static_cast<int>(FCurrentPos); }
    int CurrentX() const { return FCurrentX; }
    int MessagePosition() const { return FPosition; }
    int Color() const { return FColor; }
    int Speed() const { return FSpeed; }
    int Wait() const { return FWait; }
    bool KeyWait() const { return FKeyWait; }
    bool AutoClose() const { return FAutoClose; }
    bool InNumberInput() const { return FNumberInput; }
    int NumberValue() const;
    bool TypingDone() const { return FTypingDone; }
    int ChoiceCount() const { return FChoiceCount; }
    const TLcfGoldWindow& GoldWindow() const { return FGold; }

private:
    void ResetMessage();
    int ChoosePosition() const;
    std::string Expand(std::string_view text) const;
    bool FaceShown() const;
    bool FaceOnLeft() const;

    // Typing; false when typing stops for this frame.
    bool TypeText();
    enum class TCodeResult { Continue, Stop, TypeLiteral };
    // The control code at the position.
    TCodeResult TypeCode(const std::string& line);
    size_t UnitLength(const std::string& line) const;
    void TypeUnit(const std::string& line);
    void FinishTyping();

    void StartNumberInput();
    void UpdateAfterTyping();
    void UpdateChoice();
    void UpdateNumberInput();
    void Store(int index);
    void PlaySound(int kind) const;
    bool Triggered(int button) const;
    void DrawNumber();

    TLcfMessageHost& Game;
    TLcfGoldWindow FGold;
    const TAuroraSheet* FFace = nullptr;

    std::vector<std::string> FLines;
    int FCurrentLine = 0;
    size_t FCurrentPos = 0;
    int FCurrentX = 0;
    int FPosition = 2;
    int FColor = 0;
    int FSpeed = 1;
    int FWait = 0;
    bool FKeyWait = false;
    bool FAutoClose = false;
    bool FInstant = false;
    bool FTypingDone = false;
    int FChoiceCount = 0;
    bool FNumberInput = false;
    std::vector<int> FDigitValues;
    bool FOpenedBefore = false;
};

} // namespace tarnwell
