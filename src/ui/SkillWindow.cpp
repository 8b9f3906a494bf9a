/*
 * Lists an actor's skills in two columns and keeps a help line, and in the menu a status line, in
 * step with the list. Setup picks the layout and the skill type to list, then Refresh asks the
 * source for the status and entries, filters them and redraws. DrawItem prices each entry with the
 * status fetched in that same refresh. Update carries the description under the cursor to the help
 * window, while Draw and Release pass on to both companion windows.
 */
#include "ui/SkillWindow.h"

#include "scene/SceneNumber.h"
#include "ui/ItemWindow.h"

#include <algorithm>
#include <cstdio>

namespace tarnwell {

namespace {

constexpr int ScreenWidth = 320;
constexpr int LineHeight = 32;
constexpr int CostColumn = 120;
constexpr int UsableColor = 0;
constexpr int DisabledColor = 3;
constexpr int TermColor = 1;
constexpr int FirstSubsetType = 4;

// Battle command types with a fixed meaning; every other one is a subset.
bool IsSubsetCommand(int type)
{
    return type != 0 && type != 3 && type != 4 && type != 5;
}

std::string Format(const char* format, int value)
{
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// Integer division rounds a percentage cost down, both for the share and for its half: 5 percent
// of 250 max SP is 12, halved 6. A fixed cost rounds up when halved, so 7 becomes 4 and a cost of
// 1 stays 1.
int SkillCost(const TLcfSkillEntry& skill, const TLcfActorStatus& actor)
{
    if (skill.PercentageCost) {
        const int share = actor.MaxSp * skill.Percentage / 100;
        return actor.HalfSpCost ? share / 2 : share;
    }
    return actor.HalfSpCost ? (skill.SpCost + 1) / 2 : skill.SpCost;
}

void TLcfActorStatusWindow::SetStatus(TLcfActorStatus status)
{
    Status = std::move(status);
    Refresh();
}

void TLcfActorStatusWindow::Refresh()
{
    TLcfWindow::Refresh();
    // SetStatus may come before the window opens; the status is then kept without being drawn.
    if (!IsOpen())
        return;
    DrawText(8, 8, Status.Name, 0, true);
    DrawText(88, 8, Host.Term(TWindowTerm::Level), TermColor, true);
    DrawText(100, 8, Format("%2d", Status.Level), 0, true);
    DrawText(132, 8, Status.ConditionName, Status.ConditionColor, true);
    DrawText(186, 8, Host.Term(TWindowTerm::Hp), TermColor, true);
    DrawText(198, 8, Format("%4d", Status.Hp), Status.HpColor, true);
    DrawText(222, 8, Format("/%4d", Status.MaxHp), 0, true);
    DrawText(258, 8, Host.Term(TWindowTerm::Sp), TermColor, true);
    DrawText(270, 8, Format("%3d", Status.Sp), Status.SpColor, true);
    DrawText(288, 8, Format("/%3d", Status.MaxSp), 0, true);
}

TLcfSkillWindow::TLcfSkillWindow(TLcfWindowHost& host) : TLcfWindow(host), Help(host), ActorWindow(host)
{
    Columns = 2;
}

// Subset types are numbered by their order among the subset commands, not by the command's own
// value. With command types 0, 4, 10, 3, 12, command 5 is a subset with one other before it, so it
// lists type 4 + 1 = 5. An id outside the list gives -1, which lists all skills.
int TLcfSkillWindow::SubsetType(int commandId) const
{
    const std::vector<int> types = Host.BattleCommandTypes();
    if (commandId < 1 || commandId > static_cast<int>(types.size()) || !IsSubsetCommand(types[commandId - 1]))
        return -1;
    const int subset = static_cast<int>(std::count_if(types.begin(), types.begin() + (commandId - 1), IsSubsetCommand));
    return FirstSubsetType + subset;
}

void TLcfSkillWindow::Setup(const TLcfSkillSource& source, int commandId)
{
    Source = &source;
    Help.OpenAndRefresh(0, 0, ScreenWidth, LineHeight, false);
    TRect place;
    if (Host.SceneNumber() == snMenu) {
        ListedType = -1;
        place = TRect::Sized(0, 2 * LineHeight, ScreenWidth, 176);
        // Opened before SetStatus, since the status line draws nothing while closed.
        ActorWindow.OpenAndRefresh(0, LineHeight, ScreenWidth, LineHeight, false);
        ActorWindow.SetStatus(source.Status());
    } else {
        ListedType = SubsetType(commandId);
        place = BattleListRect(Host);
    }
    Open(place.Left, place.Top, place.Width(), place.Height(), false);
    SetSelectable(true);
    Refresh();
    // Read after Refresh, because the entries of the new source are fetched there.
    const TLcfSkillEntry* selected = SelectedSkill();
    Help.SetText(selected ? selected->Description : std::string());
}

void TLcfSkillWindow::SelectSkill(int skillId)
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].SkillId == skillId) {
            SetIndex(static_cast<int>(i));
            return;
        }
}

// The pointer leads into Entries and is good only until the next Refresh replaces them. An index
// outside the list, as with an empty one, gives null.
const TLcfSkillEntry* TLcfSkillWindow::SelectedSkill() const
{
    return FIndex >= 0 && FIndex < static_cast<int>(Entries.size()) ? &Entries[FIndex] : nullptr;
}

void TLcfSkillWindow::Refresh()
{
    if (Source) {
        Actor = Source->Status();
        Entries = Source->SkillEntries();
        if (ListedType >= 0)
            std::erase_if(Entries, [this](const TLcfSkillEntry& skill) { return skill.Type != ListedType; });
        // Counted after the filter and before the base class refreshes, so the window works with
        // the number of entries that are left.
        Count = static_cast<int>(Entries.size());
    }
    TLcfWindow::Refresh();
}

void TLcfSkillWindow::DrawItem(int x, int y, int index)
{
    const TLcfSkillEntry& skill = Entries[index];
    const int color = skill.Usable ? UsableColor : DisabledColor;
    DrawText(x, y, skill.Name, color, false);
    DrawText(x + CostColumn, y, Format("-%3d", SkillCost(skill, Actor)), color, false);
}

void TLcfSkillWindow::Update()
{
    TLcfWindow::Update();
    // An inactive list leaves the help text as it stands.
    if (IsActive()) {
        const TLcfSkillEntry* selected = SelectedSkill();
        Help.SetText(selected ? selected->Description : std::string());
    }
}

void TLcfSkillWindow::Draw()
{
    TLcfWindow::Draw();
    Help.Draw();
    ActorWindow.Draw();
}

void TLcfSkillWindow::Release()
{
    TLcfWindow::Release();
    Help.Release();
    ActorWindow.Release();
}

} // namespace tarnwell
