#pragma once

// Who is in the party and what it owns: the ordered members (up to four
// heroes, by id), the inventory with quantities and partly used items, the
// money, the two countdown timers, and the counts of battles, victories,
// defeats, escapes, battle turns and steps. The heroes themselves live in
// TLcfgPlayer.

#include "data/Catalog.h"

#include <array>
#include <cstdint>

namespace tarnwell {

struct TGameContext;
class TLcfgPlayer;
class TLcfgPlayerItem;

inline constexpr int MaxPartySize = 4;
inline constexpr int32_t MaxMoney = 999999;
inline constexpr int MaxItemQuantity = 99;
inline constexpr int TimerCount = 2;
// 99 minutes 59 seconds and the frames of the last second.
inline constexpr int32_t MaxTimerFrames = 359999;

struct TPartyTimer {
    int32_t Frames = 0;
    bool Running = false;
    bool Visible = false;
    bool RunsInBattle = false;
};

class TLcfgPartyInfo : public TCatalogBaseItem {
public:
    TLcfgPartyInfo() { Clear(); }

    void Attach(const TGameContext* context, TLcfgPlayer* heroes);

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;
    // New game: the database's starting party, nothing owned.
    void Reset();

    // ----- members -----
    int MemberCount() const { return MemberCountValue; }
    int32_t MemberId(int position) const;
    // The hero at a party position, none outside the party.
    TLcfgPlayerItem* Member(int position) const;
    bool IsMember(int32_t hero) const;
    void AddMember(int32_t hero);
    void RemoveMember(int32_t hero);

    // ----- inventory -----
    int ItemEntryCount() const { return ItemCountValue; }
    int32_t ItemIdAt(int position) const;
    int ItemQuantityAt(int position) const;
    int ItemUsesAt(int position) const;
    void AddItem(int32_t item, int32_t count);
    void RemoveItem(int32_t item, int32_t count);
    void ConsumeItem(int32_t item);
    int ItemCount(int32_t item) const;
    int EquippedCount(int32_t item) const;
    bool OwnsItem(int32_t item) const { return ItemCount(item) > 0 || EquippedCount(item) > 0; }
    bool IsItemUsableNow(int32_t item) const;

    // ----- money -----
    int32_t Money() const { return MoneyValue; }
    void GainMoney(int32_t amount);
    void LoseMoney(int32_t amount);

    // ----- timers (0 timer 1, 1 timer 2) -----
    void SetTimer(int which, int32_t seconds);
    void StartTimer(int which, bool visible, bool runsInBattle);
    void StopTimer(int which);
    // One frame; true when some timer began a new second (the map's event
    // pages then choose again).
    bool TickTimers();
    int32_t TimerSeconds(int which) const;
    const TPartyTimer& Timer(int which) const { return Timers[which == 1 ? 1 : 0]; }

    // ----- counters -----
    void CountBattle() { ++Battles; }
    void CountVictory() { ++Victories; }
    void CountDefeat() { ++Defeats; }
    void CountEscape() { ++Escapes; }
    void ResetTurns() { TurnCount = 0; }
    void CountTurn() { ++TurnCount; }
    bool IsTurn(int32_t interval, int32_t first) const;
    void CountStep() { ++StepCount; }

    int32_t AverageAgility() const;
    int32_t AverageLevel() const;
    // 0 for a fresh party, 100 for an exhausted one; 0 without members.
    int32_t PartyDepletion() const;

    std::array<TPartyTimer, TimerCount> Timers{};
    int32_t Battles = 0;
    int32_t Victories = 0;
    int32_t Defeats = 0;
    int32_t Escapes = 0;
    int32_t TurnCount = 0;
    int32_t StepCount = 0;

private:
    int FindItem(int32_t item) const;
    void EraseItemAt(int position);
    bool UsableInMenu(int32_t item) const;
    bool UsableInBattle(int32_t item) const;

    const TGameContext* Context = nullptr;
    TLcfgPlayer* Heroes = nullptr;

    int32_t MemberCountValue = 0;
    TCatalogArray Members; // 16-bit hero ids
    int32_t ItemCountValue = 0;
    TCatalogArray ItemIds;        // 16-bit, ascending
    TCatalogArray ItemQuantities; // bytes
    TCatalogArray ItemUses;       // bytes
    int32_t MoneyValue = 0;
};

} // namespace tarnwell
