/*
 * Binds the chunk ids of the system table, and of its music, sound and test-party records, to
 * members, giving each field a name and the number fields a default. TLcfSystem sends three runs
 * of ids to the music, sound and transition arrays and the remaining ones through a switch. The
 * starting party and the menu commands are each split over a count chunk and an array chunk, and
 * the lookups at the end trust the count, so code that changes one must change the other too.
 */
#include "data/LD_System.h"

namespace tarnwell {

// The defaults repeat the member initialisers in the header. The constructor does not call Clear,
// so a default changed here must be changed there too.
void TLcfMusic::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, false, NoSoundName); break;
    case 0x02: field.DefineInteger("fadeIn", FadeIn, 0); break;
    case 0x03: field.DefineInteger("volume", Volume, 100); break;
    case 0x04: field.DefineInteger("tempo", Tempo, 100); break;
    case 0x05: field.DefineInteger("balance", Balance, 50); break;
    }
}

// The ids agree with those of TLcfMusic. Id 0x02 is skipped because a sound has no fade-in, and
// the later ids must not move up to close the gap.
void TLcfSound::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x01: field.DefineText("name", Name, false, NoSoundName); break;
    case 0x03: field.DefineInteger("volume", Volume, 100); break;
    case 0x04: field.DefineInteger("tempo", Tempo, 100); break;
    case 0x05: field.DefineInteger("balance", Balance, 50); break;
    }
}

void TLcfTestPlayerItem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    static constexpr const char* slotNames[EquipSlotCount] = {"weapon", "shield", "armour", "helmet", "accessory"};
    switch (id) {
    case 0x01: field.DefineInteger("hero", Hero, 1); break;
    case 0x02: field.DefineInteger("level", Level, 1); break;
    // The ids follow the slot order: 0x0D gives index 2, the armour. The full 32-bit value is
    // kept, including the next slot's id in its upper half.
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F: field.DefineInteger(slotNames[id - 0x0B], FEquipChunks[id - 0x0B], 0); break;
    }
}

// Only the low half belongs to the slot. With weapon 3 and shield 5, chunk 0 holds 3 + 5 * 65536 =
// 327683 and the mask gives back 3. The result lies in 0..65535 even when the stored chunk is
// negative.
int32_t TLcfTestPlayerItem::Equipment(int slot) const
{
    if (slot < 0 || slot >= EquipSlotCount)
        return 0;
    return FEquipChunks[slot] & 0xFFFF;
}

// Writes the id to two places, because the chunk before the slot repeats it in its upper half.
// Setting slot 1 to 5 puts 5 in the low half of chunk 1 and 5 * 65536 in chunk 0, whose low half,
// the weapon, stays as it was.
void TLcfTestPlayerItem::SetEquipment(int slot, int32_t itemId)
{
    if (slot < 0 || slot >= EquipSlotCount)
        return;
    // Ids are cut to 16 bits, so 65537 is stored as 1. The work is unsigned because an id from
    // 0x8000 on reaches the sign bit when shifted by 16.
    const auto low = static_cast<uint32_t>(itemId) & 0xFFFFu;
    auto bits = [this](int k) { return static_cast<uint32_t>(FEquipChunks[k]); };
    FEquipChunks[slot] = static_cast<int32_t>((bits(slot) & 0xFFFF0000u) | low);
    // Slot 0 has no chunk before it. Slot 4 has no slot after it, so the upper half of its own
    // chunk just keeps its old bits.
    if (slot > 0)
        FEquipChunks[slot - 1] = static_cast<int32_t>((bits(slot - 1) & 0xFFFFu) | (low << 16));
}

void TLcfSystem::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    static constexpr const char* musicNames[SystemMusicCount] = {"titleMusic",   "battleMusic",  "victoryMusic",
                                                                 "innMusic",     "boatMusic",    "shipMusic",
                                                                 "airshipMusic", "gameOverMusic"};
    static constexpr const char* soundNames[SystemSoundCount] = {
        "cursorSound",      "decisionSound", "cancelSound",        "buzzerSound",
        "battleStartSound", "escapeSound",   "enemyAttackSound",   "enemyDamagedSound",
        "allyDamagedSound", "evasionSound",  "enemyDefeatedSound", "itemUseSound"};
    static constexpr const char* transitionNames[SystemTransitionCount] = {
        "mapExitTransition",         "mapEntryTransition",       "battleStartEraseTransition",
        "battleStartShowTransition", "battleEndEraseTransition", "battleEndShowTransition"};

    // The runs cover 0x1F..0x26, 0x29..0x34 and 0x3D..0x42. Their lengths come from the enums, so
    // a new enum entry lengthens a run and must not make it reach an id used further on.
    if (id >= 0x1F && id < 0x1F + SystemMusicCount) {
        field.DefineRecord(musicNames[id - 0x1F], Music[id - 0x1F]);
        return;
    }
    if (id >= 0x29 && id < 0x29 + SystemSoundCount) {
        field.DefineRecord(soundNames[id - 0x29], Sound[id - 0x29]);
        return;
    }
    if (id >= 0x3D && id < 0x3D + SystemTransitionCount) {
        field.DefineBlock(transitionNames[id - 0x3D], Transition[id - 0x3D]);
        return;
    }
    switch (id) {
    case 0x0A: field.DefineInteger("editorValue0A", EditorValue0A, 2000); break;
    case 0x0B: field.DefineText("boatGraphic", BoatGraphic, true); break;
    case 0x0C: field.DefineText("shipGraphic", ShipGraphic, true); break;
    case 0x0D: field.DefineText("airshipGraphic", AirshipGraphic, true); break;
    case 0x0E: field.DefineInteger("boatIndex", BoatIndex, 0); break;
    case 0x0F: field.DefineInteger("shipIndex", ShipIndex, 0); break;
    case 0x10: field.DefineInteger("airshipIndex", AirshipIndex, 0); break;
    case 0x11: field.DefineText("titlePicture", TitlePicture, true); break;
    case 0x12: field.DefineText("gameOverPicture", GameOverPicture, true); break;
    case 0x13: field.DefineText("systemGraphic", SystemGraphic, true); break;
    case 0x14: field.DefineText("battleSystemGraphic", BattleSystemGraphic, true); break;
    case 0x15: field.DefineInteger("startPartySize", StartPartySize, 1); break;
    case 0x16: field.DefineArray<uint16_t>("startParty", StartParty, StartPartySize); break;
    case 0x1A: field.DefineInteger("menuCommandCount", MenuCommandCount, 1); break;
    case 0x1B: field.DefineArray<uint16_t>("menuCommands", MenuCommands, MenuCommandCount); break;
    case 0x47: field.DefineInteger("windowStyle", WindowStyle, 0); break;
    case 0x48: field.DefineInteger("messageFont", MessageFont, 0); break;
    case 0x51: field.DefineInteger("editorValue51", EditorValue51, 1); break;
    case 0x52: field.DefineBlock<uint8_t>("editorValue52", EditorValue52, 1); break;
    case 0x54: field.DefineText("testBackdrop", TestBackdrop, true); break;
    case 0x55: field.DefineList("testParty", TestParty); break;
    case 0x5B: field.DefineInteger("saveCount", SaveCount, 0); break;
    case 0x5E: field.DefineInteger("editorValue5E", EditorValue5E, 1); break;
    case 0x5F: field.DefineInteger("editorValue5F", EditorValue5F, 0); break;
    case 0x60: field.DefineInteger("editorValue60", EditorValue60, 0); break;
    case 0x61: field.DefineInteger("equipmentByClass", EquipmentByClass, 0); break;
    case 0x62: field.DefineInteger("editorValue62", EditorValue62, 0); break;
    case 0x63: field.DefineInteger("showFrame", ShowFrame, 0); break;
    case 0x64: field.DefineText("framePicture", FramePicture, true); break;
    case 0x65: field.DefineFlag("battleOption", BattleOption, false); break;
    }
}

void TLcfSystem::Clear()
{
    TCatalogBaseItem::Clear();
    // A new project starts with hero 1 in the party and one menu command.
    StartParty.Put<uint16_t>(0, 1);
    // One entry in each array matches the default count of 1 in chunks 0x15 and 0x1A.
    MenuCommands.Put<uint16_t>(0, 1);
}

// With a party size of 1, index 0 reads the array and index 1 gives 0 without touching it.
int32_t TLcfSystem::StartPartyMember(int index) const
{
    return index >= 0 && index < StartPartySize ? StartParty.At<uint16_t>(index) : 0;
}

int32_t TLcfSystem::MenuCommand(int index) const
{
    return index >= 0 && index < MenuCommandCount ? MenuCommands.At<uint16_t>(index) : 0;
}

} // namespace tarnwell
