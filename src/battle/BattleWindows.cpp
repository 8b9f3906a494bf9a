/*
 * Keeps the contents of the battle's windows and redraws them when those contents change. Show
 * stores the new contents, opens the base window and calls Refresh, so later setters need only
 * change the stored data and refresh again. In the status window, texts belong to the window's own
 * image, while time gauges are drawn straight to the screen by Draw. Its layout 2 goes another
 * way: DrawItem writes nothing, and faces, gauges and numbers all come from DrawColumns.
 */
#include "battle/BattleWindows.h"

#include "battle/BattleFormulas.h"
#include "graphics/AuroraBoard.h"
#include "graphics/FacePicture.h"
#include "graphics/GR_System.h"

#include <algorithm>
#include <cstdio>

namespace tarnwell {

namespace {

constexpr int NormalColor = 0;
constexpr int DisabledColor = 3;
constexpr int LabelColor = 1;
// Layout 2 gives each member a column this wide.
constexpr int ColumnWidth = 80;

std::string Format(const char* format, int value)
{
    // The longest int takes 11 characters, so a format with one number and a slash fits; snprintf
    // would cut anything longer.
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// ----- command lists -----

void TLcfBattleCommandWindow::Show(int x, int y, int width, int height, std::vector<TEntry> entries)
{
    // DrawItem reads FEntries, so the list and Count must both be in place before the Refresh
    // below.
    FEntries = std::move(entries);
    Open(x, y, width, height, false);
    Count = static_cast<int>(FEntries.size());
    Refresh();
}

void TLcfBattleCommandWindow::SetEnabled(int index, bool enabled)
{
    // An index outside the list is ignored, and a state that is already set costs no redraw.
    if (index < 0 || index >= static_cast<int>(FEntries.size()) || FEntries[index].Enabled == enabled)
        return;
    FEntries[index].Enabled = enabled;
    Refresh();
}

void TLcfBattleCommandWindow::DrawItem(int x, int y, int index)
{
    if (index < static_cast<int>(FEntries.size()))
        DrawText(x, y, FEntries[index].Text, FEntries[index].Enabled ? NormalColor : DisabledColor, false);
}

void TLcfBattleCommandWindow::Release()
{
    TLcfWindow::Release();
    FEntries.clear();
}

// ----- the battle message window -----

void TLcfBattleMessageWindow::Show(int x, int y, int width, int height)
{
    // Lines of an earlier message go before the first Refresh, which would otherwise paint them
    // again.
    FLines = {};
    Open(x, y, width, height, false);
    Refresh();
}

void TLcfBattleMessageWindow::SetLine(int line, const std::string& text)
{
    if (line < 0 || line >= static_cast<int>(FLines.size()))
        return;
    FLines[line] = text;
    Refresh();
}

void TLcfBattleMessageWindow::Refresh()
{
    // The base redraw comes first so that the lines land on top of it. They start at 8 and step by
    // 16, which puts the fourth at 56.
    TLcfWindow::Refresh();
    if (!IsOpen())
        return;
    for (int line = 0; line < static_cast<int>(FLines.size()); ++line)
        if (!FLines[line].empty())
            SystemGraphic().DrawText(Composed, 8, 8 + 16 * line, FLines[line], NormalColor);
}

// ----- the party status window -----

void TLcfBattleStatusWindow::Show(int x, int layout, bool small, std::vector<TBattleStatusRow> rows)
{
    // FLayout must be set before LoadFaces, which does nothing unless it is 2.
    FLayout = layout;
    FSmall = small;
    const int width = layout == 0 ? 216 : 244;
    // Both sizes end at the same bottom edge: 172 + 68 and 160 + 80 are each 240.
    Open(x, small ? 172 : 160, width, small ? 68 : 80, false);
    FRows = std::move(rows);
    Count = static_cast<int>(FRows.size());
    LoadFaces();
    Refresh();
}

void TLcfBattleStatusWindow::SetRows(std::vector<TBattleStatusRow> rows)
{
    // Gauges are drawn over the window every frame; only text changes
    // need the window redrawn.
    bool changed = rows.size() != FRows.size();
    // Equal sizes are established before the loop runs, so FRows[i] is valid, and the first
    // difference ends it.
    for (size_t i = 0; !changed && i < rows.size(); ++i) {
        const TBattleStatusRow& a = rows[i];
        const TBattleStatusRow& b = FRows[i];
        changed = a.Name != b.Name || a.Condition != b.Condition || a.Hp != b.Hp || a.MaxHp != b.MaxHp ||
                  a.Sp != b.Sp || a.HpColor != b.HpColor || a.SpColor != b.SpColor;
    }
    FRows = std::move(rows);
    Count = static_cast<int>(FRows.size());
    LoadFaces();
    if (changed)
        Refresh();
}

// A face is read again only when its picture or cell changed.
void TLcfBattleStatusWindow::LoadFaces()
{
    if (FLayout != 2)
        return;
    // Positions past the last row get an empty name and index 0, so the face of a member who left
    // is replaced. A new TFace holds index -1, which makes its first pass go to LoadFacePicture
    // even without a name.
    for (size_t k = 0; k < FFaces.size(); ++k) {
        TFace& face = FFaces[k];
        const std::string name = k < FRows.size() ? FRows[k].FaceName : std::string();
        const int index = k < FRows.size() ? std::max(FRows[k].FaceIndex, 0) : 0;
        if (name == face.Name && index == face.Index)
            continue;
        face.Name = name;
        face.Index = index;
        LoadFacePicture(SystemGraphic().PictureSource(), face.Sheet, name, index);
    }
}

void TLcfBattleStatusWindow::DrawItem(int x, int y, int index)
{
    if (index >= static_cast<int>(FRows.size()) || FLayout == 2)
        return;
    const TBattleStatusRow& row = FRows[index];
    // Columns are counted from the window's left edge; the contents begin 8 pixels in.
    const int left = x - 4 - 8;
    DrawText(left + 8, y, row.Name, NormalColor, false);
    DrawText(left + 84, y, row.Condition, row.ConditionColor, false);
    if (FLayout == 0) {
        DrawText(left + 140, y, Format("%4d", row.Hp), row.HpColor, false);
        return;
    }
    // The second number starts where the first field ends: HP at 152, its maximum with the slash
    // at 176.
    DrawText(left + 140, y, HpLabel, LabelColor, false);
    DrawText(left + 206, y, SpLabel, LabelColor, false);
    DrawText(left + 152, y, Format("%4d", row.Hp), row.HpColor, false);
    DrawText(left + 176, y, Format("/%4d", row.MaxHp), NormalColor, false);
    DrawText(left + 218, y, Format("%3d", row.Sp), row.SpColor, false);
}

void TLcfBattleStatusWindow::Draw()
{
    if (!IsOpen())
        return;
    TAuroraBoard& screen = Host.Screen();
    TLcfSystemGraphic& graphic = SystemGraphic();
    const int d = FSmall ? 2 : 8;
    const int r = FSmall ? 15 : 16;
    // Leaving before the base Draw is what keeps layout 2 without a window.
    if (FLayout == 2) {
        DrawColumns();
        return;
    }
    TLcfWindow::Draw();
    const int gaugeX = FX + (FLayout == 0 ? 176 : 212);
    for (size_t k = 0; k < FRows.size(); ++k)
        graphic.DrawGauge(screen, gaugeX, FY + d + r * static_cast<int>(k), FRows[k].Gauge / (GaugeMax / 25), 2);
}

// Layout 2 shows no window: per member a column of its face, HP and SP
// gauges with their numbers, and its time gauge.
void TLcfBattleStatusWindow::DrawColumns()
{
    TAuroraBoard& screen = Host.Screen();
    TLcfSystemGraphic& graphic = SystemGraphic();
    const int d = FSmall ? 2 : 8;
    const int r = FSmall ? 15 : 16;
    // Numbers end at the same place whatever their digits.
    const auto numberX = [](int column, int value) {
        // Each further digit moves the start 8 pixels left: 7 starts at column + 64, 123 at column
        // + 48.
        return column + 64 - 8 * (static_cast<int>(std::to_string(value).size()) - 1);
    };
    for (size_t k = 0; k < FRows.size(); ++k) {
        const TBattleStatusRow& row = FRows[k];
        const int column = FX + ColumnWidth * static_cast<int>(k);
        // FFaces has four places, so a fifth row would show its numbers without a face.
        if (k < FFaces.size() && FFaces[k].Sheet.Width() > 0)
            screen.Draw(column, FY + d + r, FFaces[k].Sheet, FFaces[k].Sheet.BoundsRect());
        // Multiplying before dividing keeps the fraction: 50 of 200 HP gives 1250 / 200 = 6 of 25
        // steps. A maximum of 0 shows an empty gauge instead of dividing by zero.
        graphic.DrawGauge(screen, column + 48, FY + d + r, row.MaxHp > 0 ? row.Hp * 25 / row.MaxHp : 0, 0);
        graphic.DrawNumber(screen, numberX(column, row.Hp), FY + d + r, row.Hp);
        graphic.DrawGauge(screen, column + 48, FY + d + 2 * r, row.MaxSp > 0 ? row.Sp * 25 / row.MaxSp : 0, 1);
        graphic.DrawNumber(screen, numberX(column, row.Sp), FY + d + 2 * r, row.Sp);
        graphic.DrawGauge(screen, column + 48, FY + d + 3 * r, row.Gauge / (GaugeMax / 25), 2);
    }
}

void TLcfBattleStatusWindow::Release()
{
    // FFaces keeps its sheets with their names and indices, so a later Show in layout 2 reads only
    // the faces that differ.
    TLcfWindow::Release();
    FRows.clear();
}

} // namespace tarnwell
