#pragma once

// The troop table (database chunk 0x0F): the enemies that appear together,
// where they stand, the terrain they are met on, and their battle pages.

#include "data/LD_EventScript.h"

#include <cstdint>
#include <string>

namespace tarnwell {

// A member of a troop; its id is its index in the troop.
class TLcfMonGroupMonsterItem : public TCatalogItem {
public:
    int32_t Monster = 0; // enemy id
    int32_t X = 0;       // position of the picture centre
    int32_t Y = 0;
    bool Hidden = false; // absent until a battle event shows it

    TLcfMonGroupMonsterItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfMonGroupMonster : public TCatalogList<TLcfMonGroupMonsterItem> {
public:
    TLcfMonGroupMonster() : TCatalogList("Event script referenced a monster that does not exist.") {}
};

// Bits of TLcfBattleEventTrigger::Flags.
enum TLcfBattleEventTriggerFlag : uint16_t {
    btSwitchA = 0x0001,
    btSwitchB = 0x0002,
    btVariable = 0x0004,
    btTurn = 0x0008,
    btPartyValue = 0x0010,
    btEnemyHp = 0x0020,
    btHeroHp = 0x0040,
    btEnemyTurns = 0x0080,
    btHeroTurns = 0x0100,
    btHeroCommand = 0x0200,
};

// When a troop page runs; with no flag set it never does.
class TLcfBattleEventTrigger : public TCatalogBaseItem {
public:
    // The TLcfBattleEventTriggerFlag bits as stored: two bytes, little-endian,
    // in the full format; one byte (the first eight conditions) in older
    // databases. Kept at the width read, so both come back byte for byte.
    TCatalogArray FlagBytes;
    int32_t SwitchA = 1;  // must be on
    int32_t SwitchB = 1;  // must be on
    int32_t Variable = 1; // holds when the variable is at least Value
    int32_t Value = 0;
    int32_t TurnA = 0; // turn condition parameters
    int32_t TurnB = 0;
    int32_t PartyValueLow = 0; // holds while the party value lies in low..high
    int32_t PartyValueHigh = 100;
    int32_t Enemy = 0;      // enemy index in the troop
    int32_t EnemyHpLow = 0; // percent; that enemy's HP percent lies in low..high
    int32_t EnemyHpHigh = 100;
    int32_t Hero = 1;      // hero id
    int32_t HeroHpLow = 0; // percent; that hero's HP percent lies in low..high
    int32_t HeroHpHigh = 100;
    int32_t TurnsEnemy = 0; // enemy index whose turns are counted
    int32_t EnemyTurnsA = 0;
    int32_t EnemyTurnsB = 0;
    int32_t TurnsHero = 1; // hero id whose turns are counted
    int32_t HeroTurnsA = 0;
    int32_t HeroTurnsB = 0;
    int32_t CommandHero = 1; // hero id
    int32_t Command = 1;     // battle command that hero has chosen

    // The members start at the chunk defaults (see TLcfEventCondition).
    TLcfBattleEventTrigger() = default;
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    uint16_t Flags() const { return static_cast<uint16_t>(FlagBytes.At<uint8_t>(0) | FlagBytes.At<uint8_t>(1) << 8); }
    // Keeps a one-byte form while the bits fit in it.
    void SetFlags(uint16_t flags);
};

// One battle event page of a troop.
class TLcfBattleEventPageItem : public TLcfBaseEventPageItem {
public:
    TLcfBattleEventTrigger Trigger;

    TLcfBattleEventPageItem() = default; // members start at the chunk defaults
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
};

class TLcfBattleEventPage : public TCatalogList<TLcfBattleEventPageItem> {
public:
    TLcfBattleEventPage() : TCatalogList("Event script referenced an event page that does not exist.") {}
};

class TLcfMonGroupItem : public TCatalogItem {
public:
    std::string Name;
    TLcfMonGroupMonster Members;
    int32_t AutoAlignment = 0;
    int32_t TerrainCount = 0;
    TCatalogArray Terrains; // one byte per terrain id from 1
    bool RandomAppearance = false;
    TLcfBattleEventPage Pages;

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Whether random encounters on that terrain can meet this troop.
    bool MetOnTerrain(int32_t terrain) const { return Terrains.Holds(terrain, TerrainCount); }
};

class TLcfMonGroup : public TCatalogList<TLcfMonGroupItem> {
public:
    TLcfMonGroup() : TCatalogList("Event script referenced a monster group that does not exist.") {}
};

} // namespace tarnwell
