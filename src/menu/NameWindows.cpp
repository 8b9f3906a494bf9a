/*
 * Builds and shows a typed name and runs the character grid it is typed from. The windows hold no
 * link to each other: the grid's entry under the cursor has to be handed to Appended, which, like
 * WithoutLast, only computes a string; the stored name changes in SetName alone. Each window has
 * one item and moves its cursor by changing that item's margins, so the old frame is erased first.
 */
#include "menu/NameWindows.h"

#include "graphics/GR_System.h"

#include <array>
#include <cctype>

namespace tarnwell {

namespace {

constexpr int Slots = 6;
constexpr int SlotWidth = 16;
constexpr int FirstSlotLeft = 48;

// Repeat bits of the windows' input.
constexpr uint32_t ButtonDown = 1u << 0;
constexpr uint32_t ButtonLeft = 1u << 1;
constexpr uint32_t ButtonRight = 1u << 2;
constexpr uint32_t ButtonUp = 1u << 3;

// Bytes of the character at `pos`: a symbol ("$A") or a character of the
// game's encoding.
size_t UnitLength(const platform::TTextEncoding& encoding, std::string_view text, size_t pos)
{
    if (text[pos] == '$' && pos + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[pos + 1])))
        return 2;
    return static_cast<size_t>(encoding.CharLength(text, pos));
}

// One page of the grid, row by row; "" marks a cell the cursor skips.
using TPage = std::array<std::array<const char*, TLcfNameInputWindow::Columns>, TLcfNameInputWindow::Rows>;

// Columns 6 and 8 of the last row must match SwitchColumn and OkColumn. A " " cell is a space that
// can be typed, so the cursor stops on it.
constexpr TPage Letters{{
    {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
    {"K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"},
    {"U", "V", "W", "X", "Y", "Z", " ", " ", " ", " "},
    {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
    {"k", "l", "m", "n", "o", "p", "q", "r", "s", "t"},
    {"u", "v", "w", "x", "y", "z", " ", " ", " ", " "},
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
    {" ", " ", " ", " ", " ", " ", " ", " ", " ", " "},
    {" ", " ", " ", " ", " ", " ", "<Spec>", "", "< Ok >", ""},
}};

constexpr TPage Symbols{{
    {"$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J"},
    {"$K", "$L", "$M", "$N", "$O", "$P", "$Q", "$R", "$S", "$T"},
    {"$U", "$V", "$W", "$X", "$Y", "$Z", " ", " ", " ", " "},
    {" ", " ", " ", " ", " ", " ", " ", " ", " ", " "},
    {"$a", "$b", "$c", "$d", "$e", "$f", "$g", "$h", "$i", "$j"},
    {"$k", "$l", "$m", "$n", "$o", "$p", "$q", "$r", "$s", "$t"},
    {"$u", "$v", "$w", "$x", "$y", "$z", " ", " ", " ", " "},
    {" ", " ", " ", " ", " ", " ", " ", " ", " ", " "},
    {" ", " ", " ", " ", " ", " ", "<Norm>", "", "< Ok >", ""},
}};

// A gap splits the columns into two halves: column 4 starts at 104 and column 5 at 134, 30 pixels
// on instead of 24.
int CellLeft(int column)
{
    return column < 5 ? 24 * column + 8 : 24 * column + 14;
}

} // namespace

// ----- name view -----

void TLcfNameViewWindow::Open()
{
    TLcfWindow::Open(96, 40, 192, 32, false);
    Count = 1;
    ItemLeftMargin = FirstSlotLeft;
    TopMargin = 8;
    ItemWidth = 12;
    ItemHeight = 16;
    SetCursorVisible(true);
}

void TLcfNameViewWindow::SetName(std::string name)
{
    const platform::TTextEncoding& encoding = SystemGraphic().TextEncoding();
    if (name.size() > MaxBytes)
        name.resize(MaxBytes);
    // Walks from the start, since a byte alone does not tell whether it begins a character. Eleven
    // one-byte letters and a two-byte character, cut to 12 bytes, leave a lone lead byte at 11, so
    // 11 bytes remain.
    size_t last = 0;
    for (size_t pos = 0; pos < name.size(); pos += UnitLength(encoding, name, pos))
        last = pos;
    if (last + 1 == name.size() && encoding.IsLeadByte(static_cast<uint8_t>(name[last])))
        name.resize(last);
    DrawItemFrame(0, false);
    FName = std::move(name);
    // Counts whole slots only: 5 bytes give 2 * 16 + 48 = 80, the half-filled third slot.
    ItemLeftMargin = static_cast<int>(FName.size() / 2) * SlotWidth + FirstSlotLeft;
    Refresh();
}

std::string TLcfNameViewWindow::Appended(std::string_view entry) const
{
    std::string name = FName;
    // Three bytes and "$A" become six, with the space between. At 11 bytes the padded total would
    // be 14, so FName comes back without the space.
    if (entry.size() == 2 && name.size() % 2 == 1)
        name += ' ';
    if (name.size() + entry.size() > MaxBytes)
        return FName;
    return name += entry;
}

// An empty name stays empty. A space that Appended put before a two-byte entry is a character of
// its own and remains when the entry is removed.
std::string TLcfNameViewWindow::WithoutLast() const
{
    const platform::TTextEncoding& encoding = SystemGraphic().TextEncoding();
    size_t last = 0;
    for (size_t pos = 0; pos < FName.size(); pos += UnitLength(encoding, FName, pos))
        last = pos;
    return FName.substr(0, last);
}

void TLcfNameViewWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (!IsOpen())
        return;
    const bool shiftJis = SystemGraphic().TextEncoding().IsLeadByte(0x81);
    for (int slot = 0; slot < Slots; ++slot) {
        const size_t at = 2 * static_cast<size_t>(slot);
        // substr stops at the end, so 5 bytes show one character in slot 2 and placeholders from
        // slot 3 on.
        const std::string_view text = at < FName.size() ? std::string_view(FName).substr(at, 2)
                                                        : std::string_view(shiftJis ? "\x81\x51" : "__");
        DrawText(SlotWidth * slot + FirstSlotLeft, 8, text, 0, true);
    }
    DrawItemFrame(0, true);
}

// ----- character grid -----

std::string_view TLcfNameInputWindow::Cell(int page, int column, int row)
{
    return (page == 0 ? Letters : Symbols)[row][column];
}

void TLcfNameInputWindow::Open()
{
    TLcfWindow::Open(32, 72, 256, 160, false);
    Count = 1;
    TopMargin = 8;
    ItemHeight = 16;
    SetCursor(0, 0);
    SetSelectable(true);
}

// Any number but 1 selects the letters. The cursor can stay where it is because both pages have
// their buttons and empty cells in the same places.
void TLcfNameInputWindow::SetPage(int page)
{
    FPage = page == 1 ? 1 : 0;
    Refresh();
}

void TLcfNameInputWindow::SetCursor(int column, int row)
{
    DrawItemFrame(0, false);
    FColumn = column;
    FRow = row;
    ItemLeftMargin = CellLeft(column);
    TopMargin = 16 * row + 8;
    // Entry reads FColumn and FRow, so they must be set by now. A leading '<' marks a button,
    // wider than a character.
    ItemWidth = Entry().starts_with('<') ? 36 : 12;
    DrawItemFrame(0, true);
}

void TLcfNameInputWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (!IsOpen())
        return;
    // Every cell is drawn at its own place; the one item only carries the cursor.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            DrawText(CellLeft(column), 16 * row + 8, Cell(FPage, column, row), 0, true);
    DrawItemFrame(0, true);
}

void TLcfNameInputWindow::Update()
{
    TLcfWindow::Update();
    if (!IsActive() || !Selectable())
        return;
    const uint32_t repeat = Host.RepeatButtons();
    int column = FColumn;
    int row = FRow;
    int step = 0;
    if (repeat & ButtonDown)
        row = (row + 1) % Rows;
    else if (repeat & ButtonUp)
        row = (row + Rows - 1) % Rows;
    else if (repeat & ButtonRight)
        step = 1;
    else if (repeat & ButtonLeft)
        step = -1;
    column = (column + Columns + step) % Columns;
    // A cell with nothing is passed over in the direction of travel; moving
    // up or down onto one lands a column to the left.
    if (Cell(FPage, column, row).empty() && step != 0)
        column = (column + Columns + step) % Columns;
    // Still empty only after a vertical move, as no two empty cells are neighbours: column 9
    // becomes 8, the end button.
    if (Cell(FPage, column, row).empty())
        column = (column + Columns - 1) % Columns;
    if (column == FColumn && row == FRow)
        return;
    Host.PlayCursorSound();
    SetCursor(column, row);
}

} // namespace tarnwell
