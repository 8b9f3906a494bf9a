/*
 * Shows items in two columns and, in a help window of its own, the description of the one under
 * the cursor. Setup opens both windows and keeps a pointer to the source; Refresh copies the
 * entries from it and sets Count to match, and DrawItem and SelectedItem index that copy. Update
 * keeps the description in step with the cursor while the window is active.
 */
#include "ui/ItemWindow.h"

#include "scene/SceneNumber.h"

#include <cstdio>

namespace tarnwell {

namespace {

constexpr int ScreenWidth = 320;
constexpr int HelpHeight = 32;
constexpr int CountColumn = 120;
constexpr int UsableColor = 0;
constexpr int DisabledColor = 3;

} // namespace

TRect BattleListRect(const TLcfWindowHost& host)
{
    // The small style starts 12 pixels lower and is 12 shorter, so the bottom edge stays put: 64 +
    // 80 and 76 + 68 both end at 144.
    const int top = host.BattleLayout() == 2 ? 64 : 160;
    if (host.SmallBattleWindows())
        return TRect::Sized(0, top + 12, ScreenWidth, 68);
    return TRect::Sized(0, top, ScreenWidth, 80);
}

TLcfItemWindow::TLcfItemWindow(TLcfWindowHost& host) : TLcfWindow(host), Help(host)
{
    Columns = 2;
}

void TLcfItemWindow::Setup(const TLcfItemSource& source)
{
    Source = &source;
    const TRect place = Host.SceneNumber() == snMenu ? TRect::Sized(0, HelpHeight, ScreenWidth, 208)
                                                     : BattleListRect(Host);
    Help.OpenAndRefresh(0, 0, ScreenWidth, HelpHeight, false);
    // Open sets Count to the number of visible rows, so Refresh has to come after it to put the
    // real entry count back.
    Open(place.Left, place.Top, place.Width(), place.Height(), false);
    SetSelectable(true);
    Refresh();
    const TLcfItemEntry* selected = SelectedItem();
    Help.SetText(selected ? selected->Description : std::string());
}

// The pointer leads into Entries, which the next Refresh replaces, so it must not be kept across
// one.
const TLcfItemEntry* TLcfItemWindow::SelectedItem() const
{
    return FIndex >= 0 && FIndex < static_cast<int>(Entries.size()) ? &Entries[FIndex] : nullptr;
}

void TLcfItemWindow::Refresh()
{
    if (Source) {
        Entries = Source->ItemEntries();
        Count = static_cast<int>(Entries.size());
    }
    TLcfWindow::Refresh();
}

void TLcfItemWindow::DrawItem(int x, int y, int index)
{
    const TLcfItemEntry& entry = Entries[index];
    const int color = entry.Usable ? UsableColor : DisabledColor;
    char number[16];
    std::snprintf(number, sizeof number, ": %2d", entry.Number);
    DrawText(x, y, entry.Name, color, false);
    DrawText(x + CountColumn, y, number, color, false);
}

void TLcfItemWindow::Update()
{
    TLcfWindow::Update();
    if (IsActive()) {
        const TLcfItemEntry* selected = SelectedItem();
        Help.SetText(selected ? selected->Description : std::string());
    }
}

void TLcfItemWindow::Draw()
{
    TLcfWindow::Draw();
    Help.Draw();
}

void TLcfItemWindow::Release()
{
    TLcfWindow::Release();
    Help.Release();
}

} // namespace tarnwell
