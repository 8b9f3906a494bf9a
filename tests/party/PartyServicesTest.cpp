/*
 * Checks a service object that stands in front of heroes and party: terrain and step damage, and
 * plain questions about members, items and timers. Damage goes through Services to the heroes, and
 * each flash arrives at a callback that only counts. Heroes 1 to 3 form the party throughout; hero
 * 4 exists but stays outside.
 */
#include "PartyFixture.h"

#include "party/PartyServices.h"

namespace tarnwell::testing {
namespace {

class PartyServicesTest : public TPartyFixture {
protected:
    PartyServicesTest()
    {
        DataBase.System.StartPartySize = 3;
        for (int i = 0; i < 3; ++i)
            DataBase.System.StartParty.Put<uint16_t>(static_cast<size_t>(i), static_cast<uint16_t>(i + 1));
        DataBase.Items.Lookup(4).NoTerrainDamage = true; // the cap
        NewGame();
    }

    int Flashes = 0;
    TPartyServices Services{Heroes, Party, [this] { ++Flashes; }};
};

TEST_F(PartyServicesTest, TerrainHurtsEveryMemberButTheProtectedAndTheFallen)
{
    Hero(2).SetEquipmentDirect(esHelmet, 4);
    Hero(3).AddCondition(KnockOutCondition);
    // Only hero 1 is hurt: 110 - 30 = 80. The cap protects hero 2, and the knocked-out hero 3 is
    // at 0 HP.
    EXPECT_EQ(Services.ApplyTerrainDamage(30), 1);
    EXPECT_EQ(Hero(1).Hp, 80);
    EXPECT_EQ(Hero(2).Hp, 110);
    EXPECT_EQ(Hero(3).Hp, 0);
    EXPECT_EQ(Flashes, 1) << "one flash per member hurt";
    Hero(1).Hp = 5;
    Services.ApplyTerrainDamage(30);
    EXPECT_EQ(Hero(1).Hp, 1) << "the ground never kills";
    // Healing hurts nobody, so the result is 0; 1 + 50 gives 51, and the fallen hero is not
    // revived.
    EXPECT_EQ(Services.ApplyTerrainDamage(-50), 0);
    EXPECT_EQ(Hero(1).Hp, 51) << "negative damage heals";
    EXPECT_EQ(Hero(3).Hp, 0);
}

TEST_F(PartyServicesTest, StepsCountAndPoisonFlashesOncePerStep)
{
    TLcfStatusItem& poison = DataBase.Statuses.Lookup(2);
    poison.HpStepInterval = 2;
    poison.HpPointsPerInterval = 4;
    Hero(1).AddCondition(2);
    Hero(2).AddCondition(2);
    Services.Stepped();
    EXPECT_EQ(Party.StepCount, 1);
    EXPECT_EQ(Flashes, 0);
    Services.Stepped();
    // The second step completes the interval of 2 and takes 4 from 110; two poisoned members still
    // share one flash.
    EXPECT_EQ(Hero(1).Hp, 106);
    EXPECT_EQ(Hero(2).Hp, 106);
    EXPECT_EQ(Flashes, 1);
}

TEST_F(PartyServicesTest, TheWorldsQuestionsAboutTheParty)
{
    Party.GainMoney(77);
    Party.AddItem(8, 1);
    Hero(1).SetEquipmentDirect(esWeapon, 1);
    Hero(2).LearnSkill(2);
    Hero(3).AddCondition(3);
    Hero(1).SetName("Ann");
    Party.SetTimer(1, 42);
    EXPECT_EQ(Services.Size(), 3);
    EXPECT_EQ(Services.Money(), 77);
    EXPECT_TRUE(Services.OwnsItem(8));
    EXPECT_TRUE(Services.OwnsItem(1)) << "worn counts";
    EXPECT_FALSE(Services.OwnsItem(2));
    EXPECT_TRUE(Services.HeroInParty(3));
    EXPECT_FALSE(Services.HeroInParty(4));
    // Timers are numbered from 1 here but from 0 in the party, where timer 1 was set.
    EXPECT_EQ(Services.TimerSeconds(2), 42);
    EXPECT_EQ(Services.TimerSeconds(1), 0);
    EXPECT_EQ(Services.HeroLevel(1), 1);
    EXPECT_EQ(Services.HeroHp(2), 110);
    EXPECT_TRUE(Services.HeroKnowsSkill(2, 2));
    EXPECT_TRUE(Services.HeroWears(1, 1));
    EXPECT_TRUE(Services.HeroHasCondition(3, 3));
    // 0 stands for the party's first member; a hero outside the party is still named, and an
    // unknown id gives an empty text.
    EXPECT_EQ(Services.HeroName(0), "Ann");
    EXPECT_EQ(Services.HeroName(4), "Hero4");
    EXPECT_EQ(Services.HeroName(99), "");
    EXPECT_FALSE(Services.AllDead());
    for (int id = 1; id <= 3; ++id)
        Hero(id).AddCondition(KnockOutCondition);
    EXPECT_TRUE(Services.AllDead());
    Services.Recover();
    EXPECT_FALSE(Services.AllDead());
}

} // namespace
} // namespace tarnwell::testing
