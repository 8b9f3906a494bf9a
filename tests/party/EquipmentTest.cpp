/*
 * Puts heroes through equipping and checks the five slots, the inventory behind them and the rules
 * that refuse an item. Database settings that shape a new hero go in before NewGame, which makes
 * the heroes and the party afresh; the restriction checks then change the database under a running
 * game. Worn items and carried items are counted apart, so an item that moves must show up on both
 * sides.
 */
#include "PartyFixture.h"

namespace tarnwell::testing {
namespace {

class EquipmentTest : public TPartyFixture {};

// Before and After are indexed by slot: weapon, shield or second hand, body, head, accessory, with
// 0 for an empty one. A refused item shows as After equal to Before.
struct TEquipCase {
    const char* What;
    bool TwoWeapons;
    std::array<int, 5> Before;
    int Slot, Item;
    std::array<int, 5> After;
};

// Items: 1 sword, 2 shield, 3 mail, 4 cap, 5 ring, 6 axe (two-handed),
// 7 cursed two-handed axe.
TEST_F(EquipmentTest, EachSlotTakesWhatItsKindCallsFor)
{
    const TEquipCase cases[] = {
        {"a sword in the weapon hand", false, {0, 0, 0, 0, 0}, 0, 1, {1, 0, 0, 0, 0}},
        {"a shield is no weapon", false, {0, 0, 0, 0, 0}, 0, 2, {0, 0, 0, 0, 0}},
        {"a second sword needs two weapons", false, {1, 0, 0, 0, 0}, 1, 1, {1, 0, 0, 0, 0}},
        {"a two-weapon hero's second hand", true, {1, 0, 0, 0, 0}, 1, 1, {1, 1, 0, 0, 0}},
        {"a two-weapon hero holds no shield there", true, {0, 0, 0, 0, 0}, 1, 2, {0, 0, 0, 0, 0}},
        {"an axe frees the shield hand", false, {0, 2, 0, 0, 0}, 0, 6, {6, 0, 0, 0, 0}},
        {"a shield frees the axe hand", false, {6, 0, 0, 0, 0}, 1, 2, {0, 2, 0, 0, 0}},
        {"a cursed axe keeps the shield out", false, {7, 0, 0, 0, 0}, 1, 2, {7, 0, 0, 0, 0}},
        {"mail on the body", false, {0, 0, 0, 0, 0}, 2, 3, {0, 0, 3, 0, 0}},
        {"mail is no helmet", false, {0, 0, 0, 0, 0}, 3, 3, {0, 0, 0, 0, 0}},
        {"a cap on the head", false, {0, 0, 0, 0, 0}, 3, 4, {0, 0, 0, 4, 0}},
        {"a ring as accessory", false, {0, 0, 0, 0, 0}, 4, 5, {0, 0, 0, 0, 5}},
        {"an item past the table", false, {0, 0, 0, 0, 0}, 0, 99, {0, 0, 0, 0, 0}},
        {"unequipping", false, {1, 0, 3, 0, 0}, 2, 0, {1, 0, 0, 0, 0}},
    };
    for (const TEquipCase& c : cases) {
        NewGame();
        for (int item = 1; item <= 7; ++item)
            Party.AddItem(item, 1);
        TLcfgPlayerItem& hero = Hero(1);
        hero.TwoWeapons = c.TwoWeapons;
        // SetEquipmentDirect leaves the inventory at one of each, which the counts below rely on.
        // When the axe frees the shield hand, shields go to 1 + 1 - 0 = 2 and axes to 1 + 0 - 1 =
        // 0.
        for (int slot = 0; slot < 5; ++slot)
            hero.SetEquipmentDirect(slot, c.Before[slot]);
        hero.Equip(c.Slot, c.Item);
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(hero.EquippedItem(slot), c.After[slot]) << c.What << ", slot " << slot;
        // Whatever left a hand went back to the inventory, whatever came in
        // left it.
        for (int item = 1; item <= 7; ++item) {
            const int worn = static_cast<int>(std::count(c.After.begin(), c.After.end(), item));
            const int wornBefore = static_cast<int>(std::count(c.Before.begin(), c.Before.end(), item));
            EXPECT_EQ(Party.ItemCount(item), 1 + wornBefore - worn) << c.What << ", item " << item;
        }
    }
}

TEST_F(EquipmentTest, ItemsAreRestrictedByHeroOrByClass)
{
    TLcfItemItem& sword = DataBase.Items.Lookup(1);
    // HeroCount ends at 2 here, so hero 3 has no stored flag and is allowed by default.
    SetFlag(sword.Heroes, sword.HeroCount, 1, false);
    SetFlag(sword.Heroes, sword.HeroCount, 2, true);
    NewGame();
    EXPECT_FALSE(Hero(1).CanEquip(esWeapon, 1));
    EXPECT_TRUE(Hero(2).CanEquip(esWeapon, 1));
    EXPECT_TRUE(Hero(3).CanEquip(esWeapon, 1)) << "heroes past the stored set may";

    DataBase.System.EquipmentByClass = 1;
    DataBase.Jobs.Add(1);
    // Entry class + 1: the first entry stands for heroes without a class.
    SetFlag(sword.Jobs, sword.JobCount, 1, false);
    // Class 1 is id 2 for SetFlag, which writes entry 1 and raises JobCount to 2.
    SetFlag(sword.Jobs, sword.JobCount, 2, true);
    EXPECT_FALSE(Hero(1).CanEquip(esWeapon, 1)) << "no class";
    Hero(1).ClassOverride = 1;
    EXPECT_TRUE(Hero(1).CanEquip(esWeapon, 1));
}

TEST_F(EquipmentTest, EventEquippingPicksTheSecondHandForASecondWeapon)
{
    NewGame();
    TLcfgPlayerItem& hero = Hero(1);
    EXPECT_EQ(hero.SlotForItem(1), esWeapon);
    hero.SetEquipmentDirect(esWeapon, 1);
    EXPECT_EQ(hero.SlotForItem(1), esWeapon) << "one weapon hero";
    hero.TwoWeapons = true;
    EXPECT_EQ(hero.SlotForItem(1), esShield);
    EXPECT_EQ(hero.SlotForItem(6), esWeapon) << "a two-handed weapon";
    // For a shield the slot follows the item's kind; Equip still refuses a shield there to a
    // two-weapon hero.
    EXPECT_EQ(hero.SlotForItem(2), esShield);
    EXPECT_EQ(hero.SlotForItem(5), esAccessory);
    EXPECT_EQ(hero.SlotForItem(8), -1) << "medicine is not worn";
}

TEST_F(EquipmentTest, InitialEquipmentIsWornWithoutTakingFromTheInventory)
{
    DataBase.Players.Lookup(1).InitialEquipment = {1, 2, 4, 0, 0}; // a cap is no armour
    NewGame();
    EXPECT_EQ(Hero(1).EquippedItem(esWeapon), 1);
    EXPECT_EQ(Hero(1).EquippedItem(esShield), 2);
    EXPECT_EQ(Hero(1).EquippedItem(esArmour), 0);
    // 10 + 1 from the level-1 curve and 5 from the sword.
    EXPECT_EQ(Hero(1).BaseAttack(), 16);
    EXPECT_EQ(Party.ItemEntryCount(), 0);
    // Ownership is asked of the party, so hero 1 has to be a member; the shield then counts as
    // owned though no inventory entry exists.
    DataBase.System.StartPartySize = 1;
    DataBase.System.StartParty.Put<uint16_t>(0, 1);
    NewGame();
    EXPECT_EQ(Party.EquippedCount(1), 1);
    EXPECT_TRUE(Party.OwnsItem(2));
    EXPECT_FALSE(Party.OwnsItem(3));
}

} // namespace
} // namespace tarnwell::testing
