/*
 * Types a message a character or two at a time, obeying the backslash codes in it, then waits for
 * a key, a choice or a number and closes. A caller opens the window first, as that resets
 * everything, and then adds text lines before choices. AddLine puts in names and variables at
 * once, while the display codes stay in FLines until TypeCode meets them. Update picks each
 * frame's step from FWait, FKeyWait, FTypingDone and the selectable flag, and Draw adds the face,
 * the arrow and the gold window around the base window.
 */
#include "ui/MessageWindow.h"

#include "graphics/AuroraBoard.h"
#include "graphics/FacePicture.h"
#include "graphics/GR_System.h"
#include "media/MultiInput.h"
#include "scene/SceneNumber.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace tarnwell {

namespace {

constexpr int WindowWidth = 320;
constexpr int WindowHeight = 80;
constexpr int LineWindowHeight = 32;
constexpr int LineHeight = 16;
constexpr int TextTop = 8;
constexpr int ColorCount = 20;
constexpr int MaxSpeed = 20;
constexpr int ShortPause = 15;
constexpr int LongPause = 60;
// Text is drawn while it starts left of these (with and without a face).
constexpr int LastXWithFace = 226;
constexpr int LastXWithoutFace = 298;
constexpr int FaceTextLeft = 80;
constexpr uint8_t ThinSpace = 0x01;
constexpr int CharWidth = 6;
constexpr int ThinSpaceWidth = 3;
constexpr int ArrowPeriod = 40;

} // namespace

// Parsing every collected prefix again would take quadratic time on a long
// damaged text; the last prefix that parses is the longest one made of an
// optional sign and digits that still fits, so one scan finds it.
int ReadBracketNumber(std::string_view text, size_t& pos)
{
    // Without an opening bracket pos stays where it is, so the text after the code is typed as
    // usual. With one, pos moves past the closing bracket, or to the end of the text if there is
    // none, whatever the brackets hold.
    if (pos >= text.size() || text[pos] != '[')
        return -1;
    size_t end = text.find(']', pos + 1);
    if (end == std::string_view::npos)
        end = text.size();
    const std::string_view inside = text.substr(pos + 1, end - pos - 1);
    pos = end < text.size() ? end + 1 : end;

    size_t at = 0;
    const bool negative = !inside.empty() && inside[0] == '-';
    if (!inside.empty() && (inside[0] == '-' || inside[0] == '+'))
        ++at;
    int64_t value = 0;
    int result = -1;
    for (; at < inside.size() && std::isdigit(static_cast<unsigned char>(inside[at])); ++at) {
        value = value * 10 + (inside[at] - '0');
        const int64_t signedValue = negative ? -value : value;
        // Stopping at the first value outside 32 bits also keeps the 64-bit sum from overflowing.
        // "[12ab]" gives 12, "[9999999999]" gives 999999999, the nine digits that still fit, and
        // "[]" gives -1.
        if (signedValue < INT32_MIN || signedValue > INT32_MAX)
            break;
        result = static_cast<int>(signedValue);
    }
    return result;
}

TLcfMessageWindow::TLcfMessageWindow(TLcfWindowHost& host, TLcfMessageHost& game)
    : TLcfWindow(host), Game(game), FGold(host)
{
}

// --- opening and filling ---------------------------------------------------

int TLcfMessageWindow::ChoosePosition() const
{
    const TMessageOptions options = Game.MessageOptions();
    const int position = std::clamp<int>(options.Position, mpTop, mpBottom);
    const std::optional<int> partyY = Game.PartyScreenY();
    if (!options.AvoidParty || !partyY)
        return position;
    // A middle window always makes way, to the top for a party at 120 or lower on the screen and
    // to the bottom otherwise. A top or bottom window keeps its place only while the party's
    // height is 113 to 151.
    const int y = *partyY;
    if (position == mpMiddle)
        return y >= 120 ? mpTop : mpBottom;
    if (y <= 112)
        return mpBottom;
    if (y > 151)
        return mpTop;
    return position;
}

void TLcfMessageWindow::OpenMessage()
{
    if (Host.SceneNumber() != snField) {
        FPosition = mpTop;
        Open(0, 0, WindowWidth, WindowHeight, false);
    } else {
        FPosition = ChoosePosition();
        // Position times height gives the top edge: 0, 80 or 160. Only the first message since the
        // last Release is animated; later ones appear at once.
        Open(0, FPosition * WindowHeight, WindowWidth, WindowHeight, !FOpenedBefore);
        FOpenedBefore = true;
        if (Game.MessageOptions().Transparent) {
            // Both sheets are cleared, because the background holds the skin and would bring the
            // frame back when the window is composed again.
            Composed.FillRect(Composed.BoundsRect(), 0);
            Background.FillRect(Background.BoundsRect(), 0);
        }
    }
    // This must follow Open, which sets Count to the visible rows and gives the width that the
    // item layout is worked out from.
    ResetMessage();
}

void TLcfMessageWindow::OpenLineWindow()
{
    FPosition = mpTop;
    Open(0, 0, WindowWidth, LineWindowHeight, false);
    ResetMessage();
}

void TLcfMessageWindow::ResetMessage()
{
    FLines.clear();
    Columns = 1;
    ColumnWidth = FWidth;
    Count = 0;
    ItemLeftMargin = 14;
    ItemWidth = FWidth - 28;
    FCurrentLine = 0;
    FCurrentPos = 0;
    FCurrentX = 0;
    FColor = 0;
    FSpeed = 1;
    FWait = 0;
    FKeyWait = false;
    FAutoClose = false;
    FInstant = false;
    FTypingDone = false;
    FChoiceCount = 0;
    FNumberInput = false;
    FDigitValues.clear();
    // The cancel setting, result target, digits and price are wiped here too, so a caller has to
    // set them after opening the window, not before.
    CancelSetting = 0;
    ResultTarget = {};
    Digits = 0;
    NumberVariable = 0;
    PriceCheck = false;
    Price = 0;
}

std::string TLcfMessageWindow::Expand(std::string_view text) const
{
    const auto& encoding = SystemGraphic().TextEncoding();
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const uint8_t byte = static_cast<uint8_t>(text[pos]);
        // A two-byte character is copied whole, so a second byte that happens to equal a backslash
        // is not taken for the start of a code.
        if (encoding.IsLeadByte(byte) && pos + 1 < text.size()) {
            result.append(text.substr(pos, 2));
            pos += 2;
            continue;
        }
        if (byte != '\\' || pos + 1 >= text.size()) {
            result += text[pos++];
            continue;
        }
        const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
        size_t after = pos + 2;
        switch (code) {
        case 'N': {
            // A missing or negative number drops the name code and puts nothing in its place.
            const int hero = ReadBracketNumber(text, after);
            if (hero >= 0)
                result += Game.HeroName(hero);
            break;
        }
        case 'V': result += std::to_string(Game.Variable(ReadBracketNumber(text, after))); break;
        case '_': result += static_cast<char>(ThinSpace); break;
        default:
            // Every other code, "\\" included, is the display stage's.
            result.append(text.substr(pos, 2));
            break;
        }
        pos = after;
    }
    return result;
}

void TLcfMessageWindow::AddLine(std::string_view text)
{
    if (LineCount() >= MaxLines)
        return;
    // A gold code at the very start of the first line opens the gold window before typing begins.
    // When TypeCode meets the same code later, ShowGold finds the window open and returns.
    if (FLines.empty() && text.starts_with("\\$"))
        ShowGold();
    FLines.push_back(Expand(text));
}

void TLcfMessageWindow::AddChoice(std::string_view text)
{
    if (LineCount() >= MaxLines)
        return;
    // The margin is taken before the first choice joins the lines, so the item grid starts on that
    // choice's own line: after two lines of text, at 2 * 16 + 8 = 40.
    if (FChoiceCount == 0)
        TopMargin = LineCount() * LineHeight + TextTop;
    AddLine("  " + std::string(text));
    ++FChoiceCount;
    Count = FChoiceCount;
}

void TLcfMessageWindow::ShowGold()
{
    if (Host.SceneNumber() != snField)
        return;
    bool animate = true;
    // A gold window in closing state 1 is released and opened again without animation; in any
    // other open state it is left as it is.
    if (FGold.IsOpen() && FGold.ClosingState() == 1) {
        FGold.Release();
        animate = false;
    } else if (FGold.IsOpen()) {
        return;
    }
    // The gold window goes to the opposite edge from a top message, 208 + 32 being the screen's
    // bottom at 240, so FPosition must be set by now.
    FGold.OpenAndRefresh(232, FPosition == mpTop ? 208 : 0, 88, 32, animate);
}

// --- closing ----------------------------------------------------------------

void TLcfMessageWindow::Close()
{
    FGold.Close();
    // In battle the window is released at once, without going through the base class's Close.
    if (Host.SceneNumber() == snBattle) {
        Release();
        return;
    }
    TLcfWindow::Close();
}

void TLcfMessageWindow::Release()
{
    TLcfWindow::Release();
    FLines.clear();
    FNumberInput = false;
    FGold.Release();
    FOpenedBefore = false;
}

// --- typing -------------------------------------------------------------------

bool TLcfMessageWindow::FaceShown() const
{
    return FFace && FFace->Width() > 0 && Game.MessageOptions().FaceShown;
}

bool TLcfMessageWindow::FaceOnLeft() const
{
    return FaceShown() && !Game.MessageOptions().FaceRight;
}

bool TLcfMessageWindow::Triggered(int button) const
{
    const TMultiInput* input = Game.Input();
    return input && input->Triggered(button);
}

// Handles the code at FCurrentPos; the caller has checked that a character follows the backslash.
// Continue lets typing go on in the same frame, Stop ends the frame, and TypeLiteral leaves
// FCurrentPos on a backslash to be typed.
TLcfMessageWindow::TCodeResult TLcfMessageWindow::TypeCode(const std::string& line)
{
    const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(line[FCurrentPos + 1])));
    size_t after = FCurrentPos + 2;
    switch (code) {
    case 'C': {
        const int color = ReadBracketNumber(line, after);
        if (color >= 0 && color < ColorCount)
            FColor = color;
        FCurrentPos = after;
        return TCodeResult::Continue;
    }
    case 'S': {
        const int speed = ReadBracketNumber(line, after);
        // A missing number reads as -1 and so becomes speed 1; anything above 20 becomes 20.
        FSpeed = speed < 1 ? 1 : std::min(speed, MaxSpeed);
        FCurrentPos = after;
        return TCodeResult::Continue;
    }
    case '\\':
        // The second backslash is typed as a character.
        ++FCurrentPos;
        return TCodeResult::TypeLiteral;
    case '!': FKeyWait = true; break;
    case '$': ShowGold(); break;
    case '.':
        if (!FInstant)
            FWait = ShortPause;
        break;
    case '|':
        if (!FInstant)
            FWait = LongPause;
        break;
    case '<': FInstant = false; break;
    case '>': FInstant = true; break;
    case '^': FAutoClose = true; break;
    default: break;
    }
    // Restarting the counter puts the arrow at the start of its lit half when the wait begins.
    if (FKeyWait)
        FrameCounter = 0;
    FCurrentPos = after;
    if (FInstant)
        return TCodeResult::Continue;
    // The longer wait wins: at speed 5 a short pause stays at 15 frames, while a code without a
    // pause waits 4.
    FWait = std::max(FWait, FSpeed - 1);
    return TCodeResult::Stop;
}

// Gives the bytes to type next: a whole two-byte character, or at speed 1 up to two single-byte
// ones. The pair is split where its second byte would begin a code, a two-byte character or a
// dollar unit, so "a$" types the "a" alone. A dollar sign takes its neighbour along even at slower
// speeds.
size_t TLcfMessageWindow::UnitLength(const std::string& line) const
{
    const auto& encoding = SystemGraphic().TextEncoding();
    const size_t pos = FCurrentPos;
    const auto at = [&](size_t i) { return static_cast<uint8_t>(line[i]); };
    if (encoding.IsLeadByte(at(pos)))
        return pos + 1 < line.size() ? 2 : 1;
    if (pos + 1 >= line.size())
        return 1;
    const uint8_t next = at(pos + 1);
    const bool dollarPair = at(pos) == '$' && next == '$';
    if (FSpeed > 1 && at(pos) != '$')
        return 1;
    if (next == '\\' || encoding.IsLeadByte(next) || (next == '$' && !dollarPair))
        return 1;
    return 2;
}

void TLcfMessageWindow::TypeUnit(const std::string& line)
{
    const size_t length = UnitLength(line);
    const std::string_view unit(line.data() + FCurrentPos, length);
    const bool face = FaceShown();
    if (FCurrentX <= (face ? LastXWithFace : LastXWithoutFace)) {
        const int left = FaceOnLeft() ? FaceTextLeft : 8;
        DrawText(FCurrentX + left, FCurrentLine * LineHeight + TextTop, unit, FColor, true);
    }
    // Position and x move on even when the unit lies too far right to be drawn, so an overlong
    // line still comes to its end. "ab" advances 12 pixels, "$$" 6 and a thin space 3.
    FCurrentPos += length;
    FCurrentX += CharWidth * static_cast<int>(length);
    if (unit == "$$")
        FCurrentX -= CharWidth;
    FCurrentX -= ThinSpaceWidth * static_cast<int>(std::count(unit.begin(), unit.end(), ThinSpace));
}

void TLcfMessageWindow::FinishTyping()
{
    FTypingDone = true;
    FrameCounter = 0;
    if (FChoiceCount > 0) {
        if (FaceShown()) {
            // Beside a face the choices narrow to 320 - 100 = 220 pixels. The margins of 14 and 86
            // both lie 6 to the right of where the text starts, at 8 or 80.
            ItemWidth = FWidth - 100;
            ItemLeftMargin = Game.MessageOptions().FaceRight ? 14 : 86;
        }
        SetSelectable(true);
    }
    // One idle frame passes before Update looks at keys for the finished message.
    FWait = 1;
}

bool TLcfMessageWindow::TypeText()
{
    while (FCurrentLine < LineCount()) {
        const std::string& line = FLines[FCurrentLine];
        // Each line starts afresh, so instant typing switched on by a code ends with its line
        // unless the code is repeated.
        if (FCurrentPos == 0)
            FInstant = Game.TestPlay() && Game.Input() && Game.Input()->Pressed(ibShift);
        if (FCurrentPos + 1 < line.size() && line[FCurrentPos] == '\\') {
            const TCodeResult code = TypeCode(line);
            if (code == TCodeResult::Stop)
                return false;
            if (code == TCodeResult::Continue)
                continue;
        }
        size_t length = 0;
        if (FCurrentPos < line.size()) {
            // The length is taken before TypeUnit moves FCurrentPos, as the wait below needs it.
            // It stays 0 for an empty line or one that ended on a code, and then the next line
            // follows in the same frame.
            length = UnitLength(line);
            TypeUnit(line);
        }
        if (FCurrentPos >= line.size()) {
            FCurrentPos = 0;
            FCurrentX = 0;
            ++FCurrentLine;
        }
        if (FCurrentLine >= LineCount())
            break;
        if (FInstant || length == 0)
            continue;
        if (FSpeed >= 2)
            FWait = std::max(FWait, static_cast<int>(length) * FSpeed / 2);
        return false;
    }
    FinishTyping();
    return false;
}

std::vector<std::string> TLcfMessageWindow::TypedLines() const
{
    if (FTypingDone)
        return FLines;
    std::vector<std::string> typed(FLines.begin(), FLines.begin() + std::min(FCurrentLine, LineCount()));
    // The line being typed is cut at FCurrentPos, display codes included, since FLines still holds
    // them.
    if (FCurrentLine < LineCount())
        typed.push_back(FLines[static_cast<size_t>(FCurrentLine)].substr(0, FCurrentPos));
    return typed;
}

// --- input after typing -----------------------------------------------------

void TLcfMessageWindow::PlaySound(int kind) const
{
    Game.PlaySystemSound(static_cast<TSystemSound>(kind));
}

void TLcfMessageWindow::Store(int index)
{
    if (ResultTarget)
        ResultTarget(index);
}

void TLcfMessageWindow::StartNumberInput()
{
    FNumberInput = true;
    // Each digit is an item and all share one row, so the cursor index is also the digit's place
    // in FDigitValues, highest digit first: 0, 4, 2 reads as 42.
    Columns = Digits;
    Count = Digits;
    ColumnWidth = 12;
    ItemWidth = 6;
    ItemLeftMargin = FaceOnLeft() ? 92 : 20;
    TopMargin = LineCount() * LineHeight + TextTop;
    FDigitValues.assign(static_cast<size_t>(Digits), 0);
    SetSelectable(true);
}

int TLcfMessageWindow::NumberValue() const
{
    int value = 0;
    for (int digit : FDigitValues)
        value = value * 10 + digit;
    return value;
}

void TLcfMessageWindow::UpdateAfterTyping()
{
    // Messages with choices never get here, because FinishTyping has already made them selectable.
    if (Digits > 0) {
        StartNumberInput();
        return;
    }
    if (FAutoClose || Triggered(ibDecision) || Triggered(ibCancel))
        Close();
}

void TLcfMessageWindow::UpdateChoice()
{
    if (Triggered(ibDecision)) {
        // Only the first choice is tied to the price; without enough gold the buzzer sounds and
        // the window stays open.
        if (PriceCheck && Index() == 0 && Host.PartyGold() < Price) {
            PlaySound(ssBuzzer);
            return;
        }
        PlaySound(ssDecision);
        Store(Index());
        Close();
    } else if (Triggered(ibCancel) && CancelSetting != 0) {
        PlaySound(ssCancel);
        // CancelSetting counts from one, with 0 turning cancel off: a setting of 2 stores index 1,
        // the second choice.
        Store(CancelSetting - 1);
        Close();
    }
}

void TLcfMessageWindow::UpdateNumberInput()
{
    const uint32_t repeat = Host.RepeatButtons();
    // Adding 9 modulo 10 steps down without going negative, so 0 becomes 9 and 5 becomes 4. The
    // shift binds tighter than the mask, and up wins if both keys repeat.
    const int step = (repeat & 1u << ibUp) ? 1 : (repeat & 1u << ibDown) ? 9 : 0;
    if (step && Index() < static_cast<int>(FDigitValues.size())) {
        int& digit = FDigitValues[static_cast<size_t>(Index())];
        digit = (digit + step) % 10;
        PlaySound(ssCursor);
    }
    if (Triggered(ibDecision)) {
        PlaySound(ssDecision);
        Game.StoreNumber(NumberVariable, NumberValue());
        Close();
    }
}

void TLcfMessageWindow::Update()
{
    TLcfWindow::Update();
    // The gold window is updated before the active check, so it keeps running while the message
    // window opens or closes.
    FGold.Update();
    if (!IsActive())
        return;
    // Timed waits run out before a key wait is looked at, and both hold back typing as well as
    // input. The key that ends a key wait lets typing go on in that same frame.
    if (FWait > 0) {
        --FWait;
        return;
    }
    if (FKeyWait) {
        if (!Triggered(ibDecision) && !Triggered(ibCancel))
            return;
        FKeyWait = false;
    }
    if (!FTypingDone) {
        TypeText();
        return;
    }
    if (!Selectable())
        UpdateAfterTyping();
    else if (FNumberInput)
        UpdateNumberInput();
    else
        UpdateChoice();
}

// --- drawing ------------------------------------------------------------------

void TLcfMessageWindow::DrawItem(int x, int y, int index)
{
    // Choices need no drawing here, because TypeUnit has already typed them as lines of text.
    if (!FNumberInput || index >= static_cast<int>(FDigitValues.size()))
        return;
    const char digit[2] = {static_cast<char>('0' + FDigitValues[static_cast<size_t>(index)]), 0};
    SystemGraphic().DrawText(Contents, x, y, digit, 0);
}

void TLcfMessageWindow::DrawNumber()
{
    for (int i = 0; i < Count; ++i) {
        const TRect place = ContentRect(i);
        // The cell is cleared first, or the new digit would be drawn over the old one.
        Contents.FillRect(place, 0);
        DrawItem(place.Left + 4, place.Top, i);
        DrawItemFrame(i, i == Index());
    }
}

void TLcfMessageWindow::Draw()
{
    // The digits go into the contents sheet before the base class draws the window.
    if (FNumberInput && IsOpen())
        DrawNumber();
    TLcfWindow::Draw();
    if (IsOpen() && OpeningState() == OpenState && ClosingState() == 0) {
        TAuroraBoard& screen = Host.Screen();
        if (FaceShown()) {
            const int faceX = Game.MessageOptions().FaceRight ? FX + 256 : FX + 16;
            screen.Draw(faceX, FY + 16, *FFace, TRect::Sized(0, 0, FacePictureSize, FacePictureSize));
        }
        // The arrow shows for a key wait inside the text or at the end of a message that does not
        // close by itself, and for the first 20 of every 40 frames.
        const bool awaitingKey = FKeyWait || (FTypingDone && !FAutoClose);
        if (!Selectable() && !FNumberInput && FrameCounter % ArrowPeriod < ArrowPeriod / 2 && awaitingKey)
            SystemGraphic().DrawDownArrow(screen, FX + FWidth / 2 - 8, FY + FHeight - 8);
    }
    FGold.Draw();
}

} // namespace tarnwell
