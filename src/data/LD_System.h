#pragma once

// The system table (database chunk 0x16): vehicle and interface graphics,
// the starting party, menu commands, music, sound effects, transitions and
// the battle-test party. Also the music and sound records every table uses.

#include "data/Catalog.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarnwell {

// The name that means "play nothing".
inline constexpr const char* NoSoundName = "(OFF)";

// A piece of music from folder "Music".
class TLcfMusic : public TCatalogBaseItem {
public:
    std::string Name = NoSoundName;
    int32_t FadeIn = 0;   // milliseconds
    int32_t Volume = 100; // percent
    int32_t Tempo = 100;  // percent
    int32_t Balance = 50; // 0 left, 50 centre, 100 right

    // The members start at the chunk defaults: music and sounds sit in
    // thousands of records.
    TLcfMusic() = default;
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    bool IsOff() const { return Name == NoSoundName; }
    friend bool operator==(const TLcfMusic& a, const TLcfMusic& b)
    {
        return a.Name == b.Name && a.FadeIn == b.FadeIn && a.Volume == b.Volume && a.Tempo == b.Tempo &&
               a.Balance == b.Balance;
    }
};

// A sound effect from folder "Sound".
class TLcfSound : public TCatalogBaseItem {
public:
    std::string Name = NoSoundName;
    int32_t Volume = 100;
    int32_t Tempo = 100;
    int32_t Balance = 50;

    TLcfSound() = default; // members start at the chunk defaults
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    bool IsOff() const { return Name == NoSoundName; }
    friend bool operator==(const TLcfSound& a, const TLcfSound& b)
    {
        return a.Name == b.Name && a.Volume == b.Volume && a.Tempo == b.Tempo && a.Balance == b.Balance;
    }
};

// Equipment slots, in the order the tables store them.
enum TEquipSlot : int { esWeapon = 0, esShield = 1, esArmour = 2, esHelmet = 3, esAccessory = 4 };
inline constexpr int EquipSlotCount = 5;

// One member of the battle-test party.
class TLcfTestPlayerItem : public TCatalogItem {
public:
    int32_t Hero = 0;
    int32_t Level = 0;

    TLcfTestPlayerItem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;

    // Item id in a slot (TEquipSlot), 0 for none and for slots outside 0..4.
    int32_t Equipment(int slot) const;
    void SetEquipment(int slot, int32_t itemId);

private:
    // The five ids are 16-bit values side by side, but each chunk carries 32
    // bits starting at its slot: slot k's own id plus 65536 times the next
    // slot's. Keeping the chunk values as stored makes both directions exact.
    std::array<int32_t, EquipSlotCount> FEquipChunks{};
};

class TLcfTestPlayer : public TCatalogList<TLcfTestPlayerItem> {
public:
    TLcfTestPlayer() : TCatalogList("Event script referenced a hero that does not exist.") {}
};

// System music and sound slots, by their place in the table.
enum TSystemMusic : int {
    smTitle,
    smBattle,
    smVictory,
    smInn,
    smBoat,
    smShip,
    smAirship,
    smGameOver,
    SystemMusicCount
};
enum TSystemSound : int {
    ssCursor,
    ssDecision,
    ssCancel,
    ssBuzzer,
    ssBattleStart,
    ssEscape,
    ssEnemyAttack,
    ssEnemyDamaged,
    ssAllyDamaged,
    ssEvasion,
    ssEnemyDefeated,
    ssItemUse,
    SystemSoundCount
};
// Screen transitions, by their place in the table.
enum TSystemTransition : int {
    stMapExit,
    stMapEntry,
    stBattleStartErase,
    stBattleStartShow,
    stBattleEndErase,
    stBattleEndShow,
    SystemTransitionCount
};

class TLcfSystem : public TCatalogBaseItem {
public:
    int32_t EditorValue0A = 0;
    std::string BoatGraphic;
    std::string ShipGraphic;
    std::string AirshipGraphic;
    int32_t BoatIndex = 0;
    int32_t ShipIndex = 0;
    int32_t AirshipIndex = 0;
    std::string TitlePicture;
    std::string GameOverPicture;
    std::string SystemGraphic;
    std::string BattleSystemGraphic;
    int32_t StartPartySize = 0;
    TCatalogArray StartParty; // 16-bit hero ids
    int32_t MenuCommandCount = 0;
    TCatalogArray MenuCommands; // 16-bit command numbers
    std::array<TLcfMusic, SystemMusicCount> Music;
    std::array<TLcfSound, SystemSoundCount> Sound;
    std::array<uint8_t, SystemTransitionCount> Transition{};
    int32_t WindowStyle = 0; // 0 stretched background, otherwise tiled
    int32_t MessageFont = 0; // 0 first font, otherwise second
    int32_t EditorValue51 = 0;
    uint8_t EditorValue52 = 0;
    std::string TestBackdrop;
    TLcfTestPlayer TestParty;
    int32_t SaveCount = 0;
    int32_t EditorValue5E = 0;
    int32_t EditorValue5F = 0;
    int32_t EditorValue60 = 0;
    int32_t EquipmentByClass = 0;
    int32_t EditorValue62 = 0;
    int32_t ShowFrame = 0;
    std::string FramePicture;
    bool BattleOption = false;

    TLcfSystem() { Clear(); }
    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;

    // Entry of the starting party or the menu commands at a 0-based index;
    // 0 outside the stored entries.
    int32_t StartPartyMember(int index) const;
    int32_t MenuCommand(int index) const;
};

} // namespace tarnwell
