// The choices a hero's command opens: an enemy, a hero, a skill, an item.
// Each runs its own frame loop and leaves its result in the hero's action.

#include "battle/BattleLists.h"
#include "battle/LS_Battle.h"
#include "data/DataBaseObj.h"
#include "media/MultiInput.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "party/SkillUse.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

namespace tarnwell {

// The frame loop of a list a hero's command opens (skills, items, the
// heroes as targets): each decision goes to `pick`, which either makes the
// choice (true: the list closes) or refuses it and keeps the list open;
// cancel closes the list without a choice.
bool TLcfBattleScene::ChooseFromList(TLcfWindow& list, const std::function<bool()>& pick)
{
    bool chosen = false;
    for (;;) {
        RunFrame();
        list.Update();
        if (Input.Triggered(ibDecision)) {
            chosen = pick();
            if (chosen)
                break;
            // After a refusal the loop starts a new frame instead of testing cancel, because
            // `pick` may have run a whole target choice of its own and changed the input.
            continue;
        }
        if (Input.Triggered(ibCancel)) {
            PlaySystemSound(ssCancel);
            break;
        }
    }
    // Both ways out pass here, so the press that closed a nested target list is dropped before the
    // skill or item list behind it reads input again.
    Input.Flush();
    list.Release();
    return chosen;
}

// Runs its own loop rather than ChooseFromList because the arrow has to be set anew each frame
// before the drawing. The action is written only on decision, so a cancel leaves the earlier
// target in place.
bool TLcfBattleScene::ChooseEnemyTarget(TLcfgPlayerItem& hero)
{
    std::vector<TLcfBattleCommandWindow::TEntry> names;
    // Maps a list row to a troop position, since fallen enemies get no row. With Ids 1, 2 and 3
    // and the second one down, it holds {0, 2}, so row 1 aims at position 2.
    std::vector<int> positions;
    for (const TLcfgMonsterItem& enemy : Troop)
        if (enemy.IsAlive()) {
            names.push_back({enemy.GetName()});
            positions.push_back(enemy.Id() - 1);
        }
    if (positions.empty())
        return false;
    // Small windows keep the bottom edge at 240: 160 + 80 becomes 176 + 64.
    const int small = Windows.SmallBattleWindows() ? 16 : 0;
    // Layouts 1 and 2 keep the list below the screen: only the arrow shows.
    EnemyWindow.Show(0, Layout() == 0 ? 160 + small : 256, 104, 80 - small, std::move(names));
    EnemyWindow.SetSelectable(true);
    bool chosen = false;
    for (;;) {
        Input.Update();
        FTargetArrow = positions[static_cast<size_t>(EnemyWindow.Index())];
        IdleUpdate();
        EnemyWindow.Update();
        DrawFrame();
        if (Input.Triggered(ibDecision)) {
            PlaySystemSound(ssDecision);
            hero.Action.TargetType = ttOneEnemy;
            // The row is read again because the window's Update may have moved the cursor since
            // the arrow was set.
            hero.Action.TargetIndex = positions[static_cast<size_t>(EnemyWindow.Index())];
            chosen = true;
            break;
        }
        if (Input.Triggered(ibCancel)) {
            PlaySystemSound(ssCancel);
            break;
        }
    }
    Input.Flush();
    // DrawWindows draws the arrow only for positions from 0 up, so -1 hides it.
    FTargetArrow = -1;
    EnemyWindow.Release();
    if (Layout() == 0)
        ShowEnemyList();
    return chosen;
}

bool TLcfBattleScene::ChooseHeroTarget(TLcfgPlayerItem& hero)
{
    // A copy, so that moving it into the target window leaves the status window's rows intact.
    std::vector<TBattleStatusRow> rows = StatusWindow.Rows();
    TargetStatusWindow.HpLabel = StatusWindow.HpLabel;
    TargetStatusWindow.SpLabel = StatusWindow.SpLabel;
    TargetStatusWindow.Show(Layout() == 0 ? 104 : 0, Layout() == 2 ? 1 : Layout(), Windows.SmallBattleWindows(),
                            std::move(rows));
    TargetStatusWindow.SetSelectable(true);
    return ChooseFromList(TargetStatusWindow, [&] {
        PlaySystemSound(ssDecision);
        hero.Action.TargetType = ttOneHero;
        // Rows follow party order with no hero left out, so the row serves as the party position
        // without a map.
        hero.Action.TargetIndex = TargetStatusWindow.Index();
        return true;
    });
}

// True means the target is settled, with or without a window; false means the player backed out or
// no enemy was alive. Callers set the action's Kind only after true.
bool TLcfBattleScene::ChooseSkillTarget(TLcfgPlayerItem& hero, const TLcfSkillItem& skill)
{
    // These types are tested first, so their Scope has no say.
    if (skill.Type == stTeleport || skill.Type == stEscape || skill.Type == stSwitch) {
        hero.Action.TargetType = ttNoTarget;
        return true;
    }
    switch (skill.Scope) {
    case scOneEnemy: return ChooseEnemyTarget(hero);
    case scAllEnemies: hero.Action.TargetType = ttAllEnemies; return true;
    case scUser:
        hero.Action.TargetType = ttOneHero;
        hero.Action.TargetIndex = PositionOf(hero);
        return true;
    case scOneAlly: return ChooseHeroTarget(hero);
    default: hero.Action.TargetType = ttAllHeroes; return true;
    }
}

bool TLcfBattleScene::ChooseSkill(TLcfgPlayerItem& hero, int32_t command)
{
    const THeroSkillSource source(hero, *Game.DataBase);
    EnemyWindow.Release();
    SkillWindow.Setup(source, command);
    if (hero.Action.SkillId > 0)
        SkillWindow.SelectSkill(hero.Action.SkillId);
    SkillWindow.SetSelectable(true);
    return ChooseFromList(SkillWindow, [&] {
        const TLcfSkillEntry* entry = SkillWindow.SelectedSkill();
        hero.Action.SkillListTop = SkillWindow.TopRow();
        if (!entry || !hero.CanUseSkill(entry->SkillId)) {
            PlaySystemSound(ssBuzzer);
            return false;
        }
        // Stored before the target is known. If the target choice is cancelled the Id stays, and
        // the next opening starts on this skill.
        hero.Action.SkillId = entry->SkillId;
        PlaySystemSound(ssDecision);
        SkillWindow.SetSelectable(false);
        if (ChooseSkillTarget(hero, Game.DataBase->Skills.Lookup(entry->SkillId))) {
            hero.Action.Kind = akSkill;
            return true;
        }
        SkillWindow.SetSelectable(true);
        return false;
    });
}

bool TLcfBattleScene::ChooseItem(TLcfgPlayerItem& hero)
{
    const TBattleItemSource source(hero, Party, *Game.DataBase);
    EnemyWindow.Release();
    ItemWindow.Setup(source);
    // The place is kept in the scene, not in the hero, so the next hero's list opens where the
    // last one stood. Row 0 needs no restoring.
    if (ItemIndex > 0) {
        ItemWindow.SetTopRow(ItemTop);
        ItemWindow.SetIndex(ItemIndex);
    }
    return ChooseFromList(ItemWindow, [&] {
        // Saved before the checks, so a refused item is remembered too.
        ItemTop = ItemWindow.TopRow();
        ItemIndex = ItemWindow.Index();
        const TLcfItemEntry* entry = ItemWindow.SelectedItem();
        if (!entry || !entry->Usable || !hero.CanUseItem(entry->ItemId)) {
            PlaySystemSound(ssBuzzer);
            return false;
        }
        hero.Action.ItemId = entry->ItemId;
        PlaySystemSound(ssDecision);
        ItemWindow.SetSelectable(false);
        if (ChooseItemTarget(hero, Game.DataBase->Items.Lookup(entry->ItemId))) {
            hero.Action.Kind = akItem;
            return true;
        }
        ItemWindow.SetSelectable(true);
        return false;
    });
}

// Medicine is aimed at one hero or the whole party; an item that works as
// a skill is aimed as the skill; any other item needs no target.
bool TLcfBattleScene::ChooseItemTarget(TLcfgPlayerItem& hero, const TLcfItemItem& item)
{
    if (item.Type == itMedicine && item.MedicineScope == 1) {
        hero.Action.TargetType = ttAllHeroes;
        return true;
    }
    if (item.Type == itMedicine)
        return ChooseHeroTarget(hero);
    // The range test relies on the equipment types being consecutive. Only the aim comes from the
    // skill: ChooseItem still sets the Kind to akItem.
    if (item.Type == itSkill || (item.Type >= itWeapon && item.Type <= itAccessory))
        return ChooseSkillTarget(hero, Game.DataBase->Skills.Lookup(item.Skill));
    // TargetIndex keeps its old value here and means nothing with this type.
    hero.Action.TargetType = ttNoTarget;
    return true;
}

} // namespace tarnwell
