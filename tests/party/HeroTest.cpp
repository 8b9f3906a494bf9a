/*
 * Checks the arithmetic of a single hero: experience and levels, parameters and their limits,
 * learned skills, names, battle commands and class changes. The usual path is to alter the
 * database, call NewGame so that the hero is built from it, act on the run-time hero and compare
 * with numbers worked out from the curves.
 */
#include "PartyFixture.h"

namespace tarnwell::testing {
namespace {

class HeroTest : public TPartyFixture {};

// With n = Level - 1, the expected value is n * (Base + Correction) + Increase * n * (n + 1) / 2,
// held at 9999999. The last 5000/5000 case would come to 490000 + 24255000.
struct TExpCase {
    int Base, Increase, Correction, Level;
    int32_t Expected; // worked out by hand
};

TEST_F(HeroTest, ExperiencePerLevelFollowsTheCurveSettings)
{
    const TExpCase cases[] = {
        {300, 300, 0, 1, 0},
        {300, 300, 0, 2, 600},
        {300, 300, 0, 3, 1500},
        {300, 300, 0, 4, 2700},       // 3 * 300 + 300 * (1 + 2 + 3)
        {10, 20, 5, 2, 35},           // 10 + 5 + 20
        {10, 20, 5, 4, 165},          // 3 * 15 + 20 * 6
        {100, 0, 0, 99, 9800},        // 98 * 100
        {5000, 5000, 0, 50, 6370000}, // 49 * 5000 + 5000 * 1225
        {5000, 5000, 0, 99, 9999999}, // past the limit on the way
        {0, 0, 0, 99, 0},
    };
    for (const TExpCase& c : cases) {
        TLcfPlayerItem& hero = DataBase.Players.Lookup(1);
        hero.ExpBase = c.Base;
        hero.ExpIncrease = c.Increase;
        hero.ExpCorrection = c.Correction;
        NewGame();
        EXPECT_EQ(Hero(1).ExpForLevel(c.Level), c.Expected)
            << c.Base << "/" << c.Increase << "/" << c.Correction << " level " << c.Level;
    }
}

TEST_F(HeroTest, LevelsFollowExperienceAndStopAtTheMaximum)
{
    DataBase.Players.Lookup(1).MaxLevel = 5;
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.GainExp(1499, false);
    EXPECT_EQ(hero.Level, 2) << "1500 reaches level 3";
    hero.GainExp(1, false);
    EXPECT_EQ(hero.Level, 3);
    hero.GainExp(99999999, false);
    EXPECT_EQ(hero.Level, 5);
    EXPECT_EQ(hero.Experience, 9999999) << "experience rises on past the last level";

    // Leaves 600 points, far below level 5's 4200, yet the level is worked out again only by the
    // LoseExp that follows.
    hero.GainExp(-9999999 + 600, false);
    EXPECT_EQ(hero.Level, 5) << "a negative gain never lowers the level";
    hero.LoseExp(1);
    EXPECT_EQ(hero.Level, 1) << "599 is below level 2's 600";
    // Setting levels pulls experience along: from 599 up to level 3's threshold, then with
    // LevelDown back to level 2's 600.
    hero.LevelUp(2, false);
    EXPECT_EQ(hero.Level, 3);
    EXPECT_EQ(hero.Experience, 1500);
    hero.LevelDown(1);
    EXPECT_EQ(hero.Level, 2);
    EXPECT_EQ(hero.Experience, 600);
}

TEST_F(HeroTest, LevelUpShowsItsMessagesAndLearnsTheLevelsSkills)
{
    TLcfPlayerItem& record = DataBase.Players.Lookup(1);
    // Both rows must be there before NewGame, since the level-1 skill is learned when the hero is
    // made.
    record.Skills.Add(1).Level = 1;
    record.Skills.Lookup(1).Skill = 1;
    record.Skills.Add(2).Level = 3;
    record.Skills.Lookup(2).Skill = 2;
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    EXPECT_TRUE(hero.HasSkill(1)) << "learned at the starting level";
    EXPECT_FALSE(hero.HasSkill(2));
    hero.LevelUp(2, true);
    EXPECT_TRUE(hero.HasSkill(2));
    ASSERT_EQ(Pool.Count(), 3u);
    // The literal is split because a hex escape takes in every hex digit after it: \x013 would be
    // one character code, not \x01 and a 3. One message covers both levels gained.
    EXPECT_EQ(Pool.Take(), "Hero1  Lv\x01"
                           "3\x01up!");
    EXPECT_EQ(Pool.Take(), "Heal learned");
    EXPECT_EQ(Pool.Take(), "");
}

TEST_F(HeroTest, ParametersAreClampedToTheirLimits)
{
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    EXPECT_EQ(hero.MaxHp(), 110);
    EXPECT_EQ(hero.Hp, 110);
    EXPECT_EQ(hero.BaseAttack(), 11);
    hero.ChangeParameter(paMaxHp, 20000);
    EXPECT_EQ(hero.ParameterChanges[paMaxHp], 9999);
    EXPECT_EQ(hero.MaxHp(), 9999);
    // The change is limited as well as the result: 9999 - 30000 stops at -9999, and 110 - 9999
    // stops at 1.
    hero.ChangeParameter(paMaxHp, -30000);
    EXPECT_EQ(hero.ParameterChanges[paMaxHp], -9999);
    EXPECT_EQ(hero.MaxHp(), 1);
    EXPECT_EQ(hero.Hp, 1) << "HP follows a lower maximum";
    hero.ChangeParameter(paMaxSp, 5000);
    EXPECT_EQ(hero.MaxSp(), 999);
    // Had the stored change stayed at 5000, this would return it to 0 and the maximum to 21. SP
    // may reach 0 where maximum HP stops at 1.
    hero.ChangeParameter(paMaxSp, -5000);
    EXPECT_EQ(hero.MaxSp(), 0);
    hero.ChangeParameter(paAttack, 990);
    hero.Equip(esWeapon, 1);
    EXPECT_EQ(hero.BaseAttack(), 999) << "11 + 990 + 5 is clamped";
    hero.ChangeParameter(paAgility, -999);
    EXPECT_EQ(hero.BaseAgility(), 1);
}

TEST_F(HeroTest, PastTheStoredLevelsOfAnOlderFileTheLastLevelsValuesHold)
{
    // Replaces the fixture's 99 levels by 50 while MaxLevel stays 99, so the hero can climb past
    // the stored curves.
    SetCurves(DataBase.Players.Lookup(1), 50, [](int p, int level) { return p == paMaxHp ? 10 * level : level; });
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.LevelUp(49, false);
    EXPECT_EQ(hero.MaxHp(), 500);
    hero.LevelUp(30, false);
    ASSERT_EQ(hero.Level, 80);
    EXPECT_EQ(hero.MaxHp(), 500);
    EXPECT_EQ(hero.BaseAttack(), 50);
}

TEST_F(HeroTest, NamesEqualToTheDatabasesAreStoredAsTheDatabases)
{
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.SetName("Ann");
    EXPECT_EQ(hero.GetName(), "Ann");
    hero.SetName("Hero1");
    // A marker is stored instead of the text, so a later rename in the database shows through.
    EXPECT_EQ(hero.Name, DataBaseText);
    DataBase.Players.Lookup(1).Name = "Renamed";
    EXPECT_EQ(hero.GetName(), "Renamed");
}

TEST_F(HeroTest, BattleCommandsAreAddedAndRemovedInPlace)
{
    for (int id = 1; id <= 8; ++id)
        DataBase.Battle.Commands.Add(id);
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    hero.ChangeBattleCommand(0, false);
    for (int id = 1; id <= 7; ++id)
        hero.ChangeBattleCommand(id, true);
    EXPECT_EQ(hero.BattleCommand(5), 6);
    EXPECT_EQ(hero.BattleCommand(6), -1) << "a seventh command is not taken";
    // Ids 3 to 6 move up one place, leaving 1, 3, 4, 5, 6 and a free sixth place.
    hero.ChangeBattleCommand(2, false);
    EXPECT_EQ(hero.BattleCommand(1), 3);
    EXPECT_EQ(hero.BattleCommand(5), -1);
    hero.ChangeBattleCommand(9, true);
    EXPECT_EQ(hero.BattleCommand(4), 6) << "an id past the table is ignored";
}

TEST_F(HeroTest, ClassChangeKeepsHalvesOrResetsTheParameters)
{
    SetCurves(DataBase.Jobs.Add(1), 99, [](int, int level) { return 50 + level; });
    SetCurves(DataBase.Jobs.Add(2), 99, [](int, int level) { return 30 + level; });
    // The reference return type matters: without it the lambda would return a copy, and
    // ChangeClass would leave the fixture's hero untouched.
    const auto levelTenWithSword = [this]() -> TLcfgPlayerItem& {
        NewGame();
        TLcfgPlayerItem& hero = Hero(1);
        hero.LevelUp(9, false);
        hero.Equip(esWeapon, 1);
        EXPECT_EQ(hero.Attack(), 25) << "curve 20 and the sword's 5";
        return hero;
    };
    TLcfgPlayerItem& hero = levelTenWithSword();
    hero.ChangeClass(1, false, false, 0, 0);
    EXPECT_EQ(hero.Level, 10);
    // The sword's 5 stays in the value although the sword comes off, and class 1's own 50 + 10 is
    // not used.
    EXPECT_EQ(hero.Attack(), 25) << "mode 0 keeps the values";
    EXPECT_EQ(hero.EquippedItem(esWeapon), 0) << "a new class takes the equipment off";
    EXPECT_EQ(Party.ItemCount(1), 1);

    levelTenWithSword().ChangeClass(1, false, false, 1, 0);
    EXPECT_EQ(Hero(1).Attack(), 12) << "mode 1 halves them, the sword's bonus too";

    levelTenWithSword().ChangeClass(2, false, false, 2, 0);
    EXPECT_EQ(Hero(1).Attack(), 31) << "mode 2 gives the class's level-1 values";
    EXPECT_EQ(Hero(1).MaxHp(), 31);
}

} // namespace
} // namespace tarnwell::testing
