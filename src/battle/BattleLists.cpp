/*
 * Turns a hero's skills and the party's items into entries that list windows can show. Both
 * sources hold only references and build their list afresh on each call, so changes in the hero or
 * party appear at the next call, and those objects must outlive the source.
 */
#include "battle/BattleLists.h"

#include "data/DataBaseObj.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"

#include <algorithm>

namespace tarnwell {

std::vector<TLcfSkillEntry> THeroSkillSource::SkillEntries() const
{
    std::vector<TLcfSkillEntry> entries;
    for (int i = 0; i < Hero.SkillCount(); ++i) {
        const TLcfSkillItem* skill = DataBase.Skills.Find(Hero.SkillAt(i));
        // An id the database does not know is left out, so the list can be shorter than the hero's
        // skill count and its positions need not match SkillAt.
        if (!skill)
            continue;
        TLcfSkillEntry entry;
        entry.SkillId = skill->Id();
        entry.Name = skill->Name;
        entry.Description = skill->Description;
        entry.Type = skill->Type;
        entry.SpCost = skill->SpCost;
        entry.PercentageCost = skill->CostInPercent != 0;
        entry.Percentage = skill->PercentCost;
        entry.Usable = Hero.CanUseSkill(skill->Id());
        entries.push_back(std::move(entry));
    }
    return entries;
}

TLcfActorStatus THeroSkillSource::Status() const
{
    TLcfActorStatus status;
    status.Name = Hero.GetName();
    status.Level = Hero.Level;
    status.ConditionName = Hero.TopConditionName();
    status.ConditionColor = Hero.TopConditionColor();
    status.Hp = Hero.Hp;
    status.MaxHp = Hero.MaxHp();
    status.Sp = Hero.Sp;
    status.MaxSp = Hero.MaxSp();
    status.HpColor = Hero.HpColor();
    status.SpColor = Hero.SpColor();
    status.HalfSpCost = Hero.HasHalfSpCost();
    return status;
}

std::vector<TLcfItemEntry> TBattleItemSource::ItemEntries() const
{
    std::vector<TLcfItemEntry> entries;
    const auto add = [&](int32_t id, int count) {
        const TLcfItemItem* item = DataBase.Items.Find(id);
        if (!item)
            return;
        for (TLcfItemEntry& entry : entries)
            if (entry.ItemId == id) {
                // The same id found again raises the number of its entry instead of adding a line:
                // 98 held and two equipped stay at 99.
                entry.Number = std::min(99, entry.Number + count);
                return;
            }
        // Usable only if both the hero and the party allow it now.
        entries.push_back(
            {id, item->Name, item->Description, std::min(99, count), Hero.CanUseItem(id) && Party.IsItemUsableNow(id)});
    };
    for (int i = 0; i < Party.ItemEntryCount(); ++i)
        add(Party.ItemIdAt(i), Party.ItemQuantityAt(i));
    // Runs after the inventory, so equipped items that are not also held come last, in slot order.
    for (int slot = 0; slot < EquipmentSlotCount; ++slot) {
        const TLcfItemItem* item = DataBase.Items.Find(Hero.EquippedItem(slot));
        if (item && item->UsableAsSkill)
            add(item->Id(), 1);
    }
    return entries;
}

} // namespace tarnwell
