#pragma once

// A database built in memory with a few heroes, classes, items, skills and
// conditions, and the party's run-time records joined to it through a game
// context: enough for the arithmetic of heroes, inventory and timers.

#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "ui/MessagePool.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnwell::testing {

// Six curves of `levels` entries; value(parameter, level).
inline void SetCurves(TLcfGrowthItem& growth, int levels, const std::function<int(int, int)>& value)
{
    growth.Curves.Clear();
    for (int p = 0; p < ParameterCount; ++p)
        for (int level = 1; level <= levels; ++level)
            growth.Curves.Put<uint16_t>(static_cast<size_t>(p * levels + level - 1),
                                        static_cast<uint16_t>(value(p, level)));
}

inline void SetFlag(TCatalogArray& set, int32_t& count, int32_t id, bool on = true)
{
    set.Put<uint8_t>(static_cast<size_t>(id - 1), on ? 1 : 0);
    count = std::max<int32_t>(count, id);
}

class TPartyFixture : public ::testing::Test {
protected:
    TPartyFixture()
    {
        Context.DataBase = &DataBase;
        Context.System = &System;
        Context.Random = &Random;
        System.SetDataBaseSystem(&DataBase.System);
        Heroes.Attach(&Context, &Party, &Pool);
        Party.Attach(&Context, &Heroes);

        // Hero 1: 100 + 10 per level HP, 20 + level SP, 10 + level for the
        // other four; experience 300/300/0.
        for (int id = 1; id <= 5; ++id) {
            TLcfPlayerItem& hero = DataBase.Players.Add(id);
            hero.Name = "Hero" + std::to_string(id);
            hero.InitialLevel = 1;
            hero.MaxLevel = 99;
            hero.ExpBase = 300;
            hero.ExpIncrease = 300;
            hero.ExpCorrection = 0;
            SetCurves(hero, 99, [](int p, int level) {
                return p == paMaxHp ? 100 + 10 * level : p == paMaxSp ? 20 + level : 10 + level;
            });
        }
        // Items: 1 sword, 2 shield, 3 armour, 4 helmet, 5 ring, 6 axe
        // (two-handed), 7 cursed axe, 8 potion, 9 herb (3 uses).
        AddItem(1, "Sword", itWeapon).AttackBonus = 5;
        AddItem(2, "Shield", itShield).DefenseBonus = 3;
        AddItem(3, "Mail", itArmour).DefenseBonus = 7;
        AddItem(4, "Cap", itHelmet);
        AddItem(5, "Ring", itAccessory).AgilityBonus = 2;
        AddItem(6, "Axe", itWeapon).TwoHanded = 1;
        TLcfItemItem& cursed = AddItem(7, "Cursed Axe", itWeapon);
        cursed.TwoHanded = 1;
        cursed.Cursed = true;
        AddItem(8, "Potion", itMedicine);
        AddItem(9, "Herb", itMedicine).Uses = 3;
        for (int id = 1; id <= 4; ++id)
            AddCondition(id, "Condition" + std::to_string(id), 0);
        DataBase.Skills.Add(1).Name = "Fire";
        DataBase.Skills.Add(2).Name = "Heal";
        DataBase.Vocabulary.SetTerm(0x7B, "Lv");
        DataBase.Vocabulary.SetTerm(0x24, "up!");
        DataBase.Vocabulary.SetTerm(0x25, " learned");
        DataBase.Vocabulary.SetTerm(0x7E, "Normal");
    }

    TLcfItemItem& AddItem(int id, const std::string& name, uint8_t type)
    {
        TLcfItemItem& item = DataBase.Items.Add(id);
        item.Name = name;
        item.Type = type;
        item.Uses = 0;
        return item;
    }

    TLcfStatusItem& AddCondition(int id, const std::string& name, int priority)
    {
        TLcfStatusItem& condition = DataBase.Statuses.Add(id);
        condition.Name = name;
        condition.Priority = priority;
        return condition;
    }

    // The heroes made afresh from the database as it now is.
    void NewGame()
    {
        Heroes.Reset();
        Party.Reset();
    }

    TLcfgPlayerItem& Hero(int id) { return Heroes.Lookup(id); }

    TLcfDataBase DataBase;
    TLcfgSystem System;
    TRandom Random{7};
    TLcfMessagePool Pool;
    TGameContext Context;
    TLcfgPlayer Heroes;
    TLcfgPartyInfo Party;
};

} // namespace tarnwell::testing
