/*
 * Checks the party's own state: members, the item list, money, timers, turn conditions and
 * averages, and that heroes and party come back from a save. Each test begins with NewGame, or
 * with StartWith when members matter. The round trip writes heroes and party separately and loads
 * them into a second pair joined to the same game context.
 */
#include "PartyFixture.h"

namespace tarnwell::testing {
namespace {

class PartyInfoTest : public TPartyFixture {
protected:
    // Writes the start party into the database and then resets heroes and party, so it has to come
    // before other set-up.
    void StartWith(std::initializer_list<int> heroes)
    {
        DataBase.System.StartPartySize = static_cast<int32_t>(heroes.size());
        DataBase.System.StartParty.Clear();
        size_t at = 0;
        for (int hero : heroes)
            DataBase.System.StartParty.Put<uint16_t>(at++, static_cast<uint16_t>(hero));
        NewGame();
    }
};

TEST_F(PartyInfoTest, TheStartingPartySkipsMissingHeroesAndHoldsFour)
{
    // Hero 9 does not exist and the second 2 is a duplicate, so the party fills up as 2, 1, 3, 4
    // before 5 is reached.
    StartWith({2, 9, 1, 2, 3, 4, 5});
    ASSERT_EQ(Party.MemberCount(), 4);
    EXPECT_EQ(Party.MemberId(0), 2);
    EXPECT_EQ(Party.MemberId(1), 1);
    EXPECT_EQ(Party.MemberId(3), 4);
    Party.AddMember(5);
    EXPECT_EQ(Party.MemberCount(), 4) << "a fifth hero is not added";
    Party.RemoveMember(1);
    EXPECT_EQ(Party.MemberId(1), 3);
    Party.AddMember(5);
    EXPECT_EQ(Party.MemberId(3), 5);
    EXPECT_EQ(Party.Member(9), nullptr);
    // The party is full again here, so the hero is looked up before room is considered. The start
    // party, by contrast, passes over an unknown id silently.
    EXPECT_THROW(Party.AddMember(1000000), ELookupError) << "a hero the database lacks";
}

TEST_F(PartyInfoTest, ItemCountsStopAt99AndTheListStaysInIdOrder)
{
    NewGame();
    Party.AddItem(5, 60);
    Party.AddItem(5, 60);
    EXPECT_EQ(Party.ItemCount(5), 99);
    Party.AddItem(2, 500);
    EXPECT_EQ(Party.ItemCount(2), 99);
    Party.AddItem(3, 1);
    Party.AddItem(0, 1);
    Party.AddItem(4, -3);
    ASSERT_EQ(Party.ItemEntryCount(), 3);
    EXPECT_EQ(Party.ItemIdAt(0), 2);
    EXPECT_EQ(Party.ItemIdAt(1), 3);
    EXPECT_EQ(Party.ItemIdAt(2), 5);
    Party.RemoveItem(3, 1000);
    EXPECT_EQ(Party.ItemEntryCount(), 2);
    // 5 is a position, past the two entries left; item 5 still has its 99.
    EXPECT_EQ(Party.ItemQuantityAt(5), 0);
}

TEST_F(PartyInfoTest, AnItemOfThreeUsesGoesAfterTheThirdUse)
{
    NewGame();
    Party.AddItem(9, 2);
    Party.ConsumeItem(9);
    Party.ConsumeItem(9);
    EXPECT_EQ(Party.ItemCount(9), 2);
    // Two of three uses are spent, and the larger stock keeps them, so the next use takes an item
    // away.
    Party.AddItem(9, 1);
    EXPECT_EQ(Party.ItemUsesAt(0), 2) << "adding keeps the partial count";
    Party.ConsumeItem(9);
    EXPECT_EQ(Party.ItemCount(9), 2);
    EXPECT_EQ(Party.ItemUsesAt(0), 0);
    Party.ConsumeItem(9);
    Party.RemoveItem(9, 1);
    EXPECT_EQ(Party.ItemUsesAt(0), 0) << "removing resets it";
    Party.AddItem(8, 1);
    Party.ConsumeItem(8);
    EXPECT_EQ(Party.ItemCount(8), 1) << "unlimited uses";
}

TEST_F(PartyInfoTest, MoneyStaysWithinZeroAnd999999)
{
    NewGame();
    Party.GainMoney(999998);
    Party.GainMoney(5);
    EXPECT_EQ(Party.Money(), 999999);
    // A plain 32-bit sum would overflow here, so the limit has to be applied without forming it.
    Party.GainMoney(2147483647);
    EXPECT_EQ(Party.Money(), 999999);
    Party.LoseMoney(1000000);
    EXPECT_EQ(Party.Money(), 0);
    // The smallest 32-bit int, whose negation does not fit an int; it is spelled as a subtraction
    // because 2147483648 is too large for one.
    Party.LoseMoney(-2147483647 - 1);
    EXPECT_EQ(Party.Money(), 999999) << "losing a negative amount gains, within the limit";
}

TEST_F(PartyInfoTest, ATimerOfTenSecondsShowsTenForASecondAndStopsAtZero)
{
    NewGame();
    Party.SetTimer(0, 10);
    // 10 * 60 + 59, so that the seconds shown, frames / 60, stay at 10 for the first 59 ticks and
    // turn to 9 on the 60th. After 600 ticks less than a second is left, which shows 0 and stops
    // the timer.
    EXPECT_EQ(Party.Timer(0).Frames, 659);
    Party.StartTimer(0, true, false);
    int refreshes = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        refreshes += Party.TickTimers() ? 1 : 0;
        if (frame == 59) {
            EXPECT_EQ(Party.TimerSeconds(0), 10);
        } else if (frame == 60) {
            EXPECT_EQ(Party.TimerSeconds(0), 9);
        }
    }
    EXPECT_EQ(Party.TimerSeconds(0), 0);
    EXPECT_FALSE(Party.Timer(0).Running);
    EXPECT_EQ(refreshes, 10) << "a new second every 60 frames";
    Party.SetTimer(1, 999999);
    EXPECT_EQ(Party.Timer(1).Frames, 359999);
    Party.SetTimer(1, -5);
    EXPECT_EQ(Party.Timer(1).Frames, 0);
}

TEST_F(PartyInfoTest, TurnConditions)
{
    NewGame();
    const struct {
        // Interval 0 means First alone. Otherwise turns count on from First, so with 2 and 3 turn
        // 1 does not hold.
        int Interval, First;
        std::vector<int> Turns; // the true ones among 0..8
    } cases[] = {{0, 3, {3}}, {2, 3, {3, 5, 7}}, {3, 1, {1, 4, 7}}};
    for (const auto& c : cases) {
        std::vector<int> holds;
        for (int turn = 0; turn <= 8; ++turn) {
            Party.TurnCount = turn;
            if (Party.IsTurn(c.Interval, c.First))
                holds.push_back(turn);
        }
        EXPECT_EQ(holds, c.Turns) << c.Interval << ", " << c.First;
    }
}

TEST_F(PartyInfoTest, DepletionAndAverages)
{
    StartWith({1, 2});
    EXPECT_EQ(Party.PartyDepletion(), 0);
    Hero(1).Hp = 55;                       // of 110
    Hero(2).Hp = 110;                      // HP 165 / 220, SP full
    // HP weighs twice as much as SP. The percentage is truncated before the subtraction, 83.3 to
    // 83; cutting 16.7 afterwards would give 16.
    EXPECT_EQ(Party.PartyDepletion(), 17); // 100 - trunc((0.75 * 2 + 1) * 100 / 3)
    Hero(1).LevelUp(2, false);
    EXPECT_EQ(Party.AverageLevel(), 2);
    EXPECT_EQ(Party.AverageAgility(), 12); // (13 + 11) / 2
}

TEST_F(PartyInfoTest, HeroesAndThePartySurviveASaveUnchanged)
{
    StartWith({1, 3});
    Hero(1).LevelUp(4, false);
    Hero(1).SetName("Ann");
    Hero(1).Equip(esWeapon, 0);
    Hero(1).SetEquipmentDirect(esArmour, 3);
    Hero(1).AddCondition(2);
    Hero(1).LearnSkill(2);
    Hero(3).ChangeParameter(paMaxHp, 250);
    Party.AddItem(8, 7);
    Party.AddItem(9, 2);
    Party.ConsumeItem(9);
    Party.GainMoney(1234);
    Party.SetTimer(1, 30);
    Party.StartTimer(1, true, true);
    Party.CountBattle();
    Party.CountStep();

    TStreamWriter heroesOut;
    Heroes.SaveToStream(heroesOut);
    const TBytes partyBytes = Party.ToBytes();

    TLcfgPlayer loadedHeroes;
    TLcfgPartyInfo loadedParty;
    // The loaded objects are attached to each other, not to the originals, so the checks below are
    // not answered from the first pair.
    loadedHeroes.Attach(&Context, &loadedParty, &Pool);
    loadedParty.Attach(&Context, &loadedHeroes);
    TStreamReader heroesIn(heroesOut.Bytes());
    loadedHeroes.LoadFromStream(heroesIn);
    TStreamReader partyIn(partyBytes);
    loadedParty.LoadFromStream(partyIn);

    EXPECT_TRUE(loadedParty.SameAs(Party));
    ASSERT_EQ(loadedHeroes.Count(), Heroes.Count());
    for (size_t i = 0; i < Heroes.Count(); ++i)
        EXPECT_TRUE(loadedHeroes.Items(i)->SameAs(*Heroes.Items(i))) << "hero " << i + 1;
    const TLcfgPlayerItem& ann = loadedHeroes.Lookup(1);
    EXPECT_EQ(ann.GetName(), "Ann");
    EXPECT_EQ(ann.Level, 5);
    EXPECT_EQ(ann.EquippedItem(esArmour), 3);
    EXPECT_TRUE(ann.HasCondition(2));
    EXPECT_TRUE(ann.HasSkill(2));
    EXPECT_EQ(loadedHeroes.Lookup(3).MaxHp(), 360);
    EXPECT_EQ(loadedParty.ItemUsesAt(1), 1);
    EXPECT_EQ(loadedParty.TimerSeconds(1), 30);
    EXPECT_EQ(loadedParty.MemberId(1), 3);
}

TEST_F(PartyInfoTest, ASaveMissingHeroesGetsThemFromTheDatabase)
{
    NewGame();
    TStreamWriter out;
    Heroes.SaveToStream(out);
    // Hero 6 enters the database only after the save was written, so loading has to make it from
    // the record, at level 3.
    DataBase.Players.Add(6).Name = "Newcomer";
    DataBase.Players.Lookup(6).InitialLevel = 3;
    TStreamReader in(out.Bytes());
    Heroes.LoadFromStream(in);
    ASSERT_NE(Heroes.Find(6), nullptr);
    EXPECT_EQ(Heroes.Lookup(6).Level, 3);
    EXPECT_EQ(Heroes.Lookup(6).GetName(), "Newcomer");
}

} // namespace
} // namespace tarnwell::testing
