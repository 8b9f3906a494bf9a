/*
 * Holds the party's state: who is in it, what it carries, its money, timers and counters. Members
 * are bare ids that become heroes only through the attached list, so Attach comes before Reset,
 * and that list must already be filled when members are added. The three item arrays run side by
 * side under one count and stay sorted by id, so whatever moves an entry in one must move it in
 * all three. Changes to quantities, money and timer lengths are clamped to their limits, and
 * DefineField ties the same state to the saved form.
 */
#include "party/LGD_PartyInfo.h"

#include "data/DataBaseObj.h"
#include "party/LGD_Player.h"
#include "party/SkillUse.h"
#include "world/GameContext.h"
#include "world/LGD_System.h"

#include <algorithm>
#include <cmath>

namespace tarnwell {

namespace {

// Written whatever they hold.
constexpr int32_t AlwaysWritten = 2147483647;

// Adds in 64 bits and clamps before narrowing, so an extreme amount ends at a limit instead of
// wrapping round: 999990 + 50 with a top of 999999 gives 999999.
int32_t Sum(int64_t a, int64_t b, int64_t low, int64_t high)
{
    return static_cast<int32_t>(std::clamp(a + b, low, high));
}

} // namespace

// Both pointers are kept, not owned. Without heroes Member finds nobody; without a context Reset
// leaves an empty party and no item counts as usable.
void TLcfgPartyInfo::Attach(const TGameContext* context, TLcfgPlayer* heroes)
{
    Context = context;
    Heroes = heroes;
}

// One field per call, chosen by id, for reading and writing alike. An id that is not listed
// defines nothing.
void TLcfgPartyInfo::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    // The third argument only carries the element type; its value is not used. On writing, the
    // length comes from the count belonging to the array: ids 0x01 and 0x02 are the member fields,
    // the rest that get here are item fields.
    const auto array = [&](const char* name, TCatalogArray& data, auto element) {
        using T = decltype(element);
        if (reading)
            field.DefineArray<T>(name, data);
        else
            field.DefineArray<T>(name, data, id <= 0x02 ? MemberCountValue : ItemCountValue);
    };
    // Two runs of four ids, one for each timer. Id 0x1D gives 0x1D - 0x17 = 6: name 6 is
    // timer2Visible, 6 % 4 = 2 picks Visible, and being at least 0x1B it goes to Timers[1].
    if (id >= 0x17 && id <= 0x1E) {
        TPartyTimer& timer = Timers[id >= 0x1B ? 1 : 0];
        static constexpr const char* names[] = {"timer1Frames", "timer1Running", "timer1Visible", "timer1InBattle",
                                                "timer2Frames", "timer2Running", "timer2Visible", "timer2InBattle"};
        const char* name = names[id - 0x17];
        switch ((id - 0x17) % 4) {
        case 0: field.DefineInteger(name, timer.Frames, 0); break;
        case 1: field.DefineFlag(name, timer.Running, false); break;
        case 2: field.DefineFlag(name, timer.Visible, false); break;
        case 3: field.DefineFlag(name, timer.RunsInBattle, false); break;
        }
        return;
    }
    switch (id) {
    case 0x01: field.DefineInteger("memberCount", MemberCountValue, AlwaysWritten); break;
    case 0x02: array("members", Members, uint16_t{}); break;
    case 0x0B: field.DefineInteger("itemCount", ItemCountValue, AlwaysWritten); break;
    case 0x0C: array("itemIds", ItemIds, uint16_t{}); break;
    case 0x0D: array("itemQuantities", ItemQuantities, uint8_t{}); break;
    case 0x0E: array("itemUses", ItemUses, uint8_t{}); break;
    case 0x15: field.DefineInteger("money", MoneyValue, 0); break;
    case 0x20: field.DefineInteger("battles", Battles, 0); break;
    case 0x21: field.DefineInteger("defeats", Defeats, 0); break;
    case 0x22: field.DefineInteger("escapes", Escapes, 0); break;
    case 0x23: field.DefineInteger("victories", Victories, 0); break;
    case 0x29: field.DefineInteger("turnCount", TurnCount, 0); break;
    case 0x2A: field.DefineInteger("stepCount", StepCount, 0); break;
    }
}

// The default both counts are defined with is no real count, so they are set to 0 here, after the
// base class has done its part.
void TLcfgPartyInfo::Clear()
{
    TCatalogBaseItem::Clear();
    MemberCountValue = 0;
    ItemCountValue = 0;
}

void TLcfgPartyInfo::Reset()
{
    Clear();
    if (!Context)
        return;
    const TLcfSystem& system = Context->DataBase->System;
    const int heroCount = static_cast<int>(Context->DataBase->Players.Count());
    for (int i = 0; i < system.StartPartySize; ++i) {
        const int32_t hero = system.StartParty.At<uint16_t>(static_cast<size_t>(i));
        // Checked here because AddMember raises an error for a hero it cannot look up; a starting
        // entry outside the database is passed over instead.
        if (hero >= 1 && hero <= heroCount)
            AddMember(hero);
    }
}

// ----- members -----

int32_t TLcfgPartyInfo::MemberId(int position) const
{
    // 0 stands for no member. It cannot be mistaken for a hero, since AddMember takes only ids
    // from 1 up.
    if (position < 0 || position >= MemberCountValue)
        return 0;
    return Members.At<uint16_t>(static_cast<size_t>(position));
}

TLcfgPlayerItem* TLcfgPartyInfo::Member(int position) const
{
    const int32_t hero = MemberId(position);
    return hero && Heroes ? Heroes->Find(hero) : nullptr;
}

bool TLcfgPartyInfo::IsMember(int32_t hero) const
{
    for (int i = 0; i < MemberCountValue; ++i)
        if (MemberId(i) == hero)
            return true;
    return false;
}

void TLcfgPartyInfo::AddMember(int32_t hero)
{
    // A hero id the database lacks raises its lookup error here rather than
    // leaving a member nobody can draw.
    if (Heroes)
        Heroes->Lookup(hero);
    // A full party or a hero who is already in it is no error; the call just changes nothing. The
    // upper bound is what a 16-bit entry can hold.
    if (MemberCountValue >= MaxPartySize || IsMember(hero) || hero < 1 || hero > 0xFFFF)
        return;
    Members.Put<uint16_t>(static_cast<size_t>(MemberCountValue), static_cast<uint16_t>(hero));
    ++MemberCountValue;
}

void TLcfgPartyInfo::RemoveMember(int32_t hero)
{
    for (int at = 0; at < MemberCountValue; ++at) {
        if (MemberId(at) != hero)
            continue;
        // Closes the gap so that the order of the others is kept: 3, 5, 7 without 5 becomes 3, 7,
        // 7, and the lowered count drops the last entry.
        for (int i = at; i + 1 < MemberCountValue; ++i)
            Members.Put<uint16_t>(static_cast<size_t>(i), static_cast<uint16_t>(MemberId(i + 1)));
        --MemberCountValue;
        // Two bytes for each id, so the stored bytes match the new count.
        Members.Bytes.resize(static_cast<size_t>(MemberCountValue) * 2);
        return;
    }
}

// ----- inventory -----

int32_t TLcfgPartyInfo::ItemIdAt(int position) const
{
    if (position < 0 || position >= ItemCountValue)
        return 0;
    return ItemIds.At<uint16_t>(static_cast<size_t>(position));
}

int TLcfgPartyInfo::ItemQuantityAt(int position) const
{
    if (position < 0 || position >= ItemCountValue)
        return 0;
    return ItemQuantities.At<uint8_t>(static_cast<size_t>(position));
}

int TLcfgPartyInfo::ItemUsesAt(int position) const
{
    if (position < 0 || position >= ItemCountValue)
        return 0;
    return ItemUses.At<uint8_t>(static_cast<size_t>(position));
}

// Gives -1 when the party does not carry the item. The position readers answer 0 for that, which
// ItemCount relies on.
int TLcfgPartyInfo::FindItem(int32_t item) const
{
    for (int i = 0; i < ItemCountValue; ++i)
        if (ItemIdAt(i) == item)
            return i;
    return -1;
}

// Raises the quantity of an entry that exists, or inserts a new one at its place in the id order.
// An id that does not fit 16 bits and a count of 0 or less are ignored.
void TLcfgPartyInfo::AddItem(int32_t item, int32_t count)
{
    if (item <= 0 || item > 0xFFFF || count <= 0)
        return;
    int at = 0;
    while (at < ItemCountValue && ItemIdAt(at) < item)
        ++at;
    if (at < ItemCountValue && ItemIdAt(at) == item) {
        // Anything above the limit is lost: 95 and 10 more make 99. The uses of an item already
        // begun stay as they are.
        const int quantity = Sum(ItemQuantityAt(at), count, 0, MaxItemQuantity);
        ItemQuantities.Put<uint8_t>(static_cast<size_t>(at), static_cast<uint8_t>(quantity));
        return;
    }
    // Runs from the end downwards so that each entry is read before it is overwritten. With ids 2
    // and 9, adding 5 moves 9 to position 2 and leaves position 1 for the new entry.
    for (int i = ItemCountValue; i > at; --i) {
        ItemIds.Put<uint16_t>(static_cast<size_t>(i), static_cast<uint16_t>(ItemIdAt(i - 1)));
        ItemQuantities.Put<uint8_t>(static_cast<size_t>(i), static_cast<uint8_t>(ItemQuantityAt(i - 1)));
        ItemUses.Put<uint8_t>(static_cast<size_t>(i), static_cast<uint8_t>(ItemUsesAt(i - 1)));
    }
    ItemIds.Put<uint16_t>(static_cast<size_t>(at), static_cast<uint16_t>(item));
    // Limited before the cast to a byte; 300 would otherwise be stored as 44.
    ItemQuantities.Put<uint8_t>(static_cast<size_t>(at), static_cast<uint8_t>(std::min(count, MaxItemQuantity)));
    ItemUses.Put<uint8_t>(static_cast<size_t>(at), 0);
    // Raised only after the new entry is complete; the moves above read with the old count.
    ++ItemCountValue;
}

// The position must be a valid one, as RemoveItem makes sure through FindItem. All three arrays
// are moved up and then cut to the new count.
void TLcfgPartyInfo::EraseItemAt(int position)
{
    for (int i = position; i + 1 < ItemCountValue; ++i) {
        ItemIds.Put<uint16_t>(static_cast<size_t>(i), static_cast<uint16_t>(ItemIdAt(i + 1)));
        ItemQuantities.Put<uint8_t>(static_cast<size_t>(i), static_cast<uint8_t>(ItemQuantityAt(i + 1)));
        ItemUses.Put<uint8_t>(static_cast<size_t>(i), static_cast<uint8_t>(ItemUsesAt(i + 1)));
    }
    --ItemCountValue;
    ItemIds.Bytes.resize(static_cast<size_t>(ItemCountValue) * 2);
    ItemQuantities.Bytes.resize(static_cast<size_t>(ItemCountValue));
    ItemUses.Bytes.resize(static_cast<size_t>(ItemCountValue));
}

void TLcfgPartyInfo::RemoveItem(int32_t item, int32_t count)
{
    const int at = FindItem(item);
    if (count <= 0 || at < 0)
        return;
    const int quantity = Sum(ItemQuantityAt(at), -int64_t{count}, 0, MaxItemQuantity);
    // Taking more than there is counts as taking all, and an entry with none left is removed, so
    // no entry stays at quantity 0 after this.
    if (quantity == 0) {
        EraseItemAt(at);
        return;
    }
    ItemQuantities.Put<uint8_t>(static_cast<size_t>(at), static_cast<uint8_t>(quantity));
    // The partly used piece is taken to be the one that went, so those that remain start unused.
    ItemUses.Put<uint8_t>(static_cast<size_t>(at), 0);
}

// Records one use and gives up a piece once its uses are spent. With Uses at 3, two calls store 1
// and 2; the third reaches 3 and RemoveItem takes one piece and sets the uses back to 0.
void TLcfgPartyInfo::ConsumeItem(int32_t item)
{
    const int at = FindItem(item);
    if (at < 0)
        return;
    const TLcfItemItem& record = Context->DataBase->Items.Lookup(item);
    // A record with 0 uses is never used up, nor is an item that invokes a skill while
    // UsableAsSkill is set.
    if (record.Uses == 0 || record.UsableAsSkill)
        return;
    const int used = ItemUsesAt(at) + 1;
    if (used >= record.Uses)
        RemoveItem(item, 1);
    else
        ItemUses.Put<uint8_t>(static_cast<size_t>(at), static_cast<uint8_t>(used));
}

int TLcfgPartyInfo::ItemCount(int32_t item) const
{
    return ItemQuantityAt(FindItem(item));
}

int TLcfgPartyInfo::EquippedCount(int32_t item) const
{
    // Empty slots hold 0, so without this test they would be counted as equipped items.
    if (item == 0)
        return 0;
    int count = 0;
    for (int i = 0; i < MemberCountValue; ++i)
        if (const TLcfgPlayerItem* hero = Member(i))
            for (int slot = 0; slot < EquipmentSlotCount; ++slot)
                count += hero->EquippedItem(slot) == item ? 1 : 0;
    return count;
}

// The current scene decides which rules apply; in scenes other than the menu and the battle
// nothing is usable. Whether the party owns the item is not asked here.
bool TLcfgPartyInfo::IsItemUsableNow(int32_t item) const
{
    if (item == 0 || !Context || !Context->System)
        return false;
    switch (Context->System->SceneNumber) {
    case snMenu: return UsableInMenu(item);
    case snBattle: return UsableInBattle(item);
    default: return false;
    }
}

bool TLcfgPartyInfo::UsableInMenu(int32_t item) const
{
    const TLcfDataBase& data = *Context->DataBase;
    const TLcfItemItem& record = data.Items.Lookup(item);
    if (record.UsableAsSkill) {
        // A skill that is missing or not aimed at the party does not refuse the item yet; its type
        // may still allow it below. The scope test here and the one further down rely on the order
        // of the scope values.
        const TLcfSkillItem* skill = data.Skills.Find(record.Skill);
        if (skill && skill->Scope >= scUser && skill->Scope <= scAllAllies)
            return true;
    }
    switch (record.Type) {
    case itMedicine:
    case itBook:
    case itSeed: return true;
    case itSwitch: return record.SwitchInField;
    case itSkill: break;
    default: return false;
    }
    const TLcfSkillItem& skill = data.Skills.Lookup(record.Skill);
    // Skills of other kinds have their own menu rule and skip the tests on scope, wearer and
    // effect below.
    if (!IsNormalSkill(skill))
        return SkillUsableInMenu(*Context, skill);
    if (skill.Scope < scUser || skill.Scope > scAllAllies)
        return false;
    // At least one member must both be allowed the item and be able to act; the loop ends at the
    // first who is.
    bool someone = false;
    for (int i = 0; i < MemberCountValue && !someone; ++i)
        if (const TLcfgPlayerItem* hero = Member(i))
            someone = hero->MayWear(record) && hero->CanAct();
    if (!someone)
        return false;
    // The skill must change something: one condition it names is enough, otherwise it has to
    // affect HP or SP.
    for (int32_t id = 1; id <= skill.ConditionCount; ++id)
        if (skill.HasCondition(id))
            return true;
    return skill.AffectsHp || skill.AffectsSp;
}

// Books and seeds fall under the default here, so in battle they work only through UsableAsSkill.
bool TLcfgPartyInfo::UsableInBattle(int32_t item) const
{
    const TLcfDataBase& data = *Context->DataBase;
    const TLcfItemItem& record = data.Items.Lookup(item);
    if (record.UsableAsSkill)
        return true;
    switch (record.Type) {
    case itMedicine: return !record.FieldOnly;
    case itSwitch: return record.SwitchInBattle;
    case itSkill: return SkillUsableInBattle(data.Skills.Lookup(record.Skill));
    default: return false;
    }
}

// ----- money -----

void TLcfgPartyInfo::GainMoney(int32_t amount)
{
    // A negative amount takes money away, but never below 0.
    MoneyValue = Sum(MoneyValue, amount, 0, MaxMoney);
}

void TLcfgPartyInfo::LoseMoney(int32_t amount)
{
    // Widened before the sign is turned, because the lowest 32-bit number has no positive
    // counterpart in 32 bits.
    MoneyValue = Sum(MoneyValue, -int64_t{amount}, 0, MaxMoney);
}

// ----- timers -----

void TLcfgPartyInfo::SetTimer(int which, int32_t seconds)
{
    // The extra 59 frames let the timer show its full starting second: 10 seconds store 659
    // frames, which read as 10 until 60 frames have passed. Negative seconds end at 0. A timer
    // that is running goes on running.
    Timers[which == 1 ? 1 : 0].Frames = Sum(int64_t{seconds} * 60, 59, 0, MaxTimerFrames);
}

void TLcfgPartyInfo::StartTimer(int which, bool visible, bool runsInBattle)
{
    TPartyTimer& timer = Timers[which == 1 ? 1 : 0];
    timer.Running = true;
    timer.Visible = visible;
    timer.RunsInBattle = runsInBattle;
}

// The frames are kept, so StartTimer goes on from where the timer stopped.
void TLcfgPartyInfo::StopTimer(int which)
{
    TPartyTimer& timer = Timers[which == 1 ? 1 : 0];
    timer.Running = timer.Visible = timer.RunsInBattle = false;
}

bool TLcfgPartyInfo::TickTimers()
{
    bool newSecond = false;
    for (int which = 0; which < TimerCount; ++which) {
        TPartyTimer& timer = Timers[which];
        if (!timer.Running || timer.Frames <= 0)
            continue;
        --timer.Frames;
        // Dropping from 600 to 599 frames changes the seconds shown from 10 to 9, and 599 % 60 is
        // 59. One such timer is enough for the result.
        newSecond = newSecond || timer.Frames % 60 == 59;
        // The timer ends when the seconds shown reach 0, with up to 59 frames still stored.
        if (timer.Frames / 60 == 0)
            StopTimer(which);
    }
    return newSecond;
}

int32_t TLcfgPartyInfo::TimerSeconds(int which) const
{
    return Timer(which).Frames / 60;
}

// ----- counters and statistics -----

bool TLcfgPartyInfo::IsTurn(int32_t interval, int32_t first) const
{
    // Handled apart because the remainder below cannot be taken with 0; the answer is then yes on
    // one turn only.
    if (interval == 0)
        return TurnCount == first;
    // Interval 3 and first 7 match turns 7, 10 and 13. Turn 4 has the same remainder but comes
    // before the first.
    return TurnCount >= first && TurnCount % interval == first % interval;
}

int32_t TLcfgPartyInfo::AverageAgility() const
{
    int64_t sum = 0;
    int count = 0;
    for (int i = 0; i < MemberCountValue; ++i)
        if (const TLcfgPlayerItem* hero = Member(i)) {
            sum += hero->Agility();
            ++count;
        }
    // Rounds down: 30 and 25 average 27. An empty party, or an average of 0, is reported as 1, so
    // the result can be divided by.
    const int64_t average = count ? sum / count : 0;
    return average == 0 ? 1 : static_cast<int32_t>(average);
}

// Works as AverageAgility does, and it too gives 1 rather than 0 for an empty party.
int32_t TLcfgPartyInfo::AverageLevel() const
{
    int64_t sum = 0;
    int count = 0;
    for (int i = 0; i < MemberCountValue; ++i)
        if (const TLcfgPlayerItem* hero = Member(i)) {
            sum += hero->Level;
            ++count;
        }
    const int64_t average = count ? sum / count : 0;
    return average == 0 ? 1 : static_cast<int32_t>(average);
}

int32_t TLcfgPartyInfo::PartyDepletion() const
{
    double hp = 0, maxHp = 0, sp = 0, maxSp = 0;
    for (int i = 0; i < MemberCountValue; ++i)
        if (const TLcfgPlayerItem* hero = Member(i)) {
            hp += hero->Hp;
            maxHp += hero->MaxHp();
            sp += hero->Sp;
            maxSp += hero->MaxSp();
        }
    // Without members nothing is depleted.
    if (maxHp <= 0)
        return 0;
    // A party without SP counts its SP as untouched but not as full.
    maxSp = std::max(maxSp, 1.0);
    // HP counts for two thirds and SP for one. Half the HP and all the SP give (1 + 1) * 100 / 3,
    // cut to 66, and so a depletion of 34.
    return 100 - static_cast<int32_t>(std::trunc((hp / maxHp * 2 + sp / maxSp) * 100 / 3));
}

} // namespace tarnwell
