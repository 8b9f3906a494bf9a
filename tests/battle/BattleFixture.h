/*
 * Joins real system, hero, party and troop records through one context, so tests run the game's
 * own code on a tiny database. The constructor fills the context, attaches the records, adds the
 * database entries, then resets the heroes and the party and adds both members. No troop is set up
 * yet: a test adds one with its actions and describes the fight through Setup. From then on the
 * enemies ask the surroundings object about the party and the switches.
 */
#pragma once

// A database built in memory with two heroes, a few enemies and troops, and
// the party's and the troop's run-time records joined to it: enough for
// enemies to be set up and to choose their actions.

#include "battle/LGD_Monster.h"
#include "core/Random.h"
#include "data/DataBaseObj.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "ui/MessagePool.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwell::testing {

// The party and the switches as the enemies see them, from the records.
class TFixtureSurroundings : public TMonsterSurroundings {
public:
    // Keeps references and asks them at each call, so a test can change the party or a switch
    // after set-up and the enemies see it.
    TFixtureSurroundings(TLcfgPartyInfo& party, TLcfgSystem& system) : Party(party), System(system) {}
    int PartySize() const override { return Party.MemberCount(); }
    TLcfgUnitItem* Hero(int position) const override { return Party.Member(position); }
    int TurnCount() const override { return Party.TurnCount; }
    int AverageLevel() const override { return Party.AverageLevel(); }
    int PartyDepletion() const override { return Party.PartyDepletion(); }
    bool SwitchOn(int32_t id) const override { return System.Switch(id) != 0; }

private:
    TLcfgPartyInfo& Party;
    TLcfgSystem& System;
};

class TBattleFixture : public ::testing::Test {
protected:
    TBattleFixture()
    {
        Context.DataBase = &DataBase;
        Context.System = &System;
        Context.Random = &Random;
        System.SetDataBaseSystem(&DataBase.System);
        DataBase.Switches.Add(1);
        System.SetSwitchCount(10);
        // Heroes and party each take the other's address, so both are attached before either is
        // reset.
        Heroes.Attach(&Context, &Party, &Pool);
        Party.Attach(&Context, &Heroes);
        Troop.Attach(&Context, &Surroundings);
        for (int id = 1; id <= 2; ++id) {
            TLcfPlayerItem& hero = DataBase.Players.Add(id);
            hero.Name = "Hero" + std::to_string(id);
            hero.InitialLevel = 1;
            hero.MaxLevel = 99;
            hero.BattleX = 240;
            // Heroes 1 and 2 get y 120 and 160 in the same column.
            hero.BattleY = 80 + 40 * id;
            // 99 levels of 100 HP and 20 of everything else.
            for (int p = 0; p < ParameterCount; ++p)
                for (int level = 0; level < 99; ++level)
                    hero.Curves.Put<uint16_t>(static_cast<size_t>(p * 99 + level),
                                              static_cast<uint16_t>(p == paMaxHp ? 100 : 20));
        }
        DataBase.Statuses.Add(1).Name = "Dead";
        AddEnemy(1, "Slime", 50, 10);
        AddEnemy(2, "Bat", 40, 20);
        // The order counts: the heroes are in the database before the records are reset, and the
        // members join after both resets.
        Heroes.Reset();
        Party.Reset();
        Party.AddMember(1);
        Party.AddMember(2);
    }

    TLcfMonsterItem& AddEnemy(int id, const std::string& name, int hp, int sp)
    {
        TLcfMonsterItem& enemy = DataBase.Monsters.Add(id);
        enemy.Name = name;
        enemy.MaxHp = hp;
        enemy.MaxSp = sp;
        // The same 20 that the heroes' curves give for everything but maximum HP.
        enemy.Attack = enemy.Defense = enemy.Spirit = enemy.Agility = 20;
        return enemy;
    }

    // A basic action of the enemy with a rating and a condition.
    TLcfMonsterActItem& AddAction(TLcfMonsterItem& enemy, uint8_t basic, int rating, uint8_t condition = macAlways,
                                  int a = 0, int b = 0)
    {
        TLcfMonsterActItem& act = enemy.Actions.Append();
        act.Kind = makBasic;
        act.BasicAction = basic;
        act.Rating = rating;
        act.Condition = condition;
        act.ConditionA = a;
        act.ConditionB = b;
        return act;
    }

    // Places the enemies from left to right in list order, 50 pixels apart: {1, 1, 2} puts two
    // slimes at x 60 and 110 and a bat at 160. An empty list gives a troop without members.
    TLcfMonGroupItem& AddTroop(int id, std::initializer_list<int> enemies)
    {
        TLcfMonGroupItem& troop = DataBase.MonGroups.Add(id);
        int x = 60;
        for (const int enemy : enemies) {
            TLcfMonGroupMonsterItem& member = troop.Members.Append();
            member.Monster = enemy;
            member.X = x;
            member.Y = 100;
            x += 50;
        }
        return troop;
    }

    // The party size is taken at the time of the call, so change the members first; the
    // constructor leaves two.
    TLcfgMonster::TTroopSetup Setup(int troop, int condition = 0)
    {
        TLcfgMonster::TTroopSetup setup;
        setup.Troop = troop;
        setup.Condition = condition;
        setup.PartySize = Party.MemberCount();
        return setup;
    }

    TLcfDataBase DataBase;
    TLcfgSystem System;
    // Each test gets a new fixture, so its draws start again from this seed whatever ran before.
    TRandom Random{11};
    TLcfMessagePool Pool;
    TGameContext Context;
    TLcfgPlayer Heroes;
    TLcfgPartyInfo Party;
    // Declared after Party and System because it refers to them: it is built later and destroyed
    // earlier.
    TFixtureSurroundings Surroundings{Party, System};
    TLcfgMonster Troop;
};

} // namespace tarnwell::testing
