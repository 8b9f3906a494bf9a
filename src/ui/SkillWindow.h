#pragma once

#include "ui/GameWindows.h"
#include "ui/HelpWindow.h"

#include <string>
#include <vector>

namespace tarnwell {

// One skill of an actor as the party layer sees it.
struct TLcfSkillEntry {
    int SkillId = 0;
    std::string Name;
    std::string Description;
    int Type = 0; // 4 and above: the skill subsets of the battle commands
    int SpCost = 0;
    bool PercentageCost = false;
    int Percentage = 0; // of max SP, when PercentageCost
    bool Usable = false;
};

// The actor line above the menu's skill list.
struct TLcfActorStatus {
    std::string Name;
    int Level = 0;
    std::string ConditionName;
    int ConditionColor = 0;
    int Hp = 0;
    int MaxHp = 0;
    int Sp = 0;
    int MaxSp = 0;
    int HpColor = 0; // the warning colours of the party's rules
    int SpColor = 0;
    bool HalfSpCost = false;
};

class TLcfSkillSource {
public:
    virtual ~TLcfSkillSource() = default;
    virtual std::vector<TLcfSkillEntry> SkillEntries() const = 0;
    virtual TLcfActorStatus Status() const = 0;
};

// The SP a skill costs this actor: the fixed cost, or a share of max SP,
// halved (rounding up a fixed cost) for actors with half consumption.
int SkillCost(const TLcfSkillEntry& skill, const TLcfActorStatus& actor);

// The actor's name, level, condition, HP and SP on one line.
class TLcfActorStatusWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;

    void SetStatus(TLcfActorStatus status);
    void Refresh() override;

private:
    TLcfActorStatus Status;
};

// A two-column skill list with a help window and, in the menu, the actor's
// status line.
class TLcfSkillWindow : public TLcfWindow {
public:
    explicit TLcfSkillWindow(TLcfWindowHost& host);

    // Opens the list for the actor; `source` is asked again at every
    // refresh and must outlive the window's use of it. In battle
    // `commandId` (1-based in the battle command list) limits the list to
    // the skill subset of that command; 0, or a command that is no subset,
    // lists every skill.
    void Setup(const TLcfSkillSource& source, int commandId = 0);
    // Moves the cursor onto the skill, when it is listed.
    void SelectSkill(int skillId);

    const TLcfSkillEntry* SelectedSkill() const;

    void DrawItem(int x, int y, int index) override;
    void Refresh() override;
    void Update() override;
    void Draw() override;
    void Release() override;

    TLcfHelpWindow Help;
    TLcfActorStatusWindow ActorWindow;

private:
    // The skill type a command's subset holds, or -1 for all skills.
    int SubsetType(int commandId) const;

    const TLcfSkillSource* Source = nullptr;
    int ListedType = -1;
    TLcfActorStatus Actor;
    std::vector<TLcfSkillEntry> Entries;
};

} // namespace tarnwell
