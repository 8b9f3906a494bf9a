/*
 * Draws the debug screen's two lists and edits one variable's value. Both lists work out their ids
 * from the shared TDebugPlace when they are refreshed, so whoever changes the place must refresh
 * them to show it. The value window keeps its own copy of the number, changed digit by digit in
 * Update; nothing is written to the game's variables here, and the caller reads the result with
 * Value.
 */
#include "menu/DebugWindows.h"

#include "data/DataBaseObj.h"
#include "world/LGD_System.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tarnwell {

namespace {

constexpr int RowsPerPage = 10;
constexpr int IdsPerRow = 10;
constexpr int IdsPerPage = RowsPerPage * IdsPerRow;
constexpr int LargestValue = 9999999;

// Repeat bits of the windows' input.
constexpr uint32_t ButtonDown = 1u << 0;
constexpr uint32_t ButtonUp = 1u << 3;

std::string Printed(const char* format, auto... values)
{
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

} // namespace

void TLcfDebugLeftWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (!IsOpen())
        return;
    const int page = Place.Position() / RowsPerPage;
    const char* letter = Place.Kind == dkSwitches ? "S" : "V";
    for (int row = 0; row < RowsPerPage; ++row) {
        // Position 23 is on page 2, whose first row is 0201-0210.
        const int first = IdsPerPage * page + IdsPerRow * row + 1;
        // 0x01 is the narrow space of the text drawing.
        DrawText(8, 16 * row + 8, Printed("%s\x01[\x01%.4d-%.4d\x01]", letter, first, first + IdsPerRow - 1), 0, true);
    }
}

int TLcfDebugRightWindow::CountOf(TDebugKind kind) const
{
    if (kind == dkSwitches)
        return std::max(System.SwitchCount(), static_cast<int>(DataBase.Switches.Count()));
    return std::max(System.VariableCount(), static_cast<int>(DataBase.Variables.Count()));
}

int TLcfDebugRightWindow::SelectedId() const
{
    // Rows count from 0 and ids from 1: position 23 with the cursor on row 4 gives 23 * 10 + 4 + 1
    // = 235.
    const int id = Place.Position() * IdsPerRow + Index() + 1;
    return id <= CountOf(Place.Kind) ? id : 0;
}

void TLcfDebugRightWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (!IsOpen())
        return;
    for (int row = 0; row < RowsPerPage; ++row) {
        const int id = Place.Position() * IdsPerRow + row + 1;
        if (id > CountOf(Place.Kind))
            continue;
        const int y = 16 * row + 8;
        if (Place.Kind == dkSwitches) {
            // An id the database has no item for is still listed, with an empty name.
            const TLcfSwitchItem* item = DataBase.Switches.Find(id);
            DrawText(8, y, Printed("%.4d:%s", id, item ? item->Name.c_str() : ""), 0, true);
            DrawText(180, y, System.Switch(id) ? "[ ON ]" : "[\x01OFF\x01]", 0, true);
        } else {
            const auto* item = DataBase.Variables.Find(id);
            DrawText(8, y, Printed("%.4d:%s", id, item ? item->Name.c_str() : ""), 0, true);
            DrawText(168, y, Printed("%8d", System.Variable(id)), 0, true);
        }
    }
}

void TLcfDebugValueWindow::OpenFor(int32_t value)
{
    FValue = std::clamp(value, -LargestValue, LargestValue);
    Columns = Digits + 1;
    Open(120, 104, 110, 32, false);
    Count = Digits + 1;
    ColumnWidth = 12;
    ItemWidth = 6;
    ItemLeftMargin = 8;
    FIndex = Digits;
    SetSelectable(true);
    Refresh();
}

void TLcfDebugValueWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (!IsOpen())
        return;
    // The clamp in OpenFor keeps this at exactly 8 characters, so a cursor index is also an index
    // into the text: 0 the sign, 1 to 7 the digits.
    const std::string text = Printed("%c%.7d", FValue < 0 ? '-' : '+', std::abs(FValue));
    for (int i = 0; i < Digits + 1; ++i)
        DrawText(12 * i + 8, 8, text.substr(i, 1), 0, true);
    DrawItemFrame(FIndex, true);
}

void TLcfDebugValueWindow::Update()
{
    TLcfWindow::Update();
    if (!IsActive() || !Selectable())
        return;
    const uint32_t repeat = Host.RepeatButtons();
    if (!(repeat & (ButtonDown | ButtonUp)))
        return;
    std::string text = Printed("%c%.7d", FValue < 0 ? '-' : '+', std::abs(FValue));
    if (FIndex == 0) {
        // With a value of 0 the sign falls back to plus, since 0 times -1 is 0.
        text[0] = text[0] == '-' ? '+' : '-';
    } else {
        const int digit = text[FIndex] - '0';
        // Adding 9 modulo 10 steps down by one: 0 becomes 9 and no other digit changes. Down wins
        // when both buttons repeat.
        text[FIndex] = static_cast<char>('0' + (repeat & ButtonDown ? digit + 9 : digit + 1) % 10);
    }
    Host.PlayCursorSound();
    FValue = std::atoi(text.c_str() + 1) * (text[0] == '-' ? -1 : 1);
    Refresh();
}

} // namespace tarnwell
