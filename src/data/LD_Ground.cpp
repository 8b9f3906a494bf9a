/*
 * Ties the chunk ids of a terrain record to its members, from step damage and vehicle passage to
 * the battle background. The two background layers are plain structs without a DefineField, so
 * their members are defined one by one here: ids 0x15 to 0x19 for the first, 0x1F to 0x23 for the
 * second. Several defaults differ from the header's initialisers, such as encounter rate 100
 * against 0.
 */
#include "data/LD_Ground.h"

namespace tarnwell {

void TLcfGroundItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, true); break;
    case 0x02: field.DefineInteger("damage", Damage, 0); break;
    case 0x03: field.DefineInteger("encounterRate", EncounterRate, 100); break;
    case 0x04: field.DefineText("backdrop", Backdrop, true); break;
    case 0x05: field.DefineFlag("boatPassable", BoatPassable, false); break;
    case 0x06: field.DefineFlag("shipPassable", ShipPassable, false); break;
    // Both airship flags default to true, unlike the boat and ship flags above.
    case 0x07: field.DefineFlag("airshipPassable", AirshipPassable, true); break;
    case 0x09: field.DefineFlag("airshipLanding", AirshipLanding, true); break;
    case 0x0B: field.DefineBlock("spriteDisplay", SpriteDisplay); break;
    // Passed as a whole record, so the parts of the sound take no ids in this switch.
    case 0x0F: field.DefineRecord("stepSound", StepSound); break;
    case 0x10: field.DefineFlag("soundOnlyOnDamage", SoundOnlyOnDamage, false); break;
    case 0x11: field.DefineInteger("backgroundType", BackgroundType, 0); break;
    case 0x15: field.DefineText("layer1Picture", Layer1.Picture, true); break;
    case 0x16: field.DefineFlag("layer1ScrollX", Layer1.ScrollX, false); break;
    case 0x17: field.DefineFlag("layer1ScrollY", Layer1.ScrollY, false); break;
    case 0x18: field.DefineInteger("layer1SpeedX", Layer1.SpeedX, 0); break;
    case 0x19: field.DefineInteger("layer1SpeedY", Layer1.SpeedY, 0); break;
    // Only the second layer has an on flag; its picture and scrolling are defined whether or not
    // the flag is set.
    case 0x1E: field.DefineFlag("layer2On", Layer2On, false); break;
    case 0x1F: field.DefineText("layer2Picture", Layer2.Picture, true); break;
    case 0x20: field.DefineFlag("layer2ScrollX", Layer2.ScrollX, false); break;
    case 0x21: field.DefineFlag("layer2ScrollY", Layer2.ScrollY, false); break;
    case 0x22: field.DefineInteger("layer2SpeedX", Layer2.SpeedX, 0); break;
    case 0x23: field.DefineInteger("layer2SpeedY", Layer2.SpeedY, 0); break;
    // A sum of TSpecialBattleFlag bits, so 5 means initiative and surround. The four chances below
    // follow the order of the bits and are defined even when their bit is off.
    case 0x28: field.DefineInteger("specialBattles", SpecialBattles, 0); break;
    case 0x29: field.DefineInteger("initiativeChance", InitiativeChance, 15); break;
    case 0x2A: field.DefineInteger("backAttackChance", BackAttackChance, 10); break;
    case 0x2B: field.DefineInteger("surroundChance", SurroundChance, 10); break;
    case 0x2C: field.DefineInteger("pincerChance", PincerChance, 5); break;
    case 0x2D: field.DefineInteger("value2D", Value2D, 0); break;
    case 0x2E: field.DefineInteger("battleTop", BattleTop, 120); break;
    case 0x2F: field.DefineInteger("battleSpread", BattleSpread, 392); break;
    case 0x30: field.DefineInteger("battleIncline", BattleIncline, 16000); break;
    }
}

} // namespace tarnwell
