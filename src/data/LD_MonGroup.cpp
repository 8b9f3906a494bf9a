/*
 * Binds the stored fields of a troop, its members, its battle pages and each page's trigger to C++
 * members. Each DefineField is a switch that hands the member for one field id to the field
 * object, along with its name and often a default. The data nests: a troop holds a list of pages,
 * and a page holds one trigger record. An id without a case makes no call on the field object.
 * SetFlags stands apart, as it rewrites a trigger's flag bytes directly.
 */
#include "data/LD_MonGroup.h"

namespace tarnwell {

void TLcfMonGroupMonsterItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineInteger("monster", Monster, 1); break;
    case 0x02: field.DefineInteger("x", X, 0); break;
    case 0x03: field.DefineInteger("y", Y, 0); break;
    case 0x04: field.DefineFlag("hidden", Hidden, false); break;
    }
}

void TLcfBattleEventTrigger::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    // No separate count goes with this array, so its own length is the record of whether the flags
    // were one byte or two; SetFlags relies on that.
    case 0x01: field.DefineArray<uint8_t>("flags", FlagBytes); break;
    case 0x02: field.DefineInteger("switchA", SwitchA, 1); break;
    case 0x03: field.DefineInteger("switchB", SwitchB, 1); break;
    case 0x04: field.DefineInteger("variable", Variable, 1); break;
    case 0x05: field.DefineInteger("value", Value, 0); break;
    case 0x06: field.DefineInteger("turnA", TurnA, 0); break;
    case 0x07: field.DefineInteger("turnB", TurnB, 0); break;
    case 0x08: field.DefineInteger("partyValueLow", PartyValueLow, 0); break;
    case 0x09: field.DefineInteger("partyValueHigh", PartyValueHigh, 100); break;
    case 0x0A: field.DefineInteger("enemy", Enemy, 0); break;
    case 0x0B: field.DefineInteger("enemyHpLow", EnemyHpLow, 0); break;
    case 0x0C: field.DefineInteger("enemyHpHigh", EnemyHpHigh, 100); break;
    case 0x0D: field.DefineInteger("hero", Hero, 1); break;
    case 0x0E: field.DefineInteger("heroHpLow", HeroHpLow, 0); break;
    case 0x0F: field.DefineInteger("heroHpHigh", HeroHpHigh, 100); break;
    case 0x10: field.DefineInteger("turnsEnemy", TurnsEnemy, 0); break;
    case 0x11: field.DefineInteger("enemyTurnsA", EnemyTurnsA, 0); break;
    case 0x12: field.DefineInteger("enemyTurnsB", EnemyTurnsB, 0); break;
    case 0x13: field.DefineInteger("turnsHero", TurnsHero, 1); break;
    case 0x14: field.DefineInteger("heroTurnsA", HeroTurnsA, 0); break;
    case 0x15: field.DefineInteger("heroTurnsB", HeroTurnsB, 0); break;
    case 0x16: field.DefineInteger("commandHero", CommandHero, 1); break;
    case 0x17: field.DefineInteger("command", Command, 1); break;
    }
}

void TLcfBattleEventTrigger::SetFlags(uint16_t flags)
{
    // One byte is kept only when one byte is already there and the value fits. From one byte,
    // 0x0081 stays at one and 0x0100 (btHeroTurns) grows to two. An empty array becomes two bytes
    // even for 0, and a two-byte array is not narrowed again.
    FlagBytes.Bytes.resize(FlagBytes.Bytes.size() == 1 && flags <= 0xFF ? 1 : 2);
    FlagBytes.Put<uint8_t>(0, static_cast<uint8_t>(flags));
    // The high byte has a slot only in the two-byte form. There 0x0201 is stored as 01 02, the
    // order in which Flags() joins them.
    if (FlagBytes.Bytes.size() == 2)
        FlagBytes.Put<uint8_t>(1, static_cast<uint8_t>(flags >> 8));
}

void TLcfBattleEventPageItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x02: field.DefineRecord("trigger", Trigger); break;
    case 0x0B: DefineScriptSize(field); break;
    case 0x0C: DefineScriptBytes(field); break;
    }
}

void TLcfMonGroupItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineList("members", Members); break;
    case 0x03: field.DefineInteger("autoAlignment", AutoAlignment, 0); break;
    case 0x04: field.DefineInteger("terrainCount", TerrainCount, 0); break;
    // TerrainCount, bound at 0x04, is passed along as the length of this array. MetOnTerrain hands
    // the same count to its lookup, so code that resizes Terrains has to update TerrainCount too.
    case 0x05: field.DefineArray<uint8_t>("terrains", Terrains, TerrainCount); break;
    case 0x06: field.DefineFlag("randomAppearance", RandomAppearance, false); break;
    case 0x0B: field.DefineList("pages", Pages); break;
    }
}

} // namespace tarnwell
