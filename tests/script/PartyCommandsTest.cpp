/*
 * Executes script lines for money, items, timers, hero state and system settings, and checks what
 * they leave behind. The fixture fills the database, attaches and resets the hero list and party,
 * and hands both to the script context. RunLines then pushes a script and runs it to its end in
 * one interpreter call, so no frame passes between lines. Results are read from the game objects,
 * or from variables that later lines of the same script copied them into. State carries over
 * between RunLines calls within a test.
 */
#include "ScriptFixture.h"

#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "script/EventCode.h"

namespace tarnwell::testing {
namespace {

// Two heroes: hero 1 with HP 100 + 10 per level, SP 20, defense 40 and
// spirit 80 at every level; hero 2 the same. Items 1 potion, 2 sword,
// 3 shield; conditions 1 knock-out and 2 poison.
class PartyCommandsTest : public TScriptFixture {
protected:
    PartyCommandsTest()
    {
        for (int id = 1; id <= 2; ++id) {
            TLcfPlayerItem& hero = DataBase.Players.Add(id);
            hero.Name = id == 1 ? "Ann" : "Bo";
            hero.InitialLevel = 1;
            hero.MaxLevel = 99;
            hero.ExpBase = 30;
            hero.ExpIncrease = 20;
            for (int p = 0; p < ParameterCount; ++p)
                for (int level = 1; level <= 99; ++level) {
                    // One entry per parameter p, starting with max HP, SP, attack, defense and
                    // spirit. Only max HP grows: 110 at level 1, 130 at level 3, 1090 at level 99.
                    const int values[] = {100 + 10 * level, 20, 10, 40, 80, 10};
                    // The curves share one flat table with 99 entries per parameter, so level 3 of
                    // parameter 2 sits at 2 * 99 + 3 - 1 = 200.
                    hero.Curves.Put<uint16_t>(static_cast<size_t>(p * 99 + level - 1),
                                              static_cast<uint16_t>(values[p]));
                }
        }
        DataBase.System.StartPartySize = 1;
        DataBase.System.StartParty.Put<uint16_t>(0, 1);
        DataBase.Items.Add(1).Type = itMedicine;
        DataBase.Items.Add(2).Type = itWeapon;
        DataBase.Items.Lookup(2).AttackBonus = 7;
        DataBase.Items.Add(3).Type = itShield;
        DataBase.Statuses.Add(1).Restriction = srCannotAct;
        DataBase.Statuses.Add(2).Name = "Poison";
        DataBase.Skills.Add(1);
        Heroes.Attach(&Game, &PartyInfo, &Pool);
        PartyInfo.Attach(&Game, &Heroes);
        // Both resets need the pointers set by Attach and the records above: the starting HP of
        // 110 and the party of hero 1 alone come from them.
        Heroes.Reset();
        PartyInfo.Reset();
        Scripts.Heroes = &Heroes;
        Scripts.PartyInfo = &PartyInfo;
    }

    // A script that waits for a later frame fails here, because the interpreter gets a single
    // call. ASSERT_FALSE returns from this helper only, so the calling test goes on after such a
    // failure.
    void RunLines(std::initializer_list<TLcfEventScriptLine> lines)
    {
        Run(Script(lines));
        Interpreter.RunMap();
        ASSERT_FALSE(Interpreter.IsRunning());
    }

    TLcfgPlayer Heroes;
    TLcfgPartyInfo PartyInfo;
};

TEST_F(PartyCommandsTest, MoneyItemsTimersAndTheirOperands)
{
    System.SetVariable(20, 70);
    // An operand comes from the line or from a variable: 500 gained less the 70 in variable 20
    // leaves 430. The copies into variables 1 to 5 stand last so that they see the finished state;
    // with no frame in between, timer 2 still reads 90.
    RunLines({Line(ecChangeMoney, 0, {0, 0, 500}), Line(ecChangeMoney, 0, {1, 1, 20}),            // lose variable 20
              Line(ecChangeItems, 0, {0, 0, 1, 0, 60}), Line(ecChangeItems, 0, {0, 0, 1, 0, 60}), // 120 stops at 99
              Line(ecChangeItems, 0, {0, 0, 3, 0, 1}), Line(ecChangeItems, 0, {1, 0, 3, 0, 5}),
              Line(ecTimer, 0, {0, 0, 90, 0, 0, 1}), // timer 2 to 90 s
              Line(ecTimer, 0, {1, 0, 0, 1, 0, 1}), Line(ecChangeParty, 0, {0, 0, 2}),
              Line(ecControlVariables, 0, {0, 1, 0, 0, 7, 0}),      // money
              Line(ecControlVariables, 0, {0, 2, 0, 0, 4, 1, 0}),   // potions held
              Line(ecControlVariables, 0, {0, 3, 0, 0, 7, 2}),      // party size
              Line(ecControlVariables, 0, {0, 4, 0, 0, 7, 9}),      // timer 2 seconds
              Line(ecControlVariables, 0, {0, 5, 0, 0, 5, 2, 4})}); // hero 2's max HP
    EXPECT_EQ(PartyInfo.Money(), 430);
    EXPECT_EQ(PartyInfo.ItemCount(1), 99);
    EXPECT_FALSE(PartyInfo.OwnsItem(3));
    EXPECT_TRUE(PartyInfo.Timer(1).Running);
    EXPECT_TRUE(PartyInfo.Timer(1).Visible);
    EXPECT_EQ(System.Variable(1), 430);
    EXPECT_EQ(System.Variable(2), 99);
    EXPECT_EQ(System.Variable(3), 2);
    EXPECT_EQ(System.Variable(4), 90);
    EXPECT_EQ(System.Variable(5), 110);
}

TEST_F(PartyCommandsTest, HeroCommandsReachTheHeroesTheySelect)
{
    System.SetVariable(9, 2);
    // Order matters: hero 2 has to join before the party-wide level change to reach level 3 as
    // well, and the sword has to be on before Ann's attack is copied.
    RunLines({Line(ecChangeParty, 0, {0, 0, 2}), Line(ecChangeLevel, 0, {0, 0, 0, 0, 2, 0}), // everyone up 2
              Line(ecChangeExperience, 0, {2, 9, 0, 0, 100, 0}),                             // the hero in variable 9
              Line(ecChangeParameters, 0, {1, 1, 0, 2, 0, 5}),                               // Ann's attack + 5
              Line(ecChangeSkills, 0, {1, 1, 0, 0, 1}), Line(ecChangeEquipment, 0, {1, 1, 0, 0, 2}),
              Line(ecChangeEquipment, 0, {1, 1, 0, 0, 3}), Line(ecChangeHp, 0, {0, 0, 1, 0, 50, 0}),
              Line(ecChangeCondition, 0, {1, 2, 0, 2}), Line(ecChangeSp, 0, {0, 0, 1, 0, 15}),
              Line(ecControlVariables, 0, {0, 1, 0, 0, 5, 1, 6}),   // Ann's attack
              Line(ecControlVariables, 0, {0, 2, 0, 0, 5, 1, 10}),  // her weapon
              Line(ecControlVariables, 0, {0, 3, 0, 0, 5, 2, 1})}); // Bo's experience
    const TLcfgPlayerItem& ann = Heroes.Lookup(1);
    const TLcfgPlayerItem& bo = Heroes.Lookup(2);
    EXPECT_EQ(ann.Level, 3);
    EXPECT_EQ(ann.Experience, 120); // 50 + 70
    // Going from level n to n + 1 costs 30 + 20 * n: 50, 70, then 90. Both heroes stand at 120 on
    // level 3, and Bo's extra 100 passes the 210.
    EXPECT_EQ(bo.Experience, 220);
    EXPECT_EQ(bo.Level, 4) << "level 4 needs 210";
    EXPECT_TRUE(ann.HasSkill(1));
    EXPECT_EQ(ann.EquippedItem(esWeapon), 2);
    EXPECT_EQ(ann.EquippedItem(esShield), 3);
    EXPECT_EQ(ann.Hp, 60) << "a level-up raises the maximum, not HP: 110 - 50";
    EXPECT_TRUE(bo.HasCondition(2));
    EXPECT_EQ(ann.Sp, 5);
    EXPECT_EQ(System.Variable(1), 22) << "10 + 5 + the sword's 7";
    EXPECT_EQ(System.Variable(2), 2);
    EXPECT_EQ(System.Variable(3), 220);

    RunLines({Line(ecFullRecovery, 0, {0, 0})});
    EXPECT_EQ(ann.Hp, 130);
    EXPECT_FALSE(bo.HasCondition(2));
}

TEST_F(PartyCommandsTest, TheDamageCommandSubtractsDefenseAndSpiritAndSpreads)
{
    // 100 - 100 * 40 / 400 - 0 = 90; then 30 * 80 / 800 = 3 less with
    // spirit effect 30.
    RunLines({Line(ecDamageHeroes, 0, {1, 1, 100, 100, 0, 0, 1, 5}),
              Line(ecDamageHeroes, 0, {1, 1, 100, 100, 30, 0, 1, 6})});
    EXPECT_EQ(System.Variable(5), 90);
    EXPECT_EQ(System.Variable(6), 87);
    EXPECT_EQ(Heroes.Lookup(1).Hp, 0) << "20 HP were left after the first; the second knocks out";
    EXPECT_TRUE(Heroes.Lookup(1).HasCondition(KnockOutCondition));

    // Variance 2: c = 90 * 2 / 10 = 18, so 90 + a draw of 0..18 - 9.
    TRandom reference(7);
    // The fixture passes the same 7 to the test world, so a second generator predicts the draw,
    // provided nothing drew before. The result lies between 81 and 99, and is stored although the
    // hero is already at 0 HP.
    RunLines({Line(ecDamageHeroes, 0, {1, 2, 100, 100, 0, 2, 1, 7})});
    EXPECT_EQ(System.Variable(7), 90 + reference.Next(19) - 9);
}

TEST_F(PartyCommandsTest, DamageThatMayNotKillLeavesOneHp)
{
    // The last parameter decides whether the loss may kill: with 0, 110 - 500 stops at 1; with 1,
    // HP reaches 0 and the knock-out condition is set.
    RunLines({Line(ecChangeHp, 0, {0, 0, 1, 0, 500, 0})});
    EXPECT_EQ(Heroes.Lookup(1).Hp, 1);
    RunLines({Line(ecChangeHp, 0, {0, 0, 1, 0, 500, 1})});
    EXPECT_EQ(Heroes.Lookup(1).Hp, 0);
    EXPECT_TRUE(Heroes.Lookup(1).HasCondition(KnockOutCondition));
    RunLines({Line(ecChangeHp, 0, {0, 0, 0, 0, 30, 0})});
    EXPECT_EQ(Heroes.Lookup(1).Hp, 0) << "no healing of the knocked out";
}

TEST_F(PartyCommandsTest, NamesAndLooks)
{
    RunLines({Line(ecChangeHeroName, 0, {2}, "Bram"), Line(ecChangeHeroTitle, 0, {2}, "Smith"),
              Line(ecChangeHeroSprite, 0, {2, 3, 1}, "Folk"), Line(ecChangeHeroFace, 0, {2, 5}, "Faces"),
              Line(ecCombo, 0, {2, 4, 3})});
    const TLcfgPlayerItem& bo = Heroes.Lookup(2);
    EXPECT_EQ(bo.GetName(), "Bram");
    EXPECT_EQ(bo.GetTitle(), "Smith");
    EXPECT_EQ(bo.CharSetName(), "Folk");
    EXPECT_EQ(bo.CharSetIndex(), 3);
    // The line's transparency flag of 1 is stored as level 3.
    EXPECT_EQ(bo.CharSetTransparency(), 3);
    EXPECT_EQ(bo.FaceName(), "Faces");
    EXPECT_EQ(bo.FaceIndex(), 5);
    EXPECT_EQ(bo.ComboCommand, 4);
    EXPECT_EQ(bo.ComboCount, 3);
}

TEST_F(PartyCommandsTest, AHeroTheDatabaseLacksIsAScriptError)
{
    // RunLines is bypassed because the exception has to come out of RunMap itself, where
    // EXPECT_THROW can catch it.
    Run(Script({Line(ecChangeLevel, 0, {1, 1000000, 0, 0, 1, 0})}));
    EXPECT_THROW(Interpreter.RunMap(), ELookupError);
}

TEST_F(PartyCommandsTest, HugeOperandsStayWithinTheLimits)
{
    constexpr int32_t huge = 2000000000;
    // The limit must hold after each gain: two unlimited ones would reach 4000000000, past a
    // signed 32-bit integer, while 999999 + 2000000000 still fits.
    RunLines({Line(ecChangeMoney, 0, {0, 0, huge}), Line(ecChangeMoney, 0, {0, 0, huge}),
              Line(ecChangeItems, 0, {0, 0, 1, 0, huge}),
              Line(ecChangeItems, 0, {0, 0, 1000000, 0, 1}), // no such item, and past what the save can hold
              Line(ecChangeLevel, 0, {1, 1, 0, 0, huge, 0}), Line(ecChangeExperience, 0, {1, 2, 0, 0, huge, 0}),
              Line(ecChangeSkills, 0, {1, 1, 0, 0, huge}), Line(ecChangeParameters, 0, {1, 1, 0, 0, 0, huge}),
              Line(ecTimer, 0, {0, 0, huge, 0, 0, 0})});
    EXPECT_EQ(PartyInfo.Money(), 999999);
    EXPECT_EQ(PartyInfo.ItemCount(1), 99);
    EXPECT_EQ(PartyInfo.ItemEntryCount(), 1);
    EXPECT_EQ(Heroes.Lookup(1).Level, 99);
    EXPECT_EQ(Heroes.Lookup(1).Experience, 9999999);
    EXPECT_EQ(Heroes.Lookup(2).Level, 99);
    EXPECT_EQ(Heroes.Lookup(1).SkillCount(), 0);
    // Level 99 gives 1090 from the curve; the huge bonus on top is cut so that the maximum stops
    // at 9999.
    EXPECT_EQ(Heroes.Lookup(1).MaxHp(), 9999);
    EXPECT_EQ(PartyInfo.Timer(0).Frames, MaxTimerFrames);
}

TEST_F(PartyCommandsTest, SystemSettingsAndPermissions)
{
    // The first parameter picks the slot: music 0 is battle, sound 11 is item use, transition 2 is
    // the erase at battle start. A permission of 0 forbids.
    RunLines({Line(ecChangeSystemMusic, 0, {0, 0, 90, 100, 50}, "Fight"),
              Line(ecChangeSystemSound, 0, {11, 80, 100, 50}, "Use"), Line(ecChangeTransition, 0, {2, 5}),
              Line(ecTeleportPermission, 0, {0}), Line(ecEscapePermission, 0, {0}), Line(ecSavePermission, 0, {0}),
              Line(ecMenuPermission, 0, {0})});
    EXPECT_EQ(System.Music(smBattle).Name, "Fight");
    EXPECT_EQ(System.Music(smBattle).Volume, 90);
    EXPECT_EQ(System.SystemSound(ssItemUse).Name, "Use");
    EXPECT_EQ(System.Transition(stBattleStartErase), 5);
    EXPECT_FALSE(System.TeleportAllowed);
    EXPECT_FALSE(System.EscapeAllowed);
    EXPECT_FALSE(System.SaveAllowed);
    EXPECT_FALSE(System.MenuAllowed);
}

} // namespace
} // namespace tarnwell::testing
